#pragma once

#include <string>
#include <vector>

namespace flow::test {

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The program wrote `line` as a whole line to stderr (where status lines go).
bool Says(const ProcessResult& result, const std::string& line);

// Runs a program to its end and collects what it wrote; gives up (kills it) after `timeoutMs`.
ProcessResult RunProcess(const std::vector<std::string>& argv, int timeoutMs = 30000);

} // namespace flow::test

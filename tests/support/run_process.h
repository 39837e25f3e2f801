#pragma once

#include <string>
#include <vector>

namespace flow::test {

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a program to its end and collects what it wrote; gives up (kills it) after `timeoutMs`.
ProcessResult RunProcess(const std::vector<std::string>& argv, int timeoutMs = 30000);

} // namespace flow::test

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

// In a forked child: replaces the process with argv[0] run with `argv`; exits 127 if it cannot.
[[noreturn]] void ExecOrExit(std::vector<std::string> argv);

// Runs a program to its end and collects what it wrote; gives up (kills it) after `timeoutMs`.
ProcessResult RunProcess(const std::vector<std::string>& argv, int timeoutMs = 30000);

} // namespace flow::test

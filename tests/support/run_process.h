#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace flow::test {

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The program wrote `line` as a whole line to stderr (where status lines go).
bool Says(const ProcessResult& result, const std::string& line);

// What a program wrote, line by line, without the line ends.
std::vector<std::string> OutputLines(const std::string& text);

// In a forked child: replaces the process with argv[0] run with `argv`; exits 127 if it cannot.
[[noreturn]] void ExecOrExit(std::vector<std::string> argv);

// A program running beside the test; what it writes is collected as it comes.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& argv);
    // Kills the program if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Collects output until stdout holds `count` whole lines; false when the program closed its
    // output or `timeoutMs` passed first.
    bool WaitForLines(int count, int timeoutMs = 30000);
    // Collects output until stderr holds `text`; false when the program closed its output or
    // `timeoutMs` passed first.
    bool WaitForStatus(std::string_view text, int timeoutMs = 30000);
    // What it wrote to stdout so far.
    const std::string& out() const { return result_.out; }
    void Signal(int signal);
    // Collects the rest and waits for the end; kills the program after `timeoutMs`.
    ProcessResult Finish(int timeoutMs = 30000);

private:
    // Reads what arrives within `ms`.
    void Collect(int ms);
    bool OutputOpen() const { return out_ >= 0 || err_ >= 0; }

    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    ProcessResult result_;
};

// Runs a program to its end and collects what it wrote; gives up (kills it) after `timeoutMs`.
ProcessResult RunProcess(const std::vector<std::string>& argv, int timeoutMs = 30000);

} // namespace flow::test

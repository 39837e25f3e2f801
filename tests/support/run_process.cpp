/*
 * Runs a program in a forked child with its stdout and stderr on two pipes, and gathers both into
 * a ProcessResult while the test waits. Collect is the only reader. It polls both pipe ends,
 * appends what arrives, and marks a stream as done by storing -1 in its descriptor. WaitForLines
 * and WaitForStatus loop on Collect until their condition holds, both streams are closed, or the
 * deadline passes. Finish drains the rest, kills the child on timeout, reaps it and records the
 * exit code; the destructor does the same at once for a child nobody finished.
 */
#include "run_process.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace flow::test {

namespace {

using Clock = std::chrono::steady_clock;

// Time left before the deadline, held at 0 once it has passed, so poll never gets a negative
// (endless) timeout and returns at once when time is up.
int MsUntil(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<std::int64_t>(left, 0));
}

} // namespace

// The leading newline lets the first line of stderr match too; the pattern needs a line end after
// it, so a last line without one never matches. Example: err "ready\n" becomes "\nready\n", which
// contains "\nready\n".
bool Says(const ProcessResult& result, const std::string& line) {
    return ("\n" + result.err).find("\n" + line + "\n") != std::string::npos;
}

std::vector<std::string> OutputLines(const std::string& text) {
    std::vector<std::string> lines;
    // getline drops each '\n', and a trailing newline adds no empty last line: "a\nb\n" gives
    // {"a", "b"}.
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// argv is taken by value so its strings stay alive and writable behind the char* array. args[0] is
// used as the path, and execv does no PATH search.
void ExecOrExit(std::vector<std::string> argv) {
    std::vector<char*> args;
    for (std::string& a : argv) {
        args.push_back(a.data());
    }
    args.push_back(nullptr);
    execv(args[0], args.data());
    // Reached only when execv failed; _exit keeps the forked copy of the test from running exit
    // handlers or flushing the parent's stdio buffers.
    _exit(127);
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
    int outPipe[2];
    int errPipe[2];
    // Without both pipes no child is started and every descriptor stays -1, so Finish returns the
    // default result with exit code -1.
    if (pipe(outPipe) != 0) {
        return;
    }
    if (pipe(errPipe) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return;
    }
    pid_ = fork();
    // In the child the write ends become stdout and stderr; the read ends are closed so that only
    // the parent holds them.
    if (pid_ == 0) {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        close(outPipe[0]);
        close(errPipe[0]);
        ExecOrExit(argv);
    }
    // The parent drops its write ends so that read sees end of file once the child has closed its
    // own.
    close(outPipe[1]);
    close(errPipe[1]);
    out_ = outPipe[0];
    err_ = errPipe[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        // Killing first lets Finish(0), which stops reading at once, close the pipes and reap the
        // child without waiting for it.
        Signal(SIGKILL);
        Finish(0);
    }
}

void ChildProcess::Collect(int ms) {
    // A stream already closed has fd -1, which poll ignores. A poll timeout or error returns
    // without reading anything.
    std::array<pollfd, 2> fds{{{out_, POLLIN, 0}, {err_, POLLIN, 0}}};
    if (poll(fds.data(), fds.size(), ms) <= 0) {
        return;
    }
    const std::array<int*, 2> owners{&out_, &err_};
    const std::array<std::string*, 2> sinks{&result_.out, &result_.err};
    for (std::size_t i = 0; i < fds.size(); ++i) {
        if (fds[i].fd < 0 || fds[i].revents == 0) {
            continue;
        }
        std::array<char, 4096> buffer;
        const ssize_t n = read(fds[i].fd, buffer.data(), buffer.size());
        // End of file and read errors are handled alike. Writing -1 through owners keeps out_ and
        // err_ in step, so OutputOpen turns false once both streams are done.
        if (n <= 0) {
            close(fds[i].fd);
            *owners[i] = -1;
        } else {
            // At most 4096 bytes per stream per call; callers loop on Collect for the rest.
            sinks[i]->append(buffer.data(), static_cast<std::size_t>(n));
        }
    }
}

bool ChildProcess::WaitForLines(int count, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Only '\n' is counted, so a partial last line does not count: "a\nb" counts as 1.
    const auto lines = [this] { return std::count(result_.out.begin(), result_.out.end(), '\n'); };
    while (lines() < count && OutputOpen() && Clock::now() < deadline) {
        Collect(MsUntil(deadline));
    }
    return lines() >= count;
}

bool ChildProcess::WaitForStatus(std::string_view text, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // A plain substring search over all of stderr, unlike Says, which needs a whole line.
    const auto said = [&] { return result_.err.find(text) != std::string::npos; };
    while (!said() && OutputOpen() && Clock::now() < deadline) {
        Collect(MsUntil(deadline));
    }
    return said();
}

void ChildProcess::Signal(int signal) {
    if (pid_ > 0) {
        kill(pid_, signal);
    }
}

ProcessResult ChildProcess::Finish(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Output that arrives after the deadline kill is not collected.
    while (OutputOpen()) {
        if (Clock::now() >= deadline) {
            Signal(SIGKILL);
            break;
        }
        Collect(MsUntil(deadline));
    }
    for (int* fd : {&out_, &err_}) {
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    }
    if (pid_ > 0) {
        int status = 0;
        // Blocks until the child ends; a child ended by a signal gets exit code -1, while a failed
        // exec shows as 127.
        waitpid(pid_, &status, 0);
        result_.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        pid_ = -1;
    }
    return result_;
}

ProcessResult RunProcess(const std::vector<std::string>& argv, int timeoutMs) {
    // The temporary's destructor runs after Finish has set pid_ to -1, so it neither signals nor
    // waits again.
    return ChildProcess(argv).Finish(timeoutMs);
}

} // namespace flow::test

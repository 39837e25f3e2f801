/*
 * Starts the simulator in a forked child and takes the first line it writes to stdout as the
 * terminal path, blocking until that newline or end of output. End signals the child and reaps it.
 */
#include "sim_process.h"

#include "run_process.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace flow::test {

SimProcess::SimProcess(const std::string& executable, const std::vector<std::string>& options) {
    int out[2];
    if (pipe(out) != 0) {
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        // The executable is both the path given to execv and argv[0].
        std::vector<std::string> argv{executable};
        argv.insert(argv.end(), options.begin(), options.end());
        ExecOrExit(std::move(argv));
    }
    close(out[1]);
    char c = 0;
    // If exec fails, read sees end of file at once and path_ stays empty.
    while (read(out[0], &c, 1) == 1 && c != '\n') {
        path_ += c;
    }
    close(out[0]);
}

SimProcess::~SimProcess() {
    End(SIGTERM);
}

void SimProcess::End(int signal) {
    if (pid_ > 0) {
        kill(pid_, signal);
        // Blocks until the simulator has exited, so the destructor's SIGTERM waits for it to end.
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

} // namespace flow::test

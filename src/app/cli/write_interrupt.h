#pragma once

#include "core/reporter.h"
#include "link/link.h"

#include <csignal>
#include <string>

namespace flow::cli {

// Ctrl+C and SIGTERM while a command writes into the sensor's memory. Ending the program at once
// would leave the sensor half-written without a word, so the first signal is only noted (and
// said): the command goes on to where it can stop without harm, a parameter write to its end, a
// download or memory write to the end of the block in hand, and exits 128 + the signal. A second
// signal ends the program at once; its last line is the one last set with SetLeftLine, so it
// still says what the sensor holds. One at a time: it takes the process's signal handlers.
class WriteInterrupt {
public:
    enum class Stop { AfterWrite, BetweenBlocks };

    WriteInterrupt(Link& link, const Texts& texts, Stop stop);
    ~WriteInterrupt();
    WriteInterrupt(const WriteInterrupt&) = delete;
    WriteInterrupt& operator=(const WriteInterrupt&) = delete;

    // The line a second signal leaves as the last one (UTF-8, without the line end).
    void SetLeftLine(const std::string& line);
    // 128 + the first signal when one came, else `status`.
    int ExitStatus(int status) const;
    // The end of an interrupted command: `leftLine` (what the sensor holds) as the last status
    // line, unless it is already; then the exit status of ExitStatus.
    int Close(Reporter& reporter, const std::string& leftLine, int status) const;

private:
    Link& link_;
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

} // namespace flow::cli

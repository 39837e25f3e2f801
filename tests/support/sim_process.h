#pragma once

#include <csignal>
#include <string>
#include <vector>

namespace flow::test {

// flowsensor-sim with the given options, running in the background for as long as the test
// needs it; path() is the pseudo-terminal it serves.
class SimProcess {
public:
    SimProcess(const std::string& executable, const std::vector<std::string>& options);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    const std::string& path() const { return path_; }
    // Ends the simulator at once, as a crash would: its terminal hangs up, and what it would
    // clean up on a proper stop (the --link path) stays behind.
    void Kill() { End(SIGKILL); }

private:
    void End(int signal);

    int pid_ = -1;
    std::string path_;
};

} // namespace flow::test

// End to end: flowsensor-sim on a real pseudo-terminal, driven like a serial port.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

// The environment pointer is handed to posix_spawn, so the simulator inherits the test's
// environment.
extern char** environ;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A running flowsensor-sim with its stdout on a pipe. Stops it on destruction.
class SimProcess {
public:
    // If the pipe cannot be made, the constructor returns with both pid_ and out_ at -1, so
    // Started() is false and the destructor has nothing to do.
    explicit SimProcess(std::vector<std::string> args) {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's stdout becomes the pipe's write end, and the child closes the read end, so
        // only the parent reads from it.
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        // Its progress lines would only clutter the test log.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // The executable path goes in front of the caller's options as argv[0].
        args.insert(args.begin(), FLOWSENSOR_SIM_PATH);
        std::vector<char*> argv;
        for (std::string& a : args) {
            // The argv entries point into args, so args must outlive the posix_spawn call below.
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, FLOWSENSOR_SIM_PATH, &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        // The parent drops its write end, so once the child exits, reads on out_ see end of file
        // instead of blocking.
        close(fds[1]);
        out_ = fds[0];
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;
    // A test that fails midway still leaves no running process or zombie behind. After a
    // successful Wait or Stop, pid_ is -1 and this step is skipped.
    ~SimProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) {
            close(out_);
        }
    }

    bool Started() const { return pid_ > 0; }

    // The first line on stdout: the terminal's path.
    std::string FirstLine() {
        std::string line;
        char c = 0;
        // Reading one byte at a time consumes nothing past the newline. A 5 s poll timeout, end of
        // file or a read error ends the line early, so the result may be empty.
        while (WaitReadable(out_, 5000) && read(out_, &c, 1) == 1 && c != '\n') {
            line += c;
        }
        return line;
    }

    // Sends a signal and returns the exit status, if it ends within five seconds.
    std::optional<int> Stop(int signal) {
        kill(pid_, signal);
        return Wait(5000);
    }

    // Polls waitpid without blocking every 10 ms until the deadline. It returns the exit code, or
    // -1 if the process did not exit normally (for example, killed by a signal), or nullopt on
    // timeout. Clearing pid_ keeps the destructor from killing and reaping again.
    std::optional<int> Wait(int ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            usleep(10'000);
        }
        return std::nullopt;
    }

    // A return of 1 means the descriptor is readable, hung up or in error. A timeout (0) or a poll
    // failure (-1) gives false.
    static bool WaitReadable(int fd, int ms) {
        pollfd p{fd, POLLIN, 0};
        return poll(&p, 1, ms) == 1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

// O_NOCTTY keeps the terminal from becoming the test's controlling terminal. Raw mode turns off
// line buffering, echo and byte translation, so binary frames pass unchanged. A negative result is
// open's failure, with errno set.
int OpenRaw(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0) {
        return fd;
    }
    termios tio{};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
    return fd;
}

// Polls in 50 ms slices so the deadline is rechecked often. Each read asks only for the bytes
// still missing, so the result never overshoots: with count 13 and 8 bytes held, at most 5 are
// read. On timeout it returns fewer bytes.
Bytes ReadFor(int fd, std::size_t count, int ms) {
    Bytes got;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (got.size() < count && std::chrono::steady_clock::now() < until) {
        if (!SimProcess::WaitReadable(fd, 50)) {
            continue;
        }
        std::array<std::uint8_t, 256> buffer{};
        const ssize_t n = read(fd, buffer.data(), std::min(buffer.size(), count - got.size()));
        if (n > 0) {
            got.insert(got.end(), buffer.begin(), buffer.begin() + n);
        }
    }
    return got;
}

TEST(SimPty, PingOverAPseudoTerminal) {
    // The process id in the name keeps concurrent runs from sharing one link.
    const std::string link =
        (std::filesystem::temp_directory_path() / ("flowsim-test-" + std::to_string(getpid())))
            .string();
    SimProcess sim({"--address", "3", "--pace", "--link", link});
    ASSERT_TRUE(sim.Started());
    const std::string path = sim.FirstLine();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), path);

    // Opening through the link shows the link itself works as a device path.
    const int fd = OpenRaw(link);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    const Bytes ping{0xF3, 0x00, 0x05, 0x29, 0x1E};
    ASSERT_EQ(write(fd, ping.data(), ping.size()), static_cast<ssize_t>(ping.size()));
    EXPECT_EQ(ReadFor(fd, 1, 2000), Bytes{0x13});
    // A measured-data request comes back whole.
    const Bytes request{0xF3, 0x00, 0x05, 0x35, 0x26};
    ASSERT_EQ(write(fd, request.data(), request.size()), 5);
    const Bytes reply = ReadFor(fd, 13, 2000);
    ASSERT_EQ(reply.size(), 13U);
    EXPECT_EQ(reply[0], 0xF3);
    EXPECT_EQ(reply[3], 0x35);
    close(fd);

    // SIGTERM must give exit status 0 and remove the link. symlink_status also sees a dangling
    // link, which exists() would miss.
    EXPECT_EQ(sim.Stop(SIGTERM), 0);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
}

TEST(SimPty, StreamsAndEndsByItself) {
    // In the streaming tests, 3125 ticks is 50 ms, so one tick is 16 µs and 625 ticks is 10 ms.
    // The simulator ends by itself after 1.5 s.
    SimProcess sim({"--serial-mode", "1", "--serial-time", "625", "--seconds", "1.5"});
    ASSERT_TRUE(sim.Started());
    const std::string path = sim.FirstLine();
    const int fd = OpenRaw(path);
    ASSERT_GE(fd, 0);
    // Discards records queued before the terminal was opened, so the count starts fresh.
    tcflush(fd, TCIFLUSH);
    const Bytes stream = ReadFor(fd, 5 * 13, 2000); // 10 ms records
    ASSERT_EQ(stream.size(), 5U * 13U);
    close(fd);
    EXPECT_EQ(sim.Wait(5000), 0);
}

TEST(SimPty, AReaderThatPausesGetsEveryByteAfterwards) {
    // Auto mode 1 every millisecond fills the terminal's own buffer (about 20 KB) within two
    // seconds; what comes after it waits in the simulator instead of being lost.
    SimProcess sim({"--serial-mode", "1", "--serial-time", "1", "--counting-flow"});
    ASSERT_TRUE(sim.Started());
    const int fd = OpenRaw(sim.FirstLine());
    ASSERT_GE(fd, 0);
    tcflush(fd, TCIFLUSH);
    // The pause is what is tested, not a wait for something.
    usleep(3'000'000);
    // The first byte may fall inside a record, so it sits at offset 0 to 12 of the start. The 12
    // extra bytes still leave (39012 − 12) / 13 = 3000 whole records after aligning.
    const Bytes stream = ReadFor(fd, 3000 * 13 + 12, 20000);
    close(fd);
    ASSERT_EQ(stream.size(), 3000U * 13U + 12U);
    // Only the first 13 bytes are searched. A data byte equal to 0xF1 would be caught by the
    // loop's check on every 13th byte.
    const auto start = std::find(stream.begin(), stream.begin() + 13, 0xF1);
    ASSERT_NE(start, stream.begin() + 13);
    const auto first = static_cast<std::size_t>(start - stream.begin());
    std::optional<std::uint32_t> previous;
    for (std::size_t at = first; at + 13 <= stream.size(); at += 13) {
        ASSERT_EQ(stream[at], 0xF1) << "record at byte " << at;
        // The little-endian 16-bit flow at bytes 4 and 5 counts up by one per record, wrapping at
        // 30000. A lost or repeated record breaks this sequence.
        const std::uint32_t flow = stream[at + 4] | stream[at + 5] << 8U;
        if (previous) {
            ASSERT_EQ(flow, (*previous + 1) % 30000) << "record at byte " << at;
        }
        previous = flow;
    }
}

TEST(SimPty, RefusesBadOptions) {
    // An address of 99 is refused at startup, with exit status 2 expected.
    SimProcess sim({"--address", "99"});
    ASSERT_TRUE(sim.Started());
    EXPECT_EQ(sim.Wait(5000), 2);
}

} // namespace

/*
 * Opens a pseudo-terminal pair, sets the terminal side to raw mode at 115200 baud and holds both
 * descriptors until destruction. The master side is made non-blocking, so ReadAll takes whatever a
 * client has written and Flush hands over as much as the terminal accepts. Bytes it refuses stay
 * in backlog_. Write trims backlog_ from its oldest end to kBacklogLimit and adds the trimmed
 * count to lost_. A moved-from object holds -1 descriptors, so its destructor closes nothing.
 */
#include "pty_server.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace flowsim {

std::optional<PtyServer> PtyServer::Open(std::string& error) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) {
        error = std::string("posix_openpt: ") + std::strerror(errno);
        return std::nullopt;
    }
    const char* name = nullptr;
    // The three calls run in order and stop at the first failure, and the master is closed on any
    // of them so it does not leak.
    if (grantpt(master) != 0 || unlockpt(master) != 0 || (name = ptsname(master)) == nullptr) {
        error = std::string("pseudo-terminal setup: ") + std::strerror(errno);
        close(master);
        return std::nullopt;
    }
    std::string path(name);
    const int slave = open(path.c_str(), O_RDWR | O_NOCTTY);
    if (slave < 0) {
        error = "open " + path + ": " + std::strerror(errno);
        close(master);
        return std::nullopt;
    }
    termios tio{};
    // Raw settings are applied only when reading the current ones succeeds, and a failing
    // tcsetattr is not reported.
    if (tcgetattr(slave, &tio) == 0) {
        cfmakeraw(&tio);
        cfsetispeed(&tio, B115200);
        cfsetospeed(&tio, B115200);
        tcsetattr(slave, TCSANOW, &tio);
    }
    const int flags = fcntl(master, F_GETFL);
    // Without O_NONBLOCK, read and write on the master would wait; with it they return -1 (EAGAIN)
    // once nothing more can move.
    fcntl(master, F_SETFL, flags | O_NONBLOCK);
    return PtyServer(master, slave, std::move(path));
}

PtyServer::PtyServer(PtyServer&& other) noexcept
    : master_(other.master_), slave_(other.slave_), path_(std::move(other.path_)),
      backlog_(std::move(other.backlog_)), lost_(other.lost_) {
    other.master_ = -1;
    other.slave_ = -1;
}

PtyServer::~PtyServer() {
    if (slave_ >= 0) {
        close(slave_);
    }
    if (master_ >= 0) {
        close(master_);
    }
}

std::vector<std::uint8_t> PtyServer::ReadAll() {
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[512];
    while (true) {
        const ssize_t n = read(master_, buffer, sizeof buffer);
        // Zero, EAGAIN after draining, or any error all end the loop with the bytes gathered so
        // far; errors are not reported.
        if (n <= 0) {
            return bytes;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
}

void PtyServer::Write(std::span<const std::uint8_t> bytes) {
    backlog_.insert(backlog_.end(), bytes.begin(), bytes.end());
    // Flush runs before trimming, so the limit counts only what the terminal refused: 70 KiB left
    // waiting loses its oldest 6144 bytes.
    Flush();
    if (backlog_.size() > kBacklogLimit) {
        const std::size_t excess = backlog_.size() - kBacklogLimit;
        backlog_.erase(backlog_.begin(), backlog_.begin() + static_cast<std::ptrdiff_t>(excess));
        lost_ += excess;
    }
}

void PtyServer::Flush() {
    std::size_t sent = 0;
    while (sent < backlog_.size()) {
        const ssize_t n = write(master_, backlog_.data() + sent, backlog_.size() - sent);
        if (n <= 0) {
            break;
        }
        sent += static_cast<std::size_t>(n);
    }
    // One erase after the loop moves the unsent tail to the front in a single step.
    backlog_.erase(backlog_.begin(), backlog_.begin() + static_cast<std::ptrdiff_t>(sent));
}

} // namespace flowsim

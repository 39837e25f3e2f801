/*
 * Opens a raw pseudo-terminal and serves its master end on a thread of its own, while the program
 * under test opens the slave path. The thread appends each read to a log under a mutex and answers
 * by a script of steps. The destructor sets a stop flag the thread checks after every poll, joins
 * it, then closes both ends.
 */
#include "pty_peer.h"

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace flow::test {

// Raw mode keeps echo and line editing from altering bytes. If openpty fails, path_ stays empty
// and master_ -1, so the thread returns at once.
PtyPeer::PtyPeer(std::vector<Step> script) {
    termios raw{};
    cfmakeraw(&raw);
    char name[256] = {};
    if (openpty(&master_, &slave_, name, &raw, nullptr) == 0) {
        path_ = name;
    }
    thread_ =
        std::thread([this, script = std::move(script)]() mutable { Serve(std::move(script)); });
}

PtyPeer::~PtyPeer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    // Joined before the master is closed, since the thread reads and writes it.
    thread_.join();
    HangUp();
    if (slave_ >= 0) {
        close(slave_);
    }
}

void PtyPeer::HangUp() {
    if (master_ >= 0) {
        close(master_);
        master_ = -1;
    }
}

std::vector<std::uint8_t> PtyPeer::received() {
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<std::uint8_t> PtyPeer::received(std::size_t count) {
    for (int waited = 0; waited < 2000; waited += 10) {
        {
            std::lock_guard lock(mutex_);
            if (received_.size() >= count) {
                return received_;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return received();
}

// Bytes count toward the current step whatever the read boundaries: with steps of 4 and 2 bytes,
// one read of 7 answers both and leaves 1 toward the next. A step without reply closes the master;
// after the last step bytes are only recorded.
void PtyPeer::Serve(std::vector<Step> script) {
    std::size_t step = 0;
    std::size_t inRequest = 0;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stop_ || master_ < 0) {
                return;
            }
        }
        pollfd fd{master_, POLLIN, 0};
        // The 20 ms poll bounds how long the destructor waits for the thread to see stop_.
        if (poll(&fd, 1, 20) <= 0 || (fd.revents & POLLIN) == 0) {
            continue;
        }
        std::uint8_t buffer[512];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) {
            continue;
        }
        std::lock_guard lock(mutex_);
        received_.insert(received_.end(), buffer, buffer + n);
        inRequest += static_cast<std::size_t>(n);
        while (step < script.size() && inRequest >= script[step].requestSize) {
            inRequest -= script[step].requestSize;
            if (!script[step].reply) {
                HangUp();
                return;
            }
            const auto& reply = *script[step].reply;
            if (!reply.empty() && write(master_, reply.data(), reply.size()) < 0) {
                return;
            }
            ++step;
        }
    }
}

} // namespace flow::test

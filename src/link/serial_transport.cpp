#include "link/serial_transport.h"

#include "core/waiter.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/serial.h>
#endif

namespace flow {

namespace {

constexpr speed_t kBaudRate = B115200;
constexpr int kWriteTotalMultiplierMs = 1500;
constexpr int kWriteTotalConstantMs = 1200;
// Longest stretch a wait blocks before the front end gets a turn.
constexpr int kWaitSliceMs = 20;

std::string DevicePath(const std::string& port) {
    return port.starts_with('/') ? port : "/dev/" + port;
}

// Raw bytes at 115200 8N1, no flow control; a read returns what is there and never waits.
bool Configure(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) {
        return false;
    }
    cfmakeraw(&settings);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CRTSCTS);
    settings.c_cflag |= CLOCAL | CREAD;
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    return cfsetispeed(&settings, kBaudRate) == 0 && cfsetospeed(&settings, kBaudRate) == 0 &&
           tcsetattr(fd, TCSANOW, &settings) == 0;
}

// DTR and RTS off; a pseudo-terminal has no modem lines, which is no failure.
void ModemLinesOff(int fd) {
    int lines = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd, TIOCMBIC, &lines);
}

// The FTDI serial driver holds received bytes for up to 16 ms unless asked for low latency;
// every request/acknowledge cycle of the boot loader would pay for it.
void RequestLowLatency([[maybe_unused]] int fd) {
#ifdef __linux__
    serial_struct serial{};
    if (ioctl(fd, TIOCGSERIAL, &serial) == 0) {
        serial.flags |= ASYNC_LOW_LATENCY;
        ioctl(fd, TIOCSSERIAL, &serial);
    }
#endif
}

bool Retry(ssize_t result) {
    return result < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
}

} // namespace

std::unique_ptr<SerialTransport> SerialTransport::Open(const std::string& port, Waiter& waiter) {
    const int fd = ::open(DevicePath(port).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    // Another program's port is not taken over: the lock for cooperating programs, exclusive
    // use for any other one that opens it after us.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !Configure(fd)) {
        ::close(fd);
        return nullptr;
    }
    ioctl(fd, TIOCEXCL);
    ModemLinesOff(fd);
    RequestLowLatency(fd);
    tcflush(fd, TCIOFLUSH);
    return std::unique_ptr<SerialTransport>(new SerialTransport(fd, waiter));
}

SerialTransport::SerialTransport(int fd, Waiter& waiter) : fd_(fd), waiter_(waiter) {}

SerialTransport::~SerialTransport() {
    Close();
}

void SerialTransport::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

// A port whose device is gone (a converter pulled out, the far end of a pseudo-terminal closed)
// reports it at once here, so its transfers fail without waiting out their time-outs.
bool SerialTransport::WaitFor(short events, int ms) {
    pollfd watched{fd_, events, 0};
    const int ready = ::poll(&watched, 1, std::clamp(ms, 0, kWaitSliceMs));
    if (ready < 0 && errno != EINTR) {
        Close();
        return false;
    }
    if ((watched.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
        Close();
        return false;
    }
    return true;
}

void SerialTransport::Purge() {
    if (fd_ >= 0) {
        tcflush(fd_, TCIOFLUSH);
    }
}

IoResult SerialTransport::Write(std::span<const std::uint8_t> bytes) {
    const std::int64_t deadline = waiter_.NowMs() + kWriteTotalConstantMs +
                                  static_cast<std::int64_t>(bytes.size()) * kWriteTotalMultiplierMs;
    std::size_t written = 0;
    while (fd_ >= 0 && written < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + written, bytes.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (!Retry(n)) {
            Close();
            break;
        }
        const std::int64_t now = waiter_.NowMs();
        if (now >= deadline) {
            return {static_cast<int>(written), false};
        }
        if (!WaitFor(POLLOUT, static_cast<int>(deadline - now))) {
            break;
        }
        waiter_.Pump();
    }
    return {static_cast<int>(written), fd_ < 0};
}

IoResult SerialTransport::ReadSome(std::span<std::uint8_t> bytes, int waitMs) {
    if (fd_ < 0) {
        return {0, true};
    }
    ssize_t n = ::read(fd_, bytes.data(), bytes.size());
    if (n == 0 || Retry(n)) {
        if (!WaitFor(POLLIN, waitMs)) {
            return {0, true};
        }
        waiter_.Pump();
        if (fd_ < 0) {
            return {0, true};
        }
        n = ::read(fd_, bytes.data(), bytes.size());
        if (n == 0 || Retry(n)) {
            return {0, false};
        }
    }
    if (n < 0) {
        Close();
        return {0, true};
    }
    return {static_cast<int>(n), false};
}

IoResult SerialTransport::Read(std::span<std::uint8_t> bytes) {
    return ReadFirstThenRest(*this, bytes, waiter_);
}

int SerialTransport::Queued() {
    int queued = 0;
    return fd_ >= 0 && ioctl(fd_, FIONREAD, &queued) == 0 ? queued : 0;
}

PinStatus SerialTransport::ReadPinByte(std::uint8_t& /*pins*/) {
    return PinStatus::NotSupported;
}

PinStatus SerialTransport::SetPinByte(std::uint8_t /*mask*/, std::uint8_t /*mode*/) {
    return PinStatus::NotSupported;
}

} // namespace flow

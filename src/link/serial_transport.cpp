#include "link/serial_transport.h"

#include "core/waiter.h"
#include "link/ft_status.h"

#include <algorithm>

#ifdef __linux__
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif
#ifdef Q_OS_UNIX
#include <termios.h>
#endif

namespace flow {

namespace {

constexpr int kBaudRate = 115200;
constexpr int kWriteTotalMultiplierMs = 1500;
constexpr int kWriteTotalConstantMs = 1200;
// Longest stretch the read blocks before the front end gets a turn.
constexpr int kReadSliceMs = 20;
// Unlimited, the port takes every byte off the driver as it comes and keeps it in a fresh block
// of its own each time, which costs memory out of all proportion while a fast stream waits for
// the next tick. Limited, it reuses one block; what does not fit waits in the driver. A tick
// reads far less than this (200 records of the longest layout).
constexpr qint64 kReadBufferSize = 32768;
// Above 64, a terminal hands out its bytes 64 at a time: one read leaves the rest of a block in
// the driver, under the wake-up count, until the next block has come.
constexpr int kMaxWakeUpBytes = 64;

// The FTDI serial driver holds received bytes for up to 16 ms unless asked for low latency;
// every request/acknowledge cycle of the boot loader would pay for it.
void RequestLowLatency([[maybe_unused]] QSerialPort& port) {
#ifdef __linux__
    serial_struct serial{};
    const int fd = static_cast<int>(port.handle());
    if (ioctl(fd, TIOCGSERIAL, &serial) == 0) {
        serial.flags |= ASYNC_LOW_LATENCY;
        ioctl(fd, TIOCSSERIAL, &serial);
    }
#endif
}

// Errors with which a port tells that its device is gone: a converter pulled out, the far end
// of a pseudo-terminal closed.
bool DeviceGone(QSerialPort::SerialPortError error) {
    return error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
           error == QSerialPort::WriteError;
}

} // namespace

SerialTransport::SerialTransport(std::unique_ptr<QSerialPort> port, Waiter& waiter)
    : port_(std::move(port)), waiter_(waiter) {
    // A hung-up port stays readable for ever, and Qt reports the failed read again on every pass
    // of the event loop, which would keep the window spinning until the next transfer. Closing
    // it ends that; the next transfer finds it closed and the link reports the loss. Queued,
    // because the port is in the middle of its own read when it reports.
    QObject::connect(
        port_.get(), &QSerialPort::errorOccurred, port_.get(),
        [port = port_.get()](QSerialPort::SerialPortError error) {
            if (DeviceGone(error) && port->isOpen()) {
                port->close();
            }
        },
        Qt::QueuedConnection);
}

std::unique_ptr<SerialTransport> SerialTransport::Open(const std::string& name, Waiter& waiter) {
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(QString::fromStdString(name));
    if (!port->open(QIODevice::ReadWrite)) {
        return nullptr;
    }
    port->setBaudRate(kBaudRate);
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::NoFlowControl);
    port->setDataTerminalReady(false);
    port->setRequestToSend(false);
    port->setReadBufferSize(kReadBufferSize);
    RequestLowLatency(*port);
    return std::make_unique<SerialTransport>(std::move(port), waiter);
}

bool SerialTransport::Failed() const {
    switch (port_->error()) {
    case QSerialPort::NoError:
    case QSerialPort::TimeoutError:
        return false;
    default:
        return true;
    }
}

void SerialTransport::Purge() {
    if (!port_->isOpen()) {
        return;
    }
    port_->clear(QSerialPort::AllDirections);
    port_->readAll();
    port_->clearError();
}

IoResult SerialTransport::Write(std::span<const std::uint8_t> bytes) {
    if (!port_->isOpen()) {
        return {0, true};
    }
    port_->clearError();
    const qint64 written = port_->write(reinterpret_cast<const char*>(bytes.data()),
                                        static_cast<qint64>(bytes.size()));
    if (written < 0) {
        return {0, true};
    }
    const std::int64_t deadline = waiter_.NowMs() + kWriteTotalConstantMs +
                                  static_cast<std::int64_t>(bytes.size()) * kWriteTotalMultiplierMs;
    while (port_->bytesToWrite() > 0 && waiter_.NowMs() < deadline) {
        port_->waitForBytesWritten(kReadSliceMs);
        if (Failed()) {
            return {0, true};
        }
        waiter_.Pump();
        if (!port_->isOpen()) {
            return {0, true};
        }
    }
    const qint64 pending = port_->bytesToWrite();
    return {static_cast<int>(written - pending), false};
}

IoResult SerialTransport::ReadSome(std::span<std::uint8_t> bytes, int waitMs) {
    if (port_->isOpen() && port_->bytesAvailable() == 0) {
        port_->clearError();
        // A reader waits for the bytes it lacks, not for a stream's wake-up count.
        const int lacking = static_cast<int>(std::min<std::size_t>(bytes.size(), kMaxWakeUpBytes));
        if (lacking < wakeUpBytes_) {
            SetWakeUpCount(lacking);
        }
        port_->waitForReadyRead(std::clamp(waitMs, 0, kReadSliceMs));
        if (lacking < wakeUpBytes_ && port_->isOpen()) {
            SetWakeUpCount(wakeUpBytes_);
        }
        if (Failed()) {
            return {0, true};
        }
        waiter_.Pump();
    }
    // Closed for its hang-up, now or earlier.
    if (!port_->isOpen()) {
        return {0, true};
    }
    const qint64 n =
        port_->read(reinterpret_cast<char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    if (n < 0) {
        return {0, true};
    }
    return {static_cast<int>(n), false};
}

IoResult SerialTransport::Read(std::span<std::uint8_t> bytes) {
    return ReadWithTimeouts(*this, bytes, kSerialReadTimeouts, waiter_);
}

int SerialTransport::Queued() {
    return static_cast<int>(port_->bytesAvailable());
}

void SerialTransport::WakeUpAfter(int bytes) {
    wakeUpBytes_ = std::clamp(bytes, 1, kMaxWakeUpBytes);
    SetWakeUpCount(wakeUpBytes_);
}

// The driver's VMIN: a wait for received bytes (the port's own, and the event loop's watch on
// it) ends only once that many are there, so a stream of a record a millisecond wakes the program
// about once a block instead of at every millisecond's bytes.
void SerialTransport::SetWakeUpCount([[maybe_unused]] int bytes) {
#ifdef Q_OS_UNIX
    const int fd = static_cast<int>(port_->handle());
    termios settings{};
    if (tcgetattr(fd, &settings) == 0) {
        // 0 for every byte, as the port was opened.
        settings.c_cc[VMIN] = static_cast<cc_t>(bytes > 1 ? bytes : 0);
        tcsetattr(fd, TCSANOW, &settings);
    }
#endif
}

int SerialTransport::ReadPinByte(std::uint8_t& /*pins*/) {
    return kFtNotSupported;
}

int SerialTransport::SetPinByte(std::uint8_t /*mask*/, std::uint8_t /*mode*/) {
    return kFtNotSupported;
}

} // namespace flow

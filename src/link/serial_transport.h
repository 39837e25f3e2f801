#pragma once

#include "link/transport.h"

#include <memory>
#include <string>

namespace flow {

// A serial port (RS232/RS485 adapter, ttyUSB, a pseudo-terminal) at 115200 8N1 without flow
// control, DTR and RTS off. The port is read only when the program asks for bytes, never behind
// its back: a stream of a record a millisecond then costs one wake-up per measurement tick, not
// one per arrival.
class SerialTransport final : public Transport {
public:
    // Opens `port`, a system port name ("ttyS0") or a device path, for this program alone;
    // nothing when it cannot be opened or another program has it.
    static std::unique_ptr<SerialTransport> Open(const std::string& port, Waiter& waiter);
    ~SerialTransport() override;
    SerialTransport(const SerialTransport&) = delete;
    SerialTransport& operator=(const SerialTransport&) = delete;

    void Purge() override;
    IoResult Write(std::span<const std::uint8_t> bytes) override;
    IoResult ReadSome(std::span<std::uint8_t> bytes, int waitMs) override;
    IoResult Read(std::span<std::uint8_t> bytes) override;
    int Queued() override;
    PinStatus ReadPinByte(std::uint8_t& pins) override;
    PinStatus SetPinByte(std::uint8_t mask, std::uint8_t mode) override;

private:
    SerialTransport(int fd, Waiter& waiter);
    // Waits up to `ms` for the port to become ready for `events`; false once it has failed or
    // its device is gone (the port is then closed).
    bool WaitFor(short events, int ms);
    void Close();

    int fd_;
    Waiter& waiter_;
};

} // namespace flow

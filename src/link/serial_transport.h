#pragma once

#include "link/transport.h"

#include <QSerialPort>

#include <memory>
#include <string>

namespace flow {

// A serial port (RS232/RS485 adapter, ttyUSB, a pseudo-terminal) at 115200 8N1 without flow
// control, DTR and RTS off.
class SerialTransport final : public Transport {
public:
    // Opens `port`, a system port name ("ttyS0", "COM3") or a device path; nothing on failure.
    static std::unique_ptr<SerialTransport> Open(const std::string& port, Waiter& waiter);

    void Purge() override;
    IoResult Write(std::span<const std::uint8_t> bytes) override;
    IoResult ReadSome(std::span<std::uint8_t> bytes, int waitMs) override;
    IoResult Read(std::span<std::uint8_t> bytes) override;
    int Queued() override;
    void WakeUpAfter(int bytes) override;
    int ReadPinByte(std::uint8_t& pins) override;
    int SetPinByte(std::uint8_t mask, std::uint8_t mode) override;

    SerialTransport(std::unique_ptr<QSerialPort> port, Waiter& waiter);

private:
    bool Failed() const;
    void SetWakeUpCount(int bytes);

    std::unique_ptr<QSerialPort> port_;
    Waiter& waiter_;
    // Bytes the driver gathers before it wakes the program (1: every byte).
    int wakeUpBytes_ = 1;
};

} // namespace flow

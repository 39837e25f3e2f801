#pragma once

#include "core/waiter.h"
#include "link/ftdi_api.h"
#include "link/transport.h"

#include <string>

namespace flow {

class UsbConverters;

// An open USB converter; closes it when destroyed. Reads wait on the Waiter's clock so the
// front end stays alive and tests run in virtual time.
class UsbTransport final : public Transport {
public:
    UsbTransport(UsbConverters& converters, FtHandle handle, std::string serialNumber,
                 Waiter& waiter);
    ~UsbTransport() override;
    UsbTransport(const UsbTransport&) = delete;
    UsbTransport& operator=(const UsbTransport&) = delete;

    void Purge() override;
    IoResult Write(std::span<const std::uint8_t> bytes) override;
    IoResult ReadSome(std::span<std::uint8_t> bytes, int waitMs) override;
    // Waits until bytes.size() bytes are there or the converter's read time-out has passed,
    // then reads them in one go.
    IoResult Read(std::span<std::uint8_t> bytes) override;
    int Queued() override;

    PinStatus ReadPinByte(std::uint8_t& pins) override;
    PinStatus SetPinByte(std::uint8_t mask, std::uint8_t mode) override;

    std::string SerialNumber() const override { return serialNumber_; }

private:
    IoResult ReadWhenQueued(std::span<std::uint8_t> bytes, int wanted, int waitMs);

    UsbConverters& converters_;
    FtHandle handle_;
    std::string serialNumber_;
    Waiter& waiter_;
};

} // namespace flow

#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace flow {

class Waiter;

// Read time-outs in the manner of a serial driver: a read of n bytes gives up after
// totalConstantMs + n * totalMultiplierMs, or when more than intervalMs pass between two bytes
// once the first has arrived (0 = no interval limit).
struct ReadTimeouts {
    int intervalMs = 0;
    int totalMultiplierMs = 0;
    int totalConstantMs = 0;
};

// Serial port: 1200 ms between bytes, 1500 ms per byte plus 1200 ms.
inline constexpr ReadTimeouts kSerialReadTimeouts{1200, 1500, 1200};
// USB converter: 1200 ms for the whole read.
inline constexpr ReadTimeouts kUsbReadTimeouts{0, 0, 1200};

// The outcome of one transfer: bytes moved, and whether the device failed (as opposed to a
// time-out, which just moves fewer bytes).
struct IoResult {
    int count = 0;
    bool fault = false;
};

// One open interface to the sensor: a serial port, a USB converter or the simulated sensor.
class Transport {
public:
    virtual ~Transport() = default;

    // Drops received bytes not read yet.
    virtual void Purge() = 0;
    virtual IoResult Write(std::span<const std::uint8_t> bytes) = 0;
    // Waits up to `waitMs` for at least one byte and reads what has arrived, at most
    // bytes.size(). Reads with time-outs are built from this (see ReadWithTimeouts).
    virtual IoResult ReadSome(std::span<std::uint8_t> bytes, int waitMs) = 0;
    // One read of bytes.size() bytes with this interface's time-outs (the USB converter's
    // single read). The serial port's two-step read is the link's business.
    virtual IoResult Read(std::span<std::uint8_t> bytes) = 0;
    // Bytes received and not read yet, that a read would return at once (never waits); 0 where
    // the interface cannot tell.
    virtual int Queued() { return 0; }

    // Converter pins (CBUS bit-bang); a non-zero status where the interface has none.
    virtual int ReadPinByte(std::uint8_t& pins) = 0;
    virtual int SetPinByte(std::uint8_t mask, std::uint8_t mode) = 0;

    // Serial number of a USB converter (tells the converter family), empty otherwise.
    virtual std::string SerialNumber() const { return {}; }
};

// Reads bytes.size() bytes from `transport` under `timeouts`, with the clock of `waiter`.
IoResult ReadWithTimeouts(Transport& transport, std::span<std::uint8_t> bytes,
                          const ReadTimeouts& timeouts, Waiter& waiter);

} // namespace flow

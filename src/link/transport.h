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

// The outcome of a request to the converter's pins.
enum class PinStatus {
    Ok,
    // The interface has no pins to drive (a serial port).
    NotSupported,
    // The converter refused or is gone, or no interface is open.
    Failed,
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
    // One read of bytes.size() bytes in this interface's manner and with its time-outs.
    virtual IoResult Read(std::span<std::uint8_t> bytes) = 0;
    // Bytes received and not read yet, that a read would return at once (never waits); 0 where
    // the interface cannot tell.
    virtual int Queued() { return 0; }

    // Converter pins (CBUS bit-bang).
    virtual PinStatus ReadPinByte(std::uint8_t& pins) = 0;
    virtual PinStatus SetPinByte(std::uint8_t mask, std::uint8_t mode) = 0;

    // Serial number of a USB converter (tells the converter family), empty otherwise.
    virtual std::string SerialNumber() const { return {}; }
};

// Reads bytes.size() bytes from `transport` under `timeouts`, with the clock of `waiter`.
IoResult ReadWithTimeouts(Transport& transport, std::span<std::uint8_t> bytes,
                          const ReadTimeouts& timeouts, Waiter& waiter);

// A serial line's read: the first byte on its own, then the rest in one go, each under
// kSerialReadTimeouts; so an answer may start late, but once it has begun it has to keep coming.
IoResult ReadFirstThenRest(Transport& transport, std::span<std::uint8_t> bytes, Waiter& waiter);

} // namespace flow

#pragma once

#include "flowsim/micros.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace flowsim {

// The longest request the firmware takes: a 64-byte memory write with its 8 bytes of framing.
inline constexpr std::size_t kMaxRequestLength = 72;

enum class CheckSumKind {
    kRequest, // seeded with 0xF1: replies to requests
    kStream,  // seeded with byte 0: records of the auto serial modes
};

// A whole frame: status byte, big-endian total length, code, payload and checksum.
std::vector<std::uint8_t> BuildFrame(std::uint8_t status, std::uint8_t code,
                                     std::span<const std::uint8_t> payload, CheckSumKind kind);

// A request that passed the receiver: address nibble, code and payload.
struct Request {
    std::uint8_t address = 0;
    std::uint8_t code = 0;
    std::vector<std::uint8_t> payload;
    Micros end = 0; // when its last byte arrived

    bool Broadcast() const { return address == 0; }
};

// The sensor's UART side: collects bytes into frames. It hunts for a byte 0xF?, takes the length
// from the next two bytes and checks the checksum; anything that does not fit is skipped one byte
// at a time so that the receiver falls in step with the next good frame. A pause longer than the
// gap time-out inside a frame discards the bytes collected so far.
class FrameReceiver {
public:
    explicit FrameReceiver(Micros gap_timeout) : gap_timeout_(gap_timeout) {}

    void Push(std::uint8_t byte, Micros at);
    // The next complete request among the bytes pushed so far. Skipping a false start can uncover
    // more than one, so callers drain this after every byte.
    std::optional<Request> Take();
    void Reset() { buffer_.clear(); }

private:
    Micros gap_timeout_;
    Micros last_byte_ = 0;
    std::vector<std::uint8_t> buffer_;
};

} // namespace flowsim

#pragma once

#include <cstdint>
#include <span>

namespace flowsim {

// The 6-bit chained checksum of the wire: each byte is XORed into an 8-bit register that is
// then shifted left, with the feedback 0xD4 when its top bit was set.
std::uint8_t ChainedCheckSum(std::uint8_t seed, std::span<const std::uint8_t> bytes);

// Requests and our replies seed the register with 0xF1 and cover bytes 1 .. L-2 of the frame
// (`frame` holds at least the L-1 bytes before the checksum slot).
std::uint8_t RequestCheckSum(std::span<const std::uint8_t> frame);

// Streamed records seed it with their own first byte (0xF0 + address) instead.
std::uint8_t StreamCheckSum(std::span<const std::uint8_t> frame);

} // namespace flowsim

/*
 * Reads, writes and appends fixed-width integers in both byte orders, converts floats to and from
 * their raw 32-bit pattern, and rounds doubles into saturating integer fields. The Get and Set
 * functions index the span with operator[], which does no bounds check, so callers must make sure
 * `at` plus the width fits. The Append functions grow the vector instead.
 */
#include "flowsim/bytes.h"

#include <bit>
#include <cmath>
#include <limits>

namespace flowsim {

std::uint16_t GetLe16(std::span<const std::uint8_t> bytes, std::size_t at) {
    // Example: {0x34, 0x12} at offset 0 gives 0x1234.
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t GetLe32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) |
           (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

std::uint16_t GetBe16(std::span<const std::uint8_t> bytes, std::size_t at) {
    // Example: {0x12, 0x34} gives 0x1234, the reverse of GetLe16.
    return static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

// Most significant byte first: {0x01, 0x02, 0x03} gives 0x010203, and the top byte of the result
// is always 0.
std::uint32_t GetBe24(std::span<const std::uint8_t> bytes, std::size_t at) {
    return (static_cast<std::uint32_t>(bytes[at]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 1]) << 8) | bytes[at + 2];
}

void SetLe16(std::span<std::uint8_t> bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void SetLe32(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void AppendLe16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void AppendLe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void AppendBe16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

// Only the low 24 bits go out; bits 24..31 of value are dropped.
void AppendBe24(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

// bit_cast keeps the exact bit pattern, NaN payloads included.
std::uint32_t FloatBits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

float BitsToFloat(std::uint32_t bits) {
    return std::bit_cast<float>(bits);
}

// NaN is handled first because it compares false against both limits.
std::int32_t RoundToInt32(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // nearbyint rounds in the current rounding mode, which by default sends ties to even: 2.5
    // gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(value);
    // Clamps instead of casting, because converting an out-of-range double to int32 is undefined:
    // 3e9 gives 2147483647.
    if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(rounded);
}

std::int16_t RoundToInt16(double value) {
    // Rounds and clamps through the int32 path first, then to 16 bits: 40000.4 gives 32767 and
    // -1e12 gives -32768.
    const std::int32_t wide = RoundToInt32(value);
    if (wide > std::numeric_limits<std::int16_t>::max()) {
        return std::numeric_limits<std::int16_t>::max();
    }
    if (wide < std::numeric_limits<std::int16_t>::min()) {
        return std::numeric_limits<std::int16_t>::min();
    }
    return static_cast<std::int16_t>(wide);
}

} // namespace flowsim

/*
 * Computes the wire's chained 6-bit checksum and its two framing variants, which differ only in
 * the seed and in the bytes they cover.
 */
#include "flowsim/checksum.h"

namespace flowsim {

std::uint8_t ChainedCheckSum(std::uint8_t seed, std::span<const std::uint8_t> bytes) {
    std::uint8_t c = seed;
    for (const std::uint8_t b : bytes) {
        c ^= b;
        const bool carry = (c & 0x80) != 0;
        c = static_cast<std::uint8_t>(c << 1);
        if (carry) {
            c ^= 0xD4;
        }
    }
    // Only the low 6 bits are kept, so the result is always 0..63.
    return c & 0x3F;
}

std::uint8_t RequestCheckSum(std::span<const std::uint8_t> frame) {
    // Byte 0 is skipped. A frame of zero or one byte sums no bytes and gives 0xF1 & 0x3F.
    return ChainedCheckSum(0xF1, frame.size() > 1 ? frame.subspan(1) : frame.subspan(0, 0));
}

std::uint8_t StreamCheckSum(std::span<const std::uint8_t> frame) {
    if (frame.empty()) {
        return ChainedCheckSum(0xF1, frame);
    }
    return ChainedCheckSum(frame[0], frame.subspan(1));
}

} // namespace flowsim

/*
 * Builds request frames: BuildFrame writes the header, then the checksum, which GetFrameCheckSum
 * derives from the frame's own length bytes.
 */
#include "link/frame.h"

#include <algorithm>

namespace flow {

std::uint8_t GetFrameCheckSum(std::span<const std::uint8_t> frame) {
    int length = 0;
    if (frame.size() >= 3) {
        length = (frame[1] << 8) | frame[2];
    }
    // For L = 5 the loop covers bytes 1 to 3; a shorter span ends it at its last byte.
    const int last = std::min(length - 2, static_cast<int>(frame.size()) - 1);
    std::uint8_t c = 0xF1;
    for (int i = 1; i <= last; ++i) {
        c ^= frame[static_cast<std::size_t>(i)];
        const bool top = (c & 0x80) != 0;
        c = static_cast<std::uint8_t>(c << 1);
        if (top) {
            c ^= 0xD4;
        }
    }
    return c & 0x3F;
}

void BuildFrame(std::span<std::uint8_t> frame, std::uint8_t address, std::uint8_t command, int L) {
    frame[0] = static_cast<std::uint8_t>(kRequestStart + address);
    frame[1] = static_cast<std::uint8_t>(L >> 8);
    frame[2] = static_cast<std::uint8_t>(L & 0xFF);
    frame[3] = command;
    // Must come after the length bytes are written, because the checksum reads them.
    frame[static_cast<std::size_t>(L - 1)] = GetFrameCheckSum(frame);
}

} // namespace flow

/*
 * Models the serial wire to the host as a queue of bytes stamped with their arrival times. Send
 * places a frame behind any earlier one by way of free_, stamps each byte from ByteTime when the
 * line is paced, and records the frame's start for ActiveSince. Available, Read, Purge and
 * NextByteTime see only bytes stamped at or before the time given, and CutAfter drops those that
 * have not arrived yet. Frames never start before free_, so stamps do not decrease along the
 * queue, which the binary search in Available relies on.
 */
#include "flowsim/line.h"

#include <algorithm>

namespace flowsim {

namespace {
// 10 bits of 1/115200 s each: 10 000 000 / 115 200 = 3125 / 36 us per byte.
constexpr Micros kByteNumerator = 3125;
constexpr Micros kByteDenominator = 36;
// A host that never reads loses the oldest bytes rather than the model growing without end.
constexpr std::size_t kHostBufferLimit = 1 << 20;
} // namespace

Micros Line::ByteTime(std::size_t index) {
    const Micros n = static_cast<Micros>(index) + 1;
    // Rounds up, so byte 0 completes at ceil(3125/36) = 87 us and byte 1 at ceil(6250/36) = 174
    // us.
    return (n * kByteNumerator + kByteDenominator - 1) / kByteDenominator;
}

Micros Line::Send(std::span<const std::uint8_t> bytes, Micros at) {
    const Micros start = StartTime(at);
    last_start_ = start;
    Micros end = start;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Unpaced, every byte carries the start stamp. An empty frame leaves end at start and
        // still moves free_ to it.
        end = paced_ ? start + ByteTime(i) : start;
        bytes_.push_back({end, bytes[i]});
    }
    free_ = end;
    // Trimming from the front drops the oldest bytes, including ones whose time has not yet come.
    while (bytes_.size() > kHostBufferLimit) {
        bytes_.pop_front();
    }
    return end;
}

std::size_t Line::Available(Micros now) const {
    // Stamps never decrease along the queue.
    const auto end = std::upper_bound(bytes_.begin(), bytes_.end(), now,
                                      [](Micros t, const Stamped& s) { return t < s.at; });
    return static_cast<std::size_t>(end - bytes_.begin());
}

std::size_t Line::Read(std::span<std::uint8_t> out, Micros now) {
    std::size_t n = 0;
    while (n < out.size() && !bytes_.empty() && bytes_.front().at <= now) {
        out[n++] = bytes_.front().byte;
        bytes_.pop_front();
    }
    return n;
}

void Line::Purge(Micros now) {
    while (!bytes_.empty() && bytes_.front().at <= now) {
        bytes_.pop_front();
    }
}

void Line::CutAfter(Micros now) {
    while (!bytes_.empty() && bytes_.back().at > now) {
        bytes_.pop_back();
    }
    // Pulling free_ back to now lets the next frame start at once instead of queueing behind bytes
    // that were cut.
    if (free_ > now) {
        free_ = now;
    }
}

std::optional<Micros> Line::NextByteTime() const {
    if (bytes_.empty()) {
        return std::nullopt;
    }
    return bytes_.front().at;
}

} // namespace flowsim

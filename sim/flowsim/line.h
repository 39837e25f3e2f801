#pragma once

#include "flowsim/micros.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>

namespace flowsim {

// The wire from the sensors to the host, with the host's receive buffer at its end. Bytes are
// stamped with the time they are complete at the host. Paced, a byte takes 10 bit times at
// 115200 baud (about 86.8 us) and frames queue behind each other; unpaced, a frame is there at
// once. Frames never overtake each other.
class Line {
public:
    explicit Line(bool paced) : paced_(paced) {}

    // Completion time of byte `index` of a frame that starts at 0 on a paced line.
    static Micros ByteTime(std::size_t index);

    // Sends `bytes` from `at` (or when the line is free); returns when the last byte is complete.
    Micros Send(std::span<const std::uint8_t> bytes, Micros at);
    // When a frame offered at `at` would start leaving.
    Micros StartTime(Micros at) const { return at > free_ ? at : free_; }
    // Whether any frame started at or after `since` (listen-before-talk on broadcasts).
    bool ActiveSince(Micros since) const {
        return last_start_.has_value() && *last_start_ >= since;
    }

    std::size_t Available(Micros now) const;
    std::size_t Read(std::span<std::uint8_t> out, Micros now);
    // The host drops what has arrived; bytes still on their way keep coming.
    void Purge(Micros now);
    // Bytes not yet complete at `now` never arrive (the senders lost power).
    void CutAfter(Micros now);
    std::optional<Micros> NextByteTime() const;
    bool Paced() const { return paced_; }

private:
    struct Stamped {
        Micros at;
        std::uint8_t byte;
    };

    bool paced_;
    Micros free_ = 0;
    std::optional<Micros> last_start_;
    std::deque<Stamped> bytes_;
};

} // namespace flowsim

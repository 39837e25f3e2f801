#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace flow {

class Waiter;

// A record of every byte exchanged with the sensor, for finding out what goes wrong on a line:
// one line per transfer with the milliseconds since the trace began, on the link's clock, which
// never goes back; the direction, TX to the sensor and RX from it; and the bytes in hex:
//
//        0 TX 01 00 05 0E 32
//       14 RX 01 00 2D 0E ...
class WireTrace {
public:
    enum class Direction { ToSensor, FromSensor };
    // Takes each line, newline included.
    using Sink = std::function<void(std::string_view line)>;

    explicit WireTrace(const Waiter& clock) : clock_(clock) {}

    // Sends every following transfer to `sink`, timed from now; an empty sink ends the trace.
    void Start(Sink sink);
    bool on() const { return static_cast<bool>(sink_); }
    void Record(Direction direction, std::span<const std::uint8_t> bytes);

private:
    const Waiter& clock_;
    Sink sink_;
    std::int64_t startMs_ = 0;
};

} // namespace flow

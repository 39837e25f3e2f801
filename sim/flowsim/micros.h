#pragma once

#include <cstdint>

namespace flowsim {

// Virtual time of the model in microseconds, driven by whoever owns the bus.
using Micros = std::int64_t;

// One tick of the sensor's timer: 16 us, 62 500 per second.
inline constexpr Micros kTickMicros = 16;

} // namespace flowsim

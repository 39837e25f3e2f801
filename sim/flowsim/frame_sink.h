#pragma once

#include "flowsim/micros.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace flowsim {

// Where a sensor's frames go: the bus in front of the wire.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    // Sends `frame` at `at`. With `quiet_since`, the sender listens first and stays silent if
    // another frame went out since then (how sensors share answers to broadcasts). Returns
    // whether the frame went out.
    virtual bool Transmit(std::vector<std::uint8_t> frame, Micros at,
                          std::optional<Micros> quiet_since) = 0;
};

} // namespace flowsim

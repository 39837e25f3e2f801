#pragma once

#include "flowsim/micros.h"
#include "flowsim/sensor_config.h"

#include <array>
#include <cstdint>

namespace flowsim {

// One measuring cycle of both channels, before the firmware's zero correction.
struct Sample {
    double flow1 = 0.0; // ul/s
    double flow2 = 0.0;
    double temperature = 0.0; // degrees Celsius
    // Transit times against and with the flow, in counts of the 1.905 ps time unit.
    std::int32_t time_b = 0;
    std::int32_t time_f = 0;
    std::int32_t fdev = 0;
    std::array<std::int32_t, 3> hits_b{};
    std::array<std::int32_t, 3> hits_f{};
    std::uint16_t gain = 0;
};

// The water in the measuring tube. Everything is a pure function of the cycle number and the
// seed, so samples do not depend on when or how often the firmware looks.
class FlowModel {
public:
    static constexpr Micros kCycle = 10'000;
    static constexpr double kTimeUnit = 1.905e-12; // seconds per time count

    FlowModel(const FlowProfile& profile, std::uint64_t seed) : profile_(profile), seed_(seed) {}

    void SetProfile(const FlowProfile& profile) { profile_ = profile; }

    static std::int64_t CycleOf(Micros t) { return t / kCycle; }
    Sample At(std::int64_t cycle) const;
    // Transit time in seconds over the acoustic path for a flow (ul/s) and temperature.
    static double TransitTime(double flow, double temperature, bool with_flow);

private:
    double Noise(std::int64_t cycle, std::uint64_t stream) const;

    FlowProfile profile_;
    std::uint64_t seed_;
};

} // namespace flowsim

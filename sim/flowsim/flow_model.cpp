/*
 * Produces one synthetic measuring cycle of a two-channel ultrasonic flow sensor from a cycle
 * number, a flow profile and a seed. At turns the cycle number into seconds and evaluates a
 * sine-shaped flow and temperature from the profile. It adds seeded noise to each quantity and
 * converts channel 1's flow into upstream and downstream transit times in time-unit counts. Noise
 * derives each value only from the seed, a stream number and the cycle, so asking twice for the
 * same cycle gives the same sample, and SetProfile can change the profile between calls.
 */
#include "flowsim/flow_model.h"

#include "flowsim/bytes.h"
#include "flowsim/random.h"

#include <cmath>
#include <numbers>

namespace flowsim {

namespace {
constexpr double kPathLength = 0.06;                           // m
constexpr double kTubeArea = std::numbers::pi * 0.002 * 0.002; // m^2, 4 mm bore
constexpr double kBurstPeriod = 0.5e-6;                        // s, 2 MHz burst
// Channel 2 reads this fraction of the flow, so the two channels differ slightly even without
// noise.
constexpr double kChannel2Ratio = 0.995;

double SpeedOfSound(double temperature) {
    // Water, good to a few m/s between 0 and 60 degrees.
    return 1402.4 + 5.04 * temperature - 0.058 * temperature * temperature;
}

// At 20 degrees the speed of sound is 1480 m/s, and the 0.06 m path takes about 40.54 us, which is
// about 21.28 million counts.
std::int32_t Counts(double seconds) {
    return RoundToInt32(seconds / FlowModel::kTimeUnit);
}

} // namespace

// Streams 1 to 4 keep the two channel noises, the temperature noise and the fdev noise apart for
// the same cycle.
double FlowModel::Noise(std::int64_t cycle, std::uint64_t stream) const {
    // Sum of four uniforms: close enough to a unit normal and cheap.
    std::uint64_t key = seed_ * 0x2545F4914F6CDD1DULL + stream * 0x9E3779B97F4A7C15ULL +
                        static_cast<std::uint64_t>(cycle);
    double sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        sum += UnitFromBits(SplitMix64(key));
    }
    // Four uniforms on the unit interval sum to mean 2 and variance 4/12 = 1/3, so subtracting 2
    // and scaling by sqrt(3) gives mean 0 and variance 1.
    return (sum - 2.0) * std::sqrt(3.0);
}

double FlowModel::TransitTime(double flow, double temperature, bool with_flow) {
    // Flow is in ul/s, and 1e-9 turns it into m^3/s; dividing by the bore area gives the mean
    // velocity, e.g. 1000 ul/s over 1.2566e-5 m^2 is about 0.0796 m/s.
    const double velocity = flow * 1e-9 / kTubeArea;
    const double c = SpeedOfSound(temperature);
    // Flow adds to the speed of sound downstream and subtracts upstream; a negative flow reverses
    // which of the two times is shorter.
    return kPathLength / (with_flow ? c + velocity : c - velocity);
}

Sample FlowModel::At(std::int64_t cycle) const {
    // kCycle is in microseconds, so cycle 150 at 10 000 us per cycle gives t = 1.5 s.
    const double t = static_cast<double>(cycle) * static_cast<double>(kCycle) * 1e-6;
    const FlowProfile& p = profile_;
    // A zero or negative period gives phase 0, so the flow stays at the mean with no sine.
    const double phase = p.period_s > 0.0 ? 2.0 * std::numbers::pi * t / p.period_s : 0.0;
    const double flow = p.mean + p.amplitude * std::sin(phase);

    Sample s;
    s.flow1 = flow + p.noise * Noise(cycle, 1) + p.zero_drift;
    // Channel 2 also sees only 0.8 of the zero drift, so drift shows up as a difference between
    // the channels.
    s.flow2 = flow * kChannel2Ratio + p.noise * Noise(cycle, 2) + 0.8 * p.zero_drift;
    const double temp_phase =
        p.temperature_period_s > 0.0 ? 2.0 * std::numbers::pi * t / p.temperature_period_s : 0.0;
    s.temperature =
        p.temperature + p.temperature_swing * std::sin(temp_phase) + 0.02 * Noise(cycle, 3);

    // Both transit times use channel 1's noisy flow, so time_b and time_f carry the same noise as
    // flow1.
    const double back = TransitTime(s.flow1, s.temperature, false);
    const double forward = TransitTime(s.flow1, s.temperature, true);
    s.time_b = Counts(back);
    s.time_f = Counts(forward);
    s.fdev = RoundToInt32(25.0 + 4.0 * std::fabs(Noise(cycle, 4)));
    // Hit k arrives k burst periods after the first, e.g. hit 2 is 1 us later, about 524 934
    // counts.
    for (std::size_t k = 0; k < s.hits_b.size(); ++k) {
        const double offset = kBurstPeriod * static_cast<double>(k);
        s.hits_b[k] = Counts(back + offset);
        s.hits_f[k] = Counts(forward + offset);
    }
    // Gain rises by 3 per degree from 820 at 20 degrees, e.g. 835 at 25 degrees.
    s.gain = static_cast<std::uint16_t>(RoundToInt32(820.0 + 3.0 * (s.temperature - 20.0)));
    return s;
}

} // namespace flowsim

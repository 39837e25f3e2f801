#pragma once

#include "core/texts.h"
#include "measurement/meas_record.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace flow {

// The latest measured values the calibration test works with.
struct TestValues {
    std::int32_t flow = 0;   // µl/s
    std::int32_t volume = 0; // µl
    std::uint32_t time = 0;  // sensor ticks of 16 µs
};

// The test's values of a stored record: its flow, volume counter and sensor clock.
inline TestValues TestValuesOf(const MeasRecord& record) {
    return {record.flow, record.vol, static_cast<std::uint32_t>(record.mtime)};
}

inline constexpr int kTestGridRows = 7;
inline constexpr std::size_t kFlowRow = 6;              // "--> Flow [ml/s]", the last row
inline constexpr std::int32_t kThresholdLimit = 200000; // µl/s, ±200 ml/s
inline constexpr double kTicksPerSecond = 62500.0;

// The three live fields: flow [ml/s], volume [ml], time [s].
std::array<std::string, 3> TestLiveFields(const TestValues& values);

// A timed volume measurement against a reference: START and STOP by hand or when the flow
// crosses a threshold, stopping below 90 % of it.
class CalibrationTest {
public:
    void ALTestStartExecute(const TestValues& values);
    void ALTestStopExecute(const TestValues& values);
    // After every new measured value: the automatic start and stop.
    void NewMeasValue(const TestValues& values);

    bool StartEnabled() const { return !running_; }
    bool StopEnabled() const { return running_; }

    // CBTestStartautom.
    bool automatic = false;
    std::int32_t Threshold() const { return threshold_; }
    // µl/s, within the entry limits.
    void SetThreshold(std::int32_t microlitresPerSecond);
    // ETestThreshold: ml/s with three decimals.
    void SetThresholdMlps(double millilitresPerSecond);

    std::int32_t VolumeDifference() const { return volumeDiff_; }
    std::uint32_t TimeDifference() const { return timeDiff_; }

    // StGTest: column 0 the row names, column 1 the values (empty until measured).
    std::array<std::array<std::string, 2>, kTestGridRows> Grid(const Texts& texts) const;
    // ALTestSaveExecute: one line per row, name TAB value CR LF.
    std::string SaveText(const Texts& texts) const;
    // The grid's values as numbers in its units, each empty until measured; the flow also
    // when start and stop fell in the same tick.
    const std::array<std::optional<double>, kTestGridRows>& Values() const { return values_; }

private:
    bool running_ = false;
    std::int32_t threshold_ = 0;
    TestValues start_;
    TestValues stop_;
    std::int32_t volumeDiff_ = 0;
    std::uint32_t timeDiff_ = 0;
    std::array<std::optional<double>, kTestGridRows> values_{};
};

} // namespace flow

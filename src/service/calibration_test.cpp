/*
 * Runs a timed volume measurement. Start and stop snapshot the flow, volume and tick counters,
 * either by hand or automatically through NewMeasValue. On stop, the volume, time and mean flow
 * are derived into seven optional values, which Grid and SaveText format with three decimals.
 */
#include "service/calibration_test.h"

#include "core/format.h"

#include "core/service_text_ids.h"

#include <algorithm>
#include <cmath>

namespace flow {

namespace {

std::string Three(double value) {
    return Format("%3.3f", value);
}

} // namespace

std::array<std::string, 3> TestLiveFields(const TestValues& values) {
    return {Three(values.flow / 1000.0), Three(values.volume / 1000.0),
            Three(values.time / kTicksPerSecond)};
}

void CalibrationTest::SetThreshold(std::int32_t microlitresPerSecond) {
    threshold_ = std::clamp(microlitresPerSecond, -kThresholdLimit, kThresholdLimit);
}

// Converts ml/s to µl/s and clamps to ±200000 before the cast, so the int32 cannot overflow; for
// example, 250 ml/s becomes 200000. The result is then rounded with RoundHalfEven, and a NaN input
// keeps the old threshold.
void CalibrationTest::SetThresholdMlps(double millilitresPerSecond) {
    if (std::isnan(millilitresPerSecond)) {
        return;
    }
    const double clamped = std::clamp(millilitresPerSecond * 1000.0, -double{kThresholdLimit},
                                      double{kThresholdLimit});
    SetThreshold(static_cast<std::int32_t>(RoundHalfEven(clamped)));
}

void CalibrationTest::ALTestStartExecute(const TestValues& values) {
    running_ = true;
    start_ = values;
    // A new start clears every value of the previous run, including its stop and flow rows.
    values_.fill(std::nullopt);
    values_[0] = start_.volume / 1000.0;
    values_[1] = start_.time / kTicksPerSecond;
}

void CalibrationTest::ALTestStopExecute(const TestValues& values) {
    running_ = false;
    stop_ = values;
    // Both counters may wrap between start and stop; the modular difference is what elapsed.
    volumeDiff_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(stop_.volume) -
                                            static_cast<std::uint32_t>(start_.volume));
    timeDiff_ = stop_.time - start_.time;
    values_[2] = stop_.volume / 1000.0;
    values_[3] = stop_.time / kTicksPerSecond;
    const double volumeMl = volumeDiff_ / 1000.0;
    const double seconds = timeDiff_ / kTicksPerSecond;
    values_[4] = volumeMl;
    values_[5] = seconds;
    // Mean flow in ml/s: for example, 50000 µl over 625000 ticks is 50 ml in 10 s, which gives
    // 5.000.
    values_[6] = timeDiff_ == 0 ? std::nullopt : std::optional(volumeMl / seconds);
}

void CalibrationTest::NewMeasValue(const TestValues& values) {
    // A threshold of 0 turns the automatic start and stop off.
    if (!automatic || threshold_ == 0) {
        return;
    }
    const std::int32_t T = threshold_;
    const std::int32_t F = values.flow;
    if (StartEnabled() && ((T > 0 && F > T) || (T < 0 && F < T))) {
        ALTestStartExecute(values);
    }
    // Integer division truncates toward zero. So with T = 5000 the test starts above 5000 and
    // stops below 4500, and with T = -5000 it stops above -4500. A sample that starts the test
    // cannot also stop it, because it lies beyond T and therefore beyond 90 % of T.
    const std::int32_t stopLevel = T * 9 / 10;
    if (StopEnabled() && ((T > 0 && F < stopLevel) || (T < 0 && F > stopLevel))) {
        ALTestStopExecute(values);
    }
}

std::array<std::array<std::string, 2>, kTestGridRows>
CalibrationTest::Grid(const Texts& texts) const {
    std::array<std::array<std::string, 2>, kTestGridRows> grid;
    for (int row = 0; row < kTestGridRows; ++row) {
        const auto r = static_cast<std::size_t>(row);
        // The rows' names follow each other in the table, from "START: Volume [ml]" on.
        std::string value = values_[r] ? Three(*values_[r]) : std::string();
        // A stop in the same tick as the start measured no time to divide by.
        if (r == kFlowRow && !values_[r] && values_[r - 1]) {
            value = "----";
        }
        grid[r] = {texts.LangTestText(ServiceTextId::StartVolume + row), std::move(value)};
    }
    return grid;
}

std::string CalibrationTest::SaveText(const Texts& texts) const {
    std::string text;
    for (const auto& row : Grid(texts)) {
        text += row[0] + '\t' + row[1] + "\r\n";
    }
    return text;
}

} // namespace flow

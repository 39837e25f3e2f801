/*
 * Turns store records, full scales and the pointer position into the diagram's logical pixel rows,
 * axis labels, grid line positions and mouse readout, and parses the full scales a user types.
 * Flow and deviation share one vertical mapping: kUnitPixels (128) pixels per full scale, counted
 * upwards from kZeroY, so one fraction drives the rows, the labels and the readout. The caller
 * passes the window start from WindowStart to VerticalLines and MouseText, so lines and readout
 * line up with the drawn records.
 */
#include "measurement/diagram.h"

#include "core/format.h"
#include "core/main_text_ids.h"
#include "core/numbers.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace flow::Diagram {

namespace {
constexpr double kMinFlowScale = 10;
constexpr double kMaxFlowScale = 1e9;
constexpr int kMinDeviationScale = 100;
constexpr int kMaxDeviationScale = 1000000000;
constexpr int kLabelOffset = 5;
constexpr int kDeviationLabels = 5;
// The mouse readout assumes 50 records per second.
constexpr double kRecordsPerSecond = 50;

// Pixel offset at 128 pixels per full scale, rounded half to even, then clamped to [low, high];
// e.g. 5000 at full scale 10000 gives 64, while 20000 gives 256 and is clamped to 130 for flow.
int Scaled(double value, double fullScale, int low, int high) {
    const double pixels = RoundHalfEven(value * kUnitPixels / fullScale);
    return static_cast<int>(
        std::clamp(pixels, static_cast<double>(low), static_cast<double>(high)));
}

} // namespace

// Until the write index reaches 640 the window starts at slot 0; after that it trails by 640, e.g.
// index 700 gives start 60.
int WindowStart(int writeIndex) {
    return writeIndex >= kRecords ? writeIndex - kRecords : 0;
}

// Flow may fall below the zero line, so the offset is clamped to ±130, just beyond the ±128 of
// full scale; rows grow downwards, hence the subtraction from kZeroY.
int FlowY(double flow, double flowFullScale) {
    return kZeroY - Scaled(flow, flowFullScale, -kLimitPixels, kLimitPixels);
}

// Deviation is drawn only above the zero line: negative values clamp to 0 and sit on it.
int DeviationY(double deviation, double deviationFullScale) {
    return kZeroY - Scaled(deviation, deviationFullScale, 0, kLimitPixels);
}

// The first matching case wins: a slot never written is grey; a device error or state bit 7 gives
// blue, even when flow errors are also set; then state bits 4 to 6 or either flow error give red.
StripColour StatusColour(const MeasRecord& record) {
    if (record.valid == 0) {
        return StripColour::Grey;
    }
    if (record.gerror != 0 || (record.state & 0x80) != 0) {
        return StripColour::Blue;
    }
    if ((record.state & 0x70) != 0 || record.ferror != 0 || record.ferror2 != 0) {
        return StripColour::Red;
    }
    return StripColour::Green;
}

std::vector<AxisLabel> FlowAxisLabels(double flowFullScale, const FlowUnit& unit) {
    std::vector<AxisLabel> labels;
    for (int k = 0; k < kGridLines; ++k) {
        // k runs 0..8, so the factor falls by quarters from 1 to -1: at full scale 10000 and
        // factor 1 the labels read 10000, 7500 … 0 … -10000, each 5 pixels above its grid line, 32
        // pixels apart.
        const double value = flowFullScale * unit.flowFactor * (1.0 - k / 4.0);
        labels.push_back({kGridTop - kLabelOffset + kGridStep * k, Format("%1.3g", value)});
    }
    return labels;
}

std::vector<AxisLabel> DeviationAxisLabels(double deviationFullScale) {
    std::vector<AxisLabel> labels;
    for (int k = 0; k < kDeviationLabels; ++k) {
        // k runs 0..4 only, from full scale down to 0 at kZeroY (65 + 4 × 32 = 193), where the
        // deviation axis ends.
        const double value = deviationFullScale * (1.0 - k / 4.0);
        labels.push_back({kGridTop - kLabelOffset + kGridStep * k, Format("%1.3g", value)});
    }
    return labels;
}

std::vector<VerticalLine> VerticalLines(int windowStart) {
    std::vector<VerticalLine> lines;
    // Rounds the window start up to a multiple of 50, e.g. start 60 gives the first line at slot
    // 100, x = 50 + 40 = 90; lines up to the window's far end are included.
    const int first = (windowStart + kVerticalEvery - 1) / kVerticalEvery * kVerticalEvery;
    for (int m = first; m - windowStart <= kRecords; m += kVerticalEvery) {
        lines.push_back({kLeft + m - windowStart, m, m == 0});
    }
    return lines;
}

std::string MouseText(int x, int y, int windowStart, double flowFullScale,
                      double deviationFullScale, const FlowUnit& unit, const Texts& texts) {
    // The offset is never negative, and time assumes a fixed 50 records per second: x 150 with
    // window start 60 gives offset 160, "T = 3.20 s".
    const int offset = std::max(0, x + windowStart - kLeft);
    const double fraction = static_cast<double>(kZeroY - y) / kUnitPixels;
    std::string text = Format("T = %3.2f s", offset / kRecordsPerSecond);
    // The flow part appears only between the first and ninth grid line (rows 65 to 321); the
    // deviation part only from row 65 down to the zero line.
    if (y >= kGridTop && y <= kGridTop + kGridStep * (kGridLines - 1)) {
        text += " / " + texts.LangText(MainTextId::Flow) +
                Format(" = %1.3g ", fraction * flowFullScale * unit.flowFactor) +
                std::string(unit.flowText);
    }
    if (y >= kGridTop && y <= kZeroY) {
        text += " | " + texts.LangText(MainTextId::StDevPs) +
                Format(" = %1.3g", fraction * deviationFullScale);
    }
    return text;
}

std::optional<double> ParseFlowScale(std::string_view text, const FlowUnit& unit) {
    const auto value = ParseReal(text, kTypedReal);
    if (!value) {
        return std::nullopt;
    }
    // The clamp works in the display unit, so the 10 and 1e9 µl/s bounds are converted first; the
    // result goes back to µl/s, rounded half to even.
    const double shown =
        std::clamp(*value, kMinFlowScale * unit.flowFactor, kMaxFlowScale * unit.flowFactor);
    return RoundHalfEven(shown / unit.flowFactor);
}

std::optional<int> ParseDeviationScale(std::string_view text) {
    const auto value = ParseReal(text, kTypedReal);
    // Fractional entries are refused rather than rounded; whole numbers are clamped into 100 ..
    // 1e9.
    if (!value || *value != std::floor(*value)) {
        return std::nullopt;
    }
    return static_cast<int>(std::clamp(*value, static_cast<double>(kMinDeviationScale),
                                       static_cast<double>(kMaxDeviationScale)));
}

} // namespace flow::Diagram

#pragma once

#include "core/flow_units.h"
#include "core/texts.h"
#include "measurement/meas_record.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace flow {

// The monitor diagram as numbers and texts: a window of 640 records drawn in a 740 x 360 box,
// flow around a zero line, the transit-time deviation above it and a status strip on top. The
// front end paints what this computes; these pixels are its logical coordinates, which it scales
// to the size it shows the diagram at.
namespace Diagram {

inline constexpr int kWidth = 740;
inline constexpr int kHeight = 360;
inline constexpr int kRecords = 640;
inline constexpr int kLeft = 50;
inline constexpr int kZeroY = 193;
inline constexpr int kUnitPixels = 128;
inline constexpr int kLimitPixels = 130;
inline constexpr int kGridTop = 65;
inline constexpr int kGridStep = 32;
inline constexpr int kGridLines = 9;
inline constexpr int kGridLeft = 48;
inline constexpr int kGridRight = 690;
inline constexpr int kVerticalEvery = 50;
inline constexpr int kVerticalBottom = 326;
inline constexpr int kVerticalTop = 60;
inline constexpr int kTimeLabelY = 330;
inline constexpr int kStripTop = 20;
inline constexpr int kStripBottom = 40;

inline constexpr double kDefaultFlowScale = 10000;
inline constexpr int kDefaultDeviationScale = 1000;

enum class StripColour { Grey, Blue, Red, Green };

// First slot of the window that ends at the write index.
int WindowStart(int writeIndex);
// Pixel row of a flow value (µl/s) and of a deviation (ps) for the full scales.
int FlowY(double flow, double flowFullScale);
int DeviationY(double deviation, double deviationFullScale);
// Colour of the status strip for a store slot.
StripColour StatusColour(const MeasRecord& record);

struct AxisLabel {
    int y;
    std::string text;
};
// Flow labels from + full scale to - full scale in the display unit, nine of them.
std::vector<AxisLabel> FlowAxisLabels(double flowFullScale, const FlowUnit& unit);
// Deviation labels from full scale to 0, five of them.
std::vector<AxisLabel> DeviationAxisLabels(double deviationFullScale);

struct VerticalLine {
    int x;
    int slot; // the store slot the line stands at
    bool red; // the line of slot 0
};
std::vector<VerticalLine> VerticalLines(int windowStart);

// What the label under the mouse shows for the pointer at (x, y).
std::string MouseText(int x, int y, int windowStart, double flowFullScale,
                      double deviationFullScale, const FlowUnit& unit, const Texts& texts);

// An entered flow full scale in the display unit: clamped to 10 .. 1e9 µl/s and stored in µl/s;
// nothing when the text is not a number.
std::optional<double> ParseFlowScale(std::string_view text, const FlowUnit& unit);
// An entered deviation full scale: a whole number clamped to 100 .. 1e9; nothing when the text
// is not a number.
std::optional<int> ParseDeviationScale(std::string_view text);

} // namespace Diagram

} // namespace flow

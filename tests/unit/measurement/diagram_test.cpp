/*
 * Tests the static helpers that turn stored measurements into a chart. They cover which slot
 * window is shown for a write index, the x of vertical grid lines, the y of the flow and deviation
 * curves, axis labels, status strip colours, parsing of scale entries and the mouse readout. Each
 * case gives its inputs and the exact pixels or text expected.
 */
#include "measurement/diagram.h"

#include <gtest/gtest.h>

namespace flow {
namespace {

// The window start stays 0 up to index 640, and 1000 gives 360, which is 640 slots back. Later
// lines are placed from the window start: the line at slot 400 with start 360 sits at x = 50 + 400
// - 360 = 90.
TEST(Diagram, WindowFollowsTheWriteIndex) {
    EXPECT_EQ(Diagram::WindowStart(100), 0);
    EXPECT_EQ(Diagram::WindowStart(640), 0);
    EXPECT_EQ(Diagram::WindowStart(1000), 360);

    const auto first = Diagram::VerticalLines(0);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front().x, 50);
    EXPECT_TRUE(first.front().red);
    EXPECT_EQ(first.back().x, 50 + 600);

    const auto later = Diagram::VerticalLines(360);
    EXPECT_EQ(later.front().slot, 400);
    EXPECT_EQ(later.front().x, 90);
    EXPECT_FALSE(later.front().red);
    EXPECT_EQ(later.back().slot, 1000);
}

// With scale 10000 the zero line is y 193 and full scale is 193 - 128 = 65. Twice full scale is
// clamped to 63 and its negative to 323. Deviation uses the same 128 pixels per scale: 500 of 1000
// gives 193 - 64 = 129.
TEST(Diagram, CurvesAreScaledAndLimited) {
    EXPECT_EQ(Diagram::FlowY(10000, 10000), 65);
    EXPECT_EQ(Diagram::FlowY(20000, 10000), 63);
    EXPECT_EQ(Diagram::FlowY(-20000, 10000), 323);
    EXPECT_EQ(Diagram::FlowY(0, 10000), 193);
    EXPECT_EQ(Diagram::DeviationY(-5, 1000), 193) << "deviation never goes below the zero line";
    EXPECT_EQ(Diagram::DeviationY(500, 1000), 129);
}

TEST(Diagram, FlowAxisInLitresPerMinute) {
    const auto labels = Diagram::FlowAxisLabels(10000, FlowUnitByTag(4));
    ASSERT_EQ(labels.size(), 9u);
    const char* expected[] = {"0.6", "0.45", "0.3", "0.15", "0", "-0.15", "-0.3", "-0.45", "-0.6"};
    for (std::size_t k = 0; k < labels.size(); ++k) {
        EXPECT_EQ(labels[k].text, expected[k]);
        EXPECT_EQ(labels[k].y, 60 + 32 * static_cast<int>(k));
    }
    EXPECT_EQ(Diagram::DeviationAxisLabels(1000).front().text, "1e+03");
}

// Later flags override earlier ones: state 0x80 turns red into blue, and on a fresh valid record
// state 0x20 gives red until gerror 2 turns it blue.
TEST(Diagram, StatusStripColours) {
    MeasRecord record;
    EXPECT_EQ(Diagram::StatusColour(record), Diagram::StripColour::Grey);
    record.valid = 1;
    EXPECT_EQ(Diagram::StatusColour(record), Diagram::StripColour::Green);
    record.ferror2 = 1;
    EXPECT_EQ(Diagram::StatusColour(record), Diagram::StripColour::Red);
    record.state = 0x80;
    EXPECT_EQ(Diagram::StatusColour(record), Diagram::StripColour::Blue);
    record = MeasRecord{};
    record.valid = 1;
    record.state = 0x20;
    EXPECT_EQ(Diagram::StatusColour(record), Diagram::StripColour::Red);
    record.gerror = 2;
    EXPECT_EQ(Diagram::StatusColour(record), Diagram::StripColour::Blue);
}

// Deviation scales below 100 are raised to 100. The comma in "0,001" is read as a decimal mark,
// giving 1 thousandth, which is raised to 10.
TEST(Diagram, ScaleEntries) {
    EXPECT_FALSE(Diagram::ParseDeviationScale("abc"));
    EXPECT_EQ(Diagram::ParseDeviationScale("50"), 100);
    EXPECT_EQ(Diagram::ParseDeviationScale("5000"), 5000);
    EXPECT_FALSE(Diagram::ParseFlowScale("x", FlowUnitByTag(1)));
    EXPECT_EQ(Diagram::ParseFlowScale("20", FlowUnitByTag(1)), 20000); // 20 ml/s
    EXPECT_EQ(Diagram::ParseFlowScale("0,001", FlowUnitByTag(1)), 10); // clamped up
    EXPECT_EQ(Diagram::ParseFlowScale("1e12", FlowUnitByTag(0)), 1e9); // clamped down
}

// y 129 lies 64 pixels above the zero line, half of the flow scale 10000, so it reads 5 ml/s, and
// half of the deviation scale 1000, so it reads 500. At y 5, above the curves, only the time is
// shown.
TEST(Diagram, MouseReadout) {
    Texts texts(Language::English);
    const std::string text = Diagram::MouseText(100, 129, 0, 10000, 1000, FlowUnitByTag(1), texts);
    EXPECT_EQ(text, "T = 1.00 s / " + texts.LangText(104) + " = 5  ml/s | " + texts.LangText(105) +
                        " = 500");
    EXPECT_EQ(Diagram::MouseText(10, 5, 0, 10000, 1000, FlowUnitByTag(1), texts), "T = 0.00 s");
}

} // namespace
} // namespace flow

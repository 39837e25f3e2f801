/*
 * Draws a DiagramWidget straight from a MeasStore filled by hand, with no main form, and reads
 * single pixels of the rendered image to check its geometry. The flow scale has its zero line at y
 * = 193 and 128 pixels per 10000 ul/s, and the window of 640 columns ends at the write index.
 * Further tests cover the grid lines, each record's status strip, and where titles and time labels
 * fall. DrawBitmapSchedule picks the curves before DrawDiagram renders them, and InkOf locates
 * text by colour where single pixels cannot.
 */
#include "gui_fixture.h"
#include "measurement/serial_vars.h"
#include "ui/diagram_widget.h"

#include <QColor>

namespace flow::ui {
namespace {

// The colours the widget draws: flow 1, the red line at slot zero, the grey grid and empty strip,
// the yellow deviation and titles, and the dark green of a good record.
const QColor kFlow1(0x00, 0xFF, 0x00);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kGrey(128, 128, 128);
const QColor kYellow(0xFF, 0xFF, 0x00);
const QColor kGreen(0x00, 0x80, 0x00);

class DiagramWidgetTest : public GuiTest {
protected:
    QColor At(int x, int y) const { return diagram_.image().pixelColor(x, y); }
    // The box around the pixels of a box that show the colour, also where the edges of a glyph
    // blend it into the black background (the same channels lit); empty when none does.
    QRect InkOf(const QColor& colour, const QRect& box) const {
        const auto lit = [](int channel) { return channel != 0; };
        QRect ink;
        // Clipping the box to the image keeps At inside the picture when a box reaches past its
        // edge.
        const QRect area = box & diagram_.image().rect();
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = At(x, y);
                // Pixels match by which channels are lit, not by value, and each match is united
                // into ink, so the result is the bounding box of every matching pixel.
                if (lit(c.red()) == lit(colour.red()) && lit(c.green()) == lit(colour.green()) &&
                    lit(c.blue()) == lit(colour.blue())) {
                    ink |= QRect(x, y, 1, 1);
                }
            }
        }
        return ink;
    }

    // The store and the widget are built from the members above them in declaration order, so the
    // order of these fields matters.
    Texts texts_{Language::English};
    Reporter reporter_{texts_};
    Settings settings_;
    SerialVarSlots slots_;
    MeasStore store_{texts_, reporter_, settings_, slots_};
    DiagramWidget diagram_{store_, texts_};
};

TEST_F(DiagramWidgetTest, FlowIsDrawnAgainstTheDefaultScaleAndClampedAtTheEdge) {
    // (flow in ul/s, y of the curve) with the default full scale of 10000 ul/s.
    const std::pair<int, int> cases[] = {
        {10000, 65}, {20000, 63}, {-10000, 321}, {-20000, 323}, {5000, 129}, {0, 193},
    };
    // Case i goes to slot 10*i and so to column 50 + 10*i. For example, 5000 ul/s is half of the
    // 128 pixels above the zero line, giving y = 193 - 64 = 129, while 20000 stops at 63, two
    // pixels past full scale.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        store_.record(static_cast<int>(10 * i)).flow = cases[i].first;
    }
    diagram_.DrawDiagram(100);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(At(50 + static_cast<int>(10 * i), cases[i].second), kFlow1)
            << cases[i].first << " ul/s";
    }
}

TEST_F(DiagramWidgetTest, EachCurveHasItsColourAndOnlyCheckedCurvesAreDrawn) {
    store_.record(20).flow = 5000;
    store_.record(20).flow2 = 8000;
    store_.record(20).fdev = 500;
    store_.record(30).fdev = 5000; // limited to 130 pixels above the zero line
    DiagramView view;
    diagram_.DrawBitmapSchedule(view);
    diagram_.DrawDiagram(100);
    EXPECT_EQ(At(70, 129), kFlow1);
    EXPECT_EQ(At(70, 91), QColor(Qt::black)) << "flow 2 is off by default";

    // With flow 1 off, column 70 shows what lay under it: flow 2 at 8000 ul/s is 102.4 of 128
    // pixels, which puts it at y = 91.
    view.flow1 = false;
    view.flow2 = true;
    view.deviation = true;
    diagram_.DrawBitmapSchedule(view);
    diagram_.DrawDiagram(100);
    EXPECT_EQ(At(70, 91), QColor(0x00, 0xFF, 0xFF)) << "flow 2";
    EXPECT_EQ(At(70, 129), QColor(0xFF, 0xFF, 0x00)) << "deviation 500 ps of 1000";
    EXPECT_EQ(At(80, 63), QColor(0xFF, 0xFF, 0x00)) << "deviation beyond the scale";
}

TEST_F(DiagramWidgetTest, ShortRunStartsTheWindowAtSlotZeroWithTheRedLine) {
    // At write index 100 the run fits in the window, so the window starts at slot 0, column 50
    // carries the red line and the columns checked below are grey grid.
    diagram_.DrawDiagram(100);
    EXPECT_EQ(At(50, 100), kRed);
    for (int x : {100, 150, 650}) {
        EXPECT_EQ(At(x, 100), kGrey) << x;
    }
}

TEST_F(DiagramWidgetTest, WriteIndexAtThousandShowsSlots360To999) {
    store_.record(359).flow = -10000;
    store_.record(360).flow = 10000;
    store_.record(999).flow = 10000;
    store_.record(1000).flow = -10000;
    // The 640 columns end at the write index, so 1000 - 640 = 360: slot 360 is column 50 and slot
    // 999 is column 689, while slots 359 and 1000 lie outside and their -10000 must not appear.
    diagram_.DrawDiagram(1000);
    EXPECT_EQ(At(50, 65), kFlow1) << "slot 360 in the first column";
    EXPECT_EQ(At(50 + 639, 65), kFlow1) << "slot 999 in the last column";
    EXPECT_NE(At(50, 321), kFlow1);
    EXPECT_NE(At(50, 100), kRed) << "record 0 is out of the window";
    EXPECT_EQ(At(50 + 40, 100), kGrey) << "record 400";
    EXPECT_EQ(At(50 + 640, 100), kGrey) << "record 1000";
}

TEST_F(DiagramWidgetTest, StatusStripColoursEachRecordByItsFirstMatchingRule) {
    struct Case {
        std::uint8_t gerror;
        std::uint8_t state;
        std::uint8_t ferror;
        std::uint8_t ferror2;
        QColor colour;
    };
    // The cases set the order of the rules: a general error or state bit 0x80 gives blue, state
    // bit 0x10 or the flow error bits shown give red, and anything else gives green. The last case
    // sets red and blue causes together and gets blue.
    const Case cases[] = {
        {0, 0x00, 0, 0, kGreen},
        {1, 0x00, 0, 0, QColor(0x00, 0x00, 0xFF)},
        {0, 0x80, 0, 0, QColor(0, 0, 255)},
        {0, 0x10, 0, 0, kRed},
        {0, 0x00, 0x01, 0, kRed},
        {0, 0x00, 0, 0x80, kRed},
        {1, 0x40, 1, 0, QColor(0, 0, 255)},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        MeasRecord& record = store_.record(static_cast<int>(i));
        record.valid = 1;
        record.gerror = cases[i].gerror;
        record.state = cases[i].state;
        record.ferror = cases[i].ferror;
        record.ferror2 = cases[i].ferror2;
    }
    diagram_.DrawDiagram(100);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Rows 20, 30 and 40 all lie inside the strip, so the colour must fill its height at each
        // record's column.
        for (int y : {20, 30, 40}) {
            EXPECT_EQ(At(50 + static_cast<int>(i), y), cases[i].colour) << "record " << i;
        }
    }
    // Slot 20 was never marked valid, so its column stays grey.
    EXPECT_EQ(At(50 + 20, 30), kGrey) << "an empty slot";
}

TEST_F(DiagramWidgetTest, TitlesStandBelowTheirTopsAndClearOfTheStatusStrip) {
    DiagramView view;
    view.deviation = true;
    diagram_.DrawBitmapSchedule(view);
    diagram_.DrawDiagram(0);
    // InkOf compares only which channels are lit, so kGreen also matches a brighter green title;
    // each title must start at or below the given y.
    const QRect flowTitle = InkOf(kGreen, {0, 0, 200, 65});
    ASSERT_FALSE(flowTitle.isEmpty());
    EXPECT_GE(flowTitle.top(), 47);
    const QRect errorTitle = InkOf(kYellow, {0, 0, 49, 45});
    ASSERT_FALSE(errorTitle.isEmpty());
    EXPECT_GE(errorTitle.top(), 20);
    const QRect deviationTitle = InkOf(kYellow, {600, 0, 140, 59});
    ASSERT_FALSE(deviationTitle.isEmpty());
    EXPECT_GE(deviationTitle.top(), 47);
    // The deviation title must end at least 5 pixels short of the image's right edge at x = 740.
    EXPECT_LE(deviationTitle.right(), 740 - 5);
    const QRect timeTitle = InkOf(kYellow, {700, 326, 40, 34});
    ASSERT_FALSE(timeTitle.isEmpty());
    EXPECT_GE(timeTitle.top(), 345);
}

TEST_F(DiagramWidgetTest, TimeLabelsFitBetweenTheirGridLinesAboveTheTimeTitle) {
    // The widest time of the day under grid lines at least 100 records apart, so that each label
    // can be measured alone; a neighbour would begin 50 pixels to the right. The window starts
    // at slot 10, so slot 650 has the last line, at x = 690, over which "T[s]" stands.
    const int labelled[] = {100, 200, 300, 400, 500, 650};
    for (int slot : labelled) {
        store_.record(slot).recordNumber = slot + 1;
        store_.record(slot).timeStamp = 0.999988; // 23:59:58
    }
    diagram_.DrawDiagram(650);
    for (int slot : labelled) {
        const int x = 50 + slot - 10;
        // The box reaches 10 pixels left of the line and 90 pixels right of it, past where the
        // next label would begin, so a label that is too wide still shows as ink beyond x + 39.
        const QRect label = InkOf(kYellow, {x - 10, 326, 90, 19});
        ASSERT_FALSE(label.isEmpty()) << x;
        EXPECT_LT(label.right(), x + 40 - 1) << "label at " << x << " leaves room before the next";
        EXPECT_LT(label.bottom(), 345) << "label at " << x << " stays above T[s]";
    }
}

} // namespace
} // namespace flow::ui

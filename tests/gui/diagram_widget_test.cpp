#include "gui_fixture.h"
#include "measurement/serial_vars.h"
#include "ui/diagram_widget.h"

#include <QColor>

namespace flow::ui {
namespace {

const QColor kFlow1(0x00, 0xFF, 0x00);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kGrey(128, 128, 128);

class DiagramWidgetTest : public GuiTest {
protected:
    QColor At(int x, int y) const { return diagram_.image().pixelColor(x, y); }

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
    diagram_.DrawDiagram(1000);
    EXPECT_EQ(At(50, 65), kFlow1) << "slot 360 in the first column";
    EXPECT_EQ(At(50 + 639, 65), kFlow1) << "slot 999 in the last column";
    EXPECT_NE(At(50, 321), kFlow1);
    EXPECT_NE(At(50, 100), kRed) << "record 0 is out of the window";
    EXPECT_EQ(At(50 + 40, 100), kGrey) << "record 400";
    EXPECT_EQ(At(50 + 640, 100), kGrey) << "record 1000";
}

} // namespace
} // namespace flow::ui

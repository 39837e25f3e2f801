/*
 * Checks the geometry helpers that place windows. FitInside places the main window's client area,
 * MovedInside pulls a window back into the free area, and BesideWindow places the message window
 * next to the main one. Each case gives a screen's free area and the expected rectangle, and the
 * loops also check that the result, with any frame, stays inside that area.
 */
#include "ui/window_place.h"

#include <gtest/gtest.h>

#include <ostream>

// Declared in Qt's namespace so Google Test finds it through argument-dependent lookup and prints
// a failing QRect as "x,y wxh".
QT_BEGIN_NAMESPACE
inline void PrintTo(const QRect& r, std::ostream* out) {
    *out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
QT_END_NAMESPACE

namespace flow::ui {
namespace {

TEST(WindowPlace, MainWindowOpensInsideTheFreeArea) {
    struct Case {
        const char* what;
        QRect available;
        QSize wanted;
        QMargins frame;
        QRect client;
    };
    // Centring rounds down: (1920 - 1015) / 2 = 452.5 gives 452. A 2,30,2,2 frame makes the outer
    // window 1019x672, centred at 450,184, so the client sits at 452,214. A wanted size larger
    // than the area shrinks to the area less the frame: 960 - 4 - 4 = 952 wide at 4,24. On the
    // 800-pixel-tall second screen, the wanted height of 900 becomes 800.
    const Case cases[] = {
        {"room to spare: centred", {0, 0, 1920, 1040}, {1015, 640}, {}, {452, 200, 1015, 640}},
        {"a panel on top", {0, 40, 1920, 1040}, {1015, 640}, {}, {452, 240, 1015, 640}},
        {"the frame counts", {0, 0, 1920, 1040}, {1015, 640}, {2, 30, 2, 2}, {452, 214, 1015, 640}},
        {"scale factor 2 on 1920x1080", {0, 0, 960, 520}, {1015, 640}, {}, {0, 0, 960, 520}},
        {"--size of the whole screen",
         {0, 0, 960, 520},
         {1920, 1080},
         {4, 24, 4, 4},
         {4, 24, 952, 492}},
        {"second screen", {1920, 0, 1280, 800}, {1015, 900}, {}, {2052, 0, 1015, 800}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitInside(c.available, c.wanted, c.frame), c.client) << c.what;
        // The client area plus its frame is the outer window that has to fit.
        QRect outer = c.client.marginsAdded(c.frame);
        EXPECT_TRUE(c.available.contains(outer)) << c.what;
    }
}

TEST(WindowPlace, AWindowSticksOutOfTheFreeAreaNoMore) {
    const QRect available(0, 0, 800, 800);
    struct Case {
        const char* what;
        QRect frame;
        QRect inside;
    };
    // A frame that reaches 804 on both axes is moved back by 4 each way, and one larger than the
    // area is cut down to the area.
    const Case cases[] = {
        {"inside stays", {10, 20, 300, 200}, {10, 20, 300, 200}},
        {"its frame below the bottom", {480, 640, 324, 164}, {476, 636, 324, 164}},
        {"left of the screen", {-50, 0, 300, 200}, {0, 0, 300, 200}},
        {"larger than the area", {0, 0, 1000, 900}, {0, 0, 800, 800}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MovedInside(available, c.frame), c.inside) << c.what;
    }
}

TEST(WindowPlace, MessageWindowOpensBesideTheMainWindow) {
    struct Case {
        const char* what;
        QRect available;
        QRect main;
        QRect frame;
    };
    const QSize wanted(520, 400);
    const QSize least(320, 160);
    // Right of a main window that ends at 1467, only 453 pixels remain, which is less than wanted
    // but at least the 320 minimum, so that width is taken at the main window's top and height. At
    // x 800 the right side has only 105 pixels, so the window goes left, to 800 - 520 = 280. With
    // no room anywhere it gets 320x160 in the lower right corner: 800 - 320 = 480 and 600 - 160 =
    // 440.
    const Case cases[] = {
        {"right of it", {0, 0, 1920, 1040}, {452, 200, 1015, 640}, {1467, 200, 453, 640}},
        {"left of it when the right has no room",
         {0, 0, 1920, 1040},
         {800, 100, 1015, 640},
         {280, 100, 520, 640}},
        {"below it", {0, 0, 1100, 1040}, {40, 0, 1015, 640}, {40, 640, 520, 400}},
        {"no room: small in the lower right corner",
         {0, 0, 800, 600},
         {0, 0, 800, 600},
         {480, 440, 320, 160}},
        {"never taller than the area", {0, 0, 1920, 500}, {0, 0, 1015, 900}, {1015, 0, 520, 500}},
    };
    for (const Case& c : cases) {
        const QRect placed = BesideWindow(c.available, c.main, wanted, least);
        EXPECT_EQ(placed, c.frame) << c.what;
        EXPECT_TRUE(c.available.contains(placed)) << c.what;
    }
}

} // namespace
} // namespace flow::ui

/*
 * Works out window rectangles on a screen's free area with Qt's geometry types. FitInside takes
 * and returns client rectangles and adds the frame around them, while MovedInside and BesideWindow
 * take and return frame rectangles. KeepInsideScreen joins MovedInside and FrameMargins: it moves
 * the frame, then turns the result back into the client geometry that setGeometry expects.
 */
#include "ui/window_place.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace flow::ui {

QMargins FrameMargins(const QWidget& window) {
    // geometry() is the client area and frameGeometry() the outer frame, so each margin is the gap
    // between them on one side; a frame left at 100 and a client left at 108 give a left margin of
    // 8.
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

QRect FitInside(const QRect& available, QSize wanted, const QMargins& frame) {
    // expandedTo(0, 0) keeps the size from going negative when the frame is larger than the area;
    // with 1920x1080 available, 2000x900 wanted and margins 8,30,8,8, room is 1904x1042 and the
    // window is 1904x900.
    const QSize room = available.size().shrunkBy(frame);
    const QSize size = wanted.boundedTo(room).expandedTo(QSize(0, 0));
    const QSize outer = size.grownBy(frame);
    // Continuing that example: outer is 1920x938, so the corner is (0, 71) and the client starts
    // at (8, 101).
    const QPoint corner(available.left() + (available.width() - outer.width()) / 2,
                        available.top() + (available.height() - outer.height()) / 2);
    return {corner + QPoint(frame.left(), frame.top()), size};
}

QRect MovedInside(const QRect& available, const QRect& frame) {
    // Bounding the size first keeps each clamp's upper bound at or above its lower bound, which
    // std::clamp requires; right() and bottom() are inclusive, hence the +1.
    const QSize size = frame.size().boundedTo(available.size());
    return {std::clamp(frame.left(), available.left(), available.right() + 1 - size.width()),
            std::clamp(frame.top(), available.top(), available.bottom() + 1 - size.height()),
            size.width(), size.height()};
}

void KeepInsideScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        return;
    }
    const QRect frame = window.frameGeometry();
    const QRect inside = MovedInside(screen->availableGeometry(), frame);
    // setGeometry runs only when the frame had to move, and it takes the client rectangle, so the
    // frame margins are removed first.
    if (inside != frame) {
        window.setGeometry(
            QRect(inside.topLeft(), inside.size()).marginsRemoved(FrameMargins(window)));
    }
}

QRect BesideWindow(const QRect& available, const QRect& main, QSize wanted, QSize least) {
    const int height = std::min(std::max(main.height(), least.height()), available.height());
    const int top = std::clamp(main.top(), available.top(), available.bottom() + 1 - height);
    // Columns free on each side, since right() is inclusive: with the area at 0..1919 and the main
    // frame's right edge at 1299, right is 620, so a side window at least 300 wide opens at x 1300
    // and is at most 620 wide.
    const int right = available.right() - main.right();
    const int left = main.left() - available.left();
    if (right >= least.width()) {
        return {main.right() + 1, top, std::min(wanted.width(), right), height};
    }
    if (left >= least.width()) {
        const int width = std::min(wanted.width(), left);
        return {main.left() - width, top, width, height};
    }
    const int below = available.bottom() - main.bottom();
    const QSize size = wanted.boundedTo(available.size());
    if (below >= least.height()) {
        return {std::clamp(main.left(), available.left(), available.right() + 1 - size.width()),
                main.bottom() + 1, size.width(), std::min(size.height(), below)};
    }
    // It has to cover a part of the main window: as little as it can.
    const QSize small = least.boundedTo(available.size());
    // bottomRight() is the last pixel inside, so the corner is moved back by the size less one.
    return {available.bottomRight() - QPoint(small.width() - 1, small.height() - 1), small};
}

} // namespace flow::ui

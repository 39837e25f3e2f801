#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace flow::ui {

// The window manager's frame around a top-level window's client area (none before it is shown
// on most systems).
QMargins FrameMargins(const QWidget& window);

// Where a window of client size `wanted` opens on a screen whose free area (less panels and
// docks) is `available`: as large as wanted where that fits, never larger than the area, with
// its frame (the window manager's `frame` around the client) wholly inside and centred in it.
// Gives the client rectangle.
QRect FitInside(const QRect& available, QSize wanted, const QMargins& frame);

// The frame rectangle `frame` moved (and made smaller where it must) to lie inside `available`.
QRect MovedInside(const QRect& available, const QRect& frame);

// Moves a shown window back inside its screen's free area where its frame sticks out: the frame
// that the window manager adds is known only once the window is shown.
void KeepInsideScreen(QWidget& window);

// Where a side window of `wanted` size opens beside the window `main` (its frame) in the free
// area `available`: right of it, else left of it, else below it, as tall as the main window and
// at least `least` wide; where the screen has no room beside it, at its least size in the area's
// lower right corner.
// Gives the frame rectangle.
QRect BesideWindow(const QRect& available, const QRect& main, QSize wanted, QSize least);

} // namespace flow::ui

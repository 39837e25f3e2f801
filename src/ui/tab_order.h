#pragma once

#include <QWidget>

#include <vector>

namespace flow::ui {

// The controls of `container` that the Tab key stops at, in reading order: rows from top to
// bottom, each row from left to right, where a group box, tab control or panel is read whole
// before what stands beside or below it. Read-only fields are no stops.
std::vector<QWidget*> ReadingOrder(QWidget* container);

// Keeps the Tab order of `root` in reading order each time `page` (`root` or a page inside it) is
// shown: its controls are laid out by then and may have changed with the sensor type or the
// access mode. Takes the read-only fields out of the Tab chain: they show values and are reached
// with the mouse.
void KeepReadingOrder(QWidget* page, QWidget* root);

} // namespace flow::ui

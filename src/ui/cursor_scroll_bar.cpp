/*
 * Repaints the scroll bar sparingly: a value change skips the base handler and invalidates only
 * the union of the handle as last painted and as now placed, and each paint records where the
 * handle was drawn.
 */
#include "ui/cursor_scroll_bar.h"

#include <QStyleOptionSlider>

namespace flow::ui {

CursorScrollBar::CursorScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {}

QRect CursorScrollBar::Handle() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

void CursorScrollBar::sliderChange(SliderChange change) {
    if (change != SliderValueChange) {
        QScrollBar::sliderChange(change);
        return;
    }
    const QRect handle = Handle();
    // Equal rectangles mean the handle has not moved, so nothing is repainted.
    if (handle != paintedHandle_) {
        update(handle.united(paintedHandle_));
    }
}

void CursorScrollBar::paintEvent(QPaintEvent* event) {
    paintedHandle_ = Handle();
    QScrollBar::paintEvent(event);
}

} // namespace flow::ui

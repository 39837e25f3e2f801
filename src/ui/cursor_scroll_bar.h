#pragma once

#include <QScrollBar>

namespace flow::ui {

// The monitor's scroll bar ("ScrollBar"), which follows the cursor at every display refresh. Over
// its range of 32001 slots the handle moves a pixel only every few dozen records; a new value
// repaints where the handle was and is, and only when it moved, since painting the whole styled
// bar costs more than drawing the whole diagram.
class CursorScrollBar final : public QScrollBar {
public:
    explicit CursorScrollBar(QWidget* parent);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect Handle() const;

    QRect paintedHandle_;
};

} // namespace flow::ui

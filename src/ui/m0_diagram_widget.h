#pragma once

#include "report/m0_picture.h"
#include "service/m0_table.h"

#include <QImage>
#include <QWidget>

namespace flow::ui {

// The paint box "PBT1" of the M0 table tab: the bar diagram drawn off-screen, as the monitor's
// diagram is, and shown in one copy.
class M0DiagramWidget final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 520;
    static constexpr int kHeight = 450;
    static constexpr int kLabelPixels = kM0LabelPixels;

    explicit M0DiagramWidget(QWidget* parent = nullptr);

    // DrawDiagramT1: the grid's checked series on the scale.
    void DrawDiagramT1(const M0Grid& grid, const M0Scale& scale, const M0Series& shown);

    const QImage& image() const { return bitmap_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage bitmap_;
};

} // namespace flow::ui

/*
 * Keeps the M0 bar diagram in a fixed 520×450 image. DrawDiagramT1 lays the diagram out, paints it
 * onto a black-filled image and asks for a repaint; paintEvent only copies that image.
 */
#include "ui/m0_diagram_widget.h"

#include "report/m0_picture.h"

#include <QPainter>

namespace flow::ui {

M0DiagramWidget::M0DiagramWidget(QWidget* parent)
    : QWidget(parent), bitmap_(kWidth, kHeight, QImage::Format_RGB32) {
    setObjectName("PBT1");
    setFixedSize(kWidth, kHeight);
    QFont labels = font();
    labels.setPixelSize(kLabelPixels);
    setFont(labels);
    // Drawing once with empty inputs means the image never shows uninitialized pixels.
    DrawDiagramT1(M0Grid{}, M0Scale{}, M0Series{});
}

void M0DiagramWidget::DrawDiagramT1(const M0Grid& grid, const M0Scale& scale,
                                    const M0Series& shown) {
    const M0Diagram diagram = flow::DrawDiagramT1(grid, scale, shown, kWidth, kHeight);
    bitmap_.fill(Qt::black);
    QPainter p(&bitmap_);
    p.setFont(font());
    PaintM0Diagram(p, diagram);
    update();
}

void M0DiagramWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter(this).drawImage(0, 0, bitmap_);
}

} // namespace flow::ui

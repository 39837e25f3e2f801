#include "ui/m0_diagram_widget.h"

#include "ui/qt_text.h"

#include <QPainter>

namespace flow::ui {

M0DiagramWidget::M0DiagramWidget(QWidget* parent)
    : QWidget(parent), bitmap_(kWidth, kHeight, QImage::Format_RGB32) {
    setObjectName("PBT1");
    setFixedSize(kWidth, kHeight);
    // The labels stand at fixed pixels, 15 apart at the top; a font of the desktop's size would
    // run the axis title into the first label.
    QFont labels = font();
    labels.setPixelSize(kLabelPixels);
    setFont(labels);
    DrawDiagramT1(M0Grid{}, M0Scale{}, M0Series{});
}

void M0DiagramWidget::DrawDiagramT1(const M0Grid& grid, const M0Scale& scale,
                                    const M0Series& shown) {
    const M0Diagram diagram = flow::DrawDiagramT1(grid, scale, shown, kWidth, kHeight);
    bitmap_.fill(Qt::black);
    QPainter p(&bitmap_);
    p.setFont(font());
    for (const DiagramLine& line : diagram.lines) {
        p.setPen(QPen(QColor(line.color.r, line.color.g, line.color.b), line.width));
        p.drawLine(line.x1, line.y1, line.x2, line.y2);
    }
    p.setPen(Qt::yellow);
    for (const DiagramLabel& label : diagram.labels) {
        // Labels are placed by their top left corner.
        p.drawText(label.x, label.y + p.fontMetrics().ascent(), QtText(label.text));
    }
    update();
}

void M0DiagramWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter(this).drawImage(0, 0, bitmap_);
}

} // namespace flow::ui

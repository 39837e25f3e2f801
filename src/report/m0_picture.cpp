/*
 * Draws an M0Diagram with a QPainter: each line in its own colour and width, then every label in
 * yellow. The font's ascent turns a label's top-left corner into the baseline that drawText
 * expects.
 */
#include "report/m0_picture.h"

#include <QPainter>
#include <QString>

namespace flow {

void PaintM0Diagram(QPainter& painter, const M0Diagram& diagram) {
    for (const DiagramLine& line : diagram.lines) {
        painter.setPen(QPen(QColor(line.color.r, line.color.g, line.color.b), line.width));
        painter.drawLine(line.x1, line.y1, line.x2, line.y2);
    }
    painter.setPen(Qt::yellow);
    for (const DiagramLabel& label : diagram.labels) {
        // Labels are placed by their top left corner.
        painter.drawText(label.x, label.y + painter.fontMetrics().ascent(),
                         QString::fromStdString(label.text));
    }
}

} // namespace flow

#include "ui/diagram_widget.h"

#include "measurement/date_time.h"
#include "ui/qt_text.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace flow::ui {

namespace {

constexpr int kHeight = 360;
constexpr int kTextError = 106;
constexpr int kTextFlow = 104;
constexpr int kTextDeviationTitle = 105;
constexpr int kFlowLabelX = 3;
constexpr int kDeviationLabelX = 700;
constexpr QPoint kTimeTitle{705, 345};
constexpr int kErrorTitleTop = 20;
constexpr int kFlowTitleTop = 47;
constexpr int kTitleRightMargin = 5;
constexpr int kTimeLabelLeft = -10; // from the grid line
// Neighbouring time labels stand one grid step apart and keep this much room between them.
constexpr int kTimeLabelGap = 2;
constexpr const char* kWidestTime = "88:88:88";

const QColor kYellow(0xFF, 0xFF, 0x00);
const QColor kGrey(128, 128, 128);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kFlow1(0x00, 0xFF, 0x00);
const QColor kFlow2(0x00, 0xFF, 0xFF);
const QColor kDeviation(0xFF, 0xFF, 0x00);

QColor StripColour(Diagram::StripColour colour) {
    switch (colour) {
    case Diagram::StripColour::Grey:
        return kGrey;
    case Diagram::StripColour::Blue:
        return kBlue;
    case Diagram::StripColour::Red:
        return kRed;
    case Diagram::StripColour::Green:
        return kGreen;
    }
    return kGrey;
}

// Texts are placed by the top of their line, as the layout gives them.
void DrawTextAt(QPainter& p, int x, int top, const QString& text) {
    p.drawText(x, top + p.fontMetrics().ascent(), text);
}

// The largest size of `base` in which a time fits between two grid lines.
QFont TimeLabelFont(QFont base) {
    const int room = Diagram::kVerticalEvery - kTimeLabelGap;
    int pixels = QFontInfo(base).pixelSize();
    base.setPixelSize(pixels);
    while (pixels > 1 && QFontMetrics(base).horizontalAdvance(kWidestTime) > room) {
        base.setPixelSize(--pixels);
    }
    return base;
}

} // namespace

DiagramWidget::DiagramWidget(const MeasStore& store, const Texts& texts, QWidget* parent)
    : QWidget(parent), store_(store), texts_(texts),
      background_(Diagram::kWidth, kHeight, QImage::Format_RGB32),
      diagram_(Diagram::kWidth, kHeight, QImage::Format_RGB32), timeFont_(TimeLabelFont(font())) {
    setObjectName("PB");
    setFixedSize(Diagram::kWidth, kHeight);
    setMouseTracking(true);
    DrawBitmapSchedule(view_);
}

void DiagramWidget::DrawBitmapSchedule(const DiagramView& view) {
    view_ = view;
    background_.fill(Qt::black);
    QPainter p(&background_);
    for (int k = 0; k < Diagram::kGridLines; ++k) {
        const int y = Diagram::kGridTop + Diagram::kGridStep * k;
        const bool zero = k == Diagram::kGridLines / 2;
        p.setPen(QPen(zero ? kYellow : kGrey, zero ? 2 : 1));
        p.drawLine(Diagram::kGridLeft, y, Diagram::kGridRight, y);
    }
    p.setPen(kYellow);
    for (const auto& label : Diagram::FlowAxisLabels(view.flowFullScale, *view.unit)) {
        DrawTextAt(p, kFlowLabelX, label.y, QtText(label.text));
    }
    if (view.deviation) {
        for (const auto& label : Diagram::DeviationAxisLabels(view.deviationFullScale)) {
            DrawTextAt(p, kDeviationLabelX, label.y, QtText(label.text));
        }
        const QString title = QtText(texts_.LangText(kTextDeviationTitle));
        DrawTextAt(p,
                   Diagram::kWidth - kTitleRightMargin - p.fontMetrics().horizontalAdvance(title),
                   kFlowTitleTop, title);
    }
    DrawTextAt(p, kFlowLabelX, kErrorTitleTop, QtText(texts_.LangText(kTextError)));
    DrawTextAt(p, kTimeTitle.x(), kTimeTitle.y(), "T[s]");
    p.setPen(kGreen);
    DrawTextAt(p, kFlowLabelX, kFlowTitleTop,
               QtText(texts_.LangText(kTextFlow)) +
                   QString::fromUtf8(view.unit->flowAxisText.data()));
}

void DiagramWidget::DrawDiagram(int writeIndex) {
    windowStart_ = Diagram::WindowStart(writeIndex);
    diagram_ = background_.copy();
    QPainter p(&diagram_);
    p.setFont(timeFont_);
    for (const auto& line : Diagram::VerticalLines(windowStart_)) {
        p.setPen(line.red ? kRed : kGrey);
        p.drawLine(line.x, Diagram::kVerticalBottom, line.x, Diagram::kVerticalTop);
        if (line.slot < MeasStore::kSlots) {
            const MeasRecord& record = store_.record(line.slot);
            if (line.slot == windowStart_ || record.recordNumber != 0) {
                p.setPen(kYellow);
                DrawTextAt(p, line.x + kTimeLabelLeft, Diagram::kTimeLabelY,
                           QtText(TimeText(record.timeStamp)));
            }
        }
    }
    QPolygon flow1;
    QPolygon flow2;
    QPolygon deviation;
    for (int i = 0; i < Diagram::kRecords; ++i) {
        const int slot = windowStart_ + i;
        if (slot >= MeasStore::kSlots) {
            break;
        }
        const MeasRecord& record = store_.record(slot);
        const int x = Diagram::kLeft + i;
        p.setPen(StripColour(Diagram::StatusColour(record)));
        p.drawLine(x, Diagram::kStripTop, x, Diagram::kStripBottom);
        flow1 << QPoint(x, Diagram::FlowY(record.flow, view_.flowFullScale));
        flow2 << QPoint(x, Diagram::FlowY(record.flow2, view_.flowFullScale));
        deviation << QPoint(x, Diagram::DeviationY(record.fdev, view_.deviationFullScale));
    }
    const std::array<std::tuple<bool, const QPolygon*, QColor>, 3> curves{{
        {view_.flow1, &flow1, kFlow1},
        {view_.flow2, &flow2, kFlow2},
        {view_.deviation, &deviation, kDeviation},
    }};
    for (const auto& [shown, points, colour] : curves) {
        if (shown) {
            p.setPen(colour);
            p.drawPolyline(*points);
        }
    }
    update();
}

void DiagramWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter(this).drawImage(0, 0, diagram_);
}

void DiagramWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit mouseText(QtText(Diagram::MouseText(at.x(), at.y(), windowStart_, view_.flowFullScale,
                                             view_.deviationFullScale, *view_.unit, texts_)));
}

} // namespace flow::ui

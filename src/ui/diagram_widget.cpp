#include "ui/diagram_widget.h"

#include "core/date_time.h"
#include "core/main_text_ids.h"
#include "ui/qt_text.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace flow::ui {

namespace {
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

// A line pen as wide as the drawing is scaled, rounded to whole device pixels: at a scale such as
// 1.04 every grid line and curve stays equally thick instead of some of them doubling.
QPen LinePen(const QPainter& p, const QColor& colour, int logicalWidth = 1) {
    QPen pen(colour, std::max(1.0, std::round(logicalWidth * p.deviceTransform().m11())));
    pen.setCosmetic(true);
    return pen;
}

// Texts are placed by the top of their line, as the layout gives them.
void DrawTextAt(QPainter& p, int x, int top, const QString& text) {
    p.drawText(x, top + p.fontMetrics().ascent(), text);
}

// The font in the pixel size it has on the screen: the labels take the same logical room on
// every target, also on one of another resolution such as a picture file.
QFont PixelFont(QFont base) {
    base.setPixelSize(QFontInfo(base).pixelSize());
    return base;
}

// The largest size of `base` in which a time fits between two grid lines.
QFont TimeLabelFont(QFont base) {
    const int room = Diagram::kVerticalEvery - kTimeLabelGap;
    base = PixelFont(base);
    int pixels = base.pixelSize();
    while (pixels > 1 && QFontMetrics(base).horizontalAdvance(kWidestTime) > room) {
        base.setPixelSize(--pixels);
    }
    return base;
}

} // namespace

QTransform DiagramTransform(const QSize& size) {
    const double scale = std::min(static_cast<double>(size.width()) / Diagram::kWidth,
                                  static_cast<double>(size.height()) / Diagram::kHeight);
    return QTransform::fromTranslate(std::round((size.width() - scale * Diagram::kWidth) / 2),
                                     std::round((size.height() - scale * Diagram::kHeight) / 2))
        .scale(scale, scale);
}

DiagramWidget::DiagramWidget(const MeasStore& store, const Texts& texts, QWidget* parent)
    : QWidget(parent), store_(store), texts_(texts), labelFont_(PixelFont(font())),
      timeFont_(TimeLabelFont(font())) {
    setObjectName("PB");
    setMinimumSize(sizeHint());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMouseTracking(true);
    // Every pixel is painted over: Qt need not clear the area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(sizeHint());
    transform_ = DiagramTransform(size());
    DrawBitmapSchedule(view_);
}

QSize DiagramWidget::sizeHint() const {
    return {Diagram::kWidth, Diagram::kHeight};
}

void DiagramWidget::DrawBitmapSchedule(const DiagramView& view) {
    view_ = view;
    BackgroundChanged();
}

void DiagramWidget::PaintBackground(QPainter& p) const {
    p.setFont(labelFont_);
    for (int k = 0; k < Diagram::kGridLines; ++k) {
        const int y = Diagram::kGridTop + Diagram::kGridStep * k;
        const bool zero = k == Diagram::kGridLines / 2;
        p.setPen(LinePen(p, zero ? kYellow : kGrey, zero ? 2 : 1));
        p.drawLine(Diagram::kGridLeft, y, Diagram::kGridRight, y);
    }
    p.setPen(kYellow);
    for (const auto& label : Diagram::FlowAxisLabels(view_.flowFullScale, *view_.unit)) {
        DrawTextAt(p, kFlowLabelX, label.y, QtText(label.text));
    }
    if (view_.deviation) {
        for (const auto& label : Diagram::DeviationAxisLabels(view_.deviationFullScale)) {
            DrawTextAt(p, kDeviationLabelX, label.y, QtText(label.text));
        }
        const QString title = QtText(texts_.LangText(MainTextId::StDevPs));
        DrawTextAt(p,
                   Diagram::kWidth - kTitleRightMargin - p.fontMetrics().horizontalAdvance(title),
                   kFlowTitleTop, title);
    }
    DrawTextAt(p, kFlowLabelX, kErrorTitleTop, QtText(texts_.LangText(MainTextId::Error)));
    DrawTextAt(p, kTimeTitle.x(), kTimeTitle.y(), "T[s]");
    p.setPen(kGreen);
    DrawTextAt(p, kFlowLabelX, kFlowTitleTop,
               QtText(texts_.LangText(MainTextId::Flow)) +
                   QString::fromUtf8(view_.unit->flowAxisText.data()));
}

void DiagramWidget::DrawDiagram(int writeIndex) {
    windowStart_ = Diagram::WindowStart(writeIndex);
    stale_ = true;
    update();
}

const QImage& DiagramWidget::image() const {
    if (stale_) {
        RedrawRecords();
    }
    return diagram_;
}

// A label belongs to the grid line of its slot and keeps its text while the window moves on, so
// almost every label of a picture is drawn from the layout the last one made.
const QStaticText& DiagramWidget::TimeLabel(int slot, const std::string& text) const {
    CachedLabel& label = timeLabels_[static_cast<std::size_t>(slot / Diagram::kVerticalEvery)];
    if (label.text != text) {
        label.text = text;
        label.layout.setTextFormat(Qt::PlainText);
        label.layout.setText(QtText(text));
    }
    return label.layout;
}

void DiagramWidget::PaintRecords(QPainter& p) const {
    p.setFont(timeFont_);
    for (const auto& line : Diagram::VerticalLines(windowStart_)) {
        p.setPen(LinePen(p, line.red ? kRed : kGrey));
        p.drawLine(line.x, Diagram::kVerticalBottom, line.x, Diagram::kVerticalTop);
        if (line.slot < MeasStore::kSlots) {
            const MeasRecord& record = store_.record(line.slot);
            if (line.slot == windowStart_ || record.recordNumber != 0) {
                p.setPen(kYellow);
                p.drawStaticText(line.x + kTimeLabelLeft, Diagram::kTimeLabelY,
                                 TimeLabel(line.slot, TimeText(record.timeStamp)));
            }
        }
    }
    const int count = std::min(Diagram::kRecords, MeasStore::kSlots - windowStart_);
    // The status strip as one block per run of records of a colour rather than a line per record,
    // so that it closes up at any scale, also in a drawing without seams between records.
    for (int i = 0; i < count;) {
        const auto colour = Diagram::StatusColour(store_.record(windowStart_ + i));
        int end = i + 1;
        while (end < count && Diagram::StatusColour(store_.record(windowStart_ + end)) == colour) {
            ++end;
        }
        p.fillRect(QRect(Diagram::kLeft + i, Diagram::kStripTop, end - i,
                         Diagram::kStripBottom - Diagram::kStripTop + 1),
                   StripColour(colour));
        i = end;
    }
    // Only the curves shown are gathered: this runs for every picture of a measurement.
    const auto drawCurve = [&](const QColor& colour, auto y) {
        QPolygon points(count);
        for (int i = 0; i < count; ++i) {
            points[i] = QPoint(Diagram::kLeft + i, y(store_.record(windowStart_ + i)));
        }
        p.setPen(LinePen(p, colour));
        p.drawPolyline(points);
    };
    if (view_.flow1) {
        drawCurve(kFlow1, [this](const MeasRecord& record) {
            return Diagram::FlowY(record.flow, view_.flowFullScale);
        });
    }
    if (view_.flow2) {
        drawCurve(kFlow2, [this](const MeasRecord& record) {
            return Diagram::FlowY(record.flow2, view_.flowFullScale);
        });
    }
    if (view_.deviation) {
        drawCurve(kDeviation, [this](const MeasRecord& record) {
            return Diagram::DeviationY(record.fdev, view_.deviationFullScale);
        });
    }
}

void DiagramWidget::Render(QPainter& painter, const QSize& size) const {
    painter.save();
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::black);
    painter.setTransform(DiagramTransform(size), true);
    PaintBackground(painter);
    PaintRecords(painter);
    painter.restore();
}

QImage DiagramWidget::Bitmap() const {
    const qreal ratio = devicePixelRatioF();
    QImage bitmap(size() * ratio, QImage::Format_RGB32);
    bitmap.setDevicePixelRatio(ratio);
    bitmap.fill(Qt::black);
    return bitmap;
}

void DiagramWidget::BackgroundChanged() {
    backgroundStale_ = true;
    stale_ = true;
    update();
}

const QImage& DiagramWidget::Background() const {
    if (backgroundStale_) {
        background_ = Bitmap();
        QPainter p(&background_);
        p.setTransform(transform_);
        PaintBackground(p);
        backgroundStale_ = false;
    }
    return background_;
}

void DiagramWidget::PaintShown(QPainter& p) const {
    p.drawImage(0, 0, Background());
    p.setTransform(transform_);
    PaintRecords(p);
}

void DiagramWidget::RedrawRecords() const {
    // Into the bitmap of the last picture: a new one for each picture of a measurement would
    // allocate and fault in its megabyte every time.
    if (diagram_.size() != Background().size()) {
        diagram_ = Bitmap();
    }
    QPainter p(&diagram_);
    PaintShown(p);
    stale_ = false;
}

void DiagramWidget::Overlay(QWidget* control, const QRect& logical) {
    overlay_.push_back({control, logical});
    PlaceOverlay(overlay_.back());
}

void DiagramWidget::PlaceOverlay(const OverlaidControl& overlaid) {
    if (overlaid.control == nullptr) {
        return;
    }
    overlaid.control->setGeometry(transform_.mapRect(overlaid.logical));
    QFont scaled = labelFont_;
    scaled.setPixelSize(static_cast<int>(std::lround(labelFont_.pixelSize() * transform_.m11())));
    overlaid.control->setFont(scaled);
}

void DiagramWidget::resizeEvent(QResizeEvent* /*event*/) {
    transform_ = DiagramTransform(size());
    BackgroundChanged();
    for (const OverlaidControl& overlaid : overlay_) {
        PlaceOverlay(overlaid);
    }
}

// Straight onto the window's own buffer: a picture of its own would cost another copy of the
// whole area at every frame.
void DiagramWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    PaintShown(p);
}

void DiagramWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = transform_.inverted().map(event->position()).toPoint();
    emit mouseText(QtText(Diagram::MouseText(at.x(), at.y(), windowStart_, view_.flowFullScale,
                                             view_.deviationFullScale, *view_.unit, texts_)));
}

} // namespace flow::ui

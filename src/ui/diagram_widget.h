#pragma once

#include "core/flow_units.h"
#include "core/texts.h"
#include "measurement/diagram.h"
#include "measurement/meas_store.h"

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QStaticText>
#include <QTransform>
#include <QWidget>

#include <vector>

namespace flow::ui {

// What the diagram shows besides the records.
struct DiagramView {
    const FlowUnit* unit = &FlowUnitByTag(kDefaultFlowUnitTag);
    double flowFullScale = Diagram::kDefaultFlowScale;
    double deviationFullScale = Diagram::kDefaultDeviationScale;
    bool flow1 = true;
    bool flow2 = false;
    bool deviation = false;
};

// Maps the diagram's logical pixels onto a target of this size: scaled alike in both directions,
// as large as fits and centred on whole pixels. One factor for both keeps the glyphs of the
// labels in shape and the time labels between their grid lines at any window shape; the target
// shows black where the shapes differ.
QTransform DiagramTransform(const QSize& size);

// The monitor's strip chart (the paint box "PB"): drawn off-screen and shown in one copy, so a
// fast measurement does not flicker. It grows with the window and scales its drawing with it.
class DiagramWidget final : public QWidget {
    Q_OBJECT

public:
    DiagramWidget(const MeasStore& store, const Texts& texts, QWidget* parent = nullptr);

    // New unit, scales or curve choices: redraws the background.
    void DrawBitmapSchedule(const DiagramView& view);
    // Shows the window that ends at the write index. The picture is drawn when it is next
    // painted or asked for, so a diagram nobody sees costs nothing and a run of refreshes within
    // one frame is drawn once.
    void DrawDiagram(int writeIndex);
    // Paints the diagram as shown onto a painter's target of that size (a picture file).
    void Render(QPainter& painter, const QSize& size) const;
    // Lays a control of the page over the drawing at a logical place; it moves and scales with
    // the drawing.
    void Overlay(QWidget* control, const QRect& logical);

    // The diagram as it is shown, in device pixels (drawn for whoever asks; the screen gets it
    // painted directly).
    const QImage& image() const;
    QSize sizeHint() const override;

signals:
    void mouseText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct OverlaidControl {
        QPointer<QWidget> control;
        QRect logical;
    };

    // Both paint in logical pixels.
    void PaintBackground(QPainter& p) const;
    void PaintRecords(QPainter& p) const;
    // A black bitmap of the widget's size in device pixels.
    QImage Bitmap() const;
    // The background is drawn when it is next needed: the start and a change of several
    // settings at once resize and reconfigure the diagram many times before it is shown.
    void BackgroundChanged();
    const QImage& Background() const;
    // The background with the records of the window on it, in device pixels.
    void PaintShown(QPainter& p) const;
    // The picture of what is shown, for whoever asks for it.
    void RedrawRecords() const;
    void PlaceOverlay(const OverlaidControl& overlaid);
    // The time label of the grid line at a store slot, laid out for `text`.
    const QStaticText& TimeLabel(int slot, const std::string& text) const;

    const MeasStore& store_;
    const Texts& texts_;
    DiagramView view_;
    QTransform transform_;
    mutable QImage background_;
    mutable bool backgroundStale_ = true;
    // Drawn on demand from the background, the window and the store.
    mutable QImage diagram_;
    mutable bool stale_ = true;
    QFont labelFont_;
    QFont timeFont_;
    int windowStart_ = 0;
    std::vector<OverlaidControl> overlay_;
    struct CachedLabel {
        std::string text;
        QStaticText layout;
    };
    // One per grid line slot of the store.
    mutable std::vector<CachedLabel> timeLabels_ =
        std::vector<CachedLabel>(MeasStore::kSlots / Diagram::kVerticalEvery + 1);
};

} // namespace flow::ui

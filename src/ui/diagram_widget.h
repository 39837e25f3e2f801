#pragma once

#include "core/flow_units.h"
#include "core/texts.h"
#include "measurement/diagram.h"
#include "measurement/meas_store.h"

#include <QFont>
#include <QImage>
#include <QWidget>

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

// The monitor's strip chart (the paint box "PB"): drawn off-screen and shown in one copy, so a
// fast measurement does not flicker.
class DiagramWidget final : public QWidget {
    Q_OBJECT

public:
    DiagramWidget(const MeasStore& store, const Texts& texts, QWidget* parent = nullptr);

    // New unit, scales or curve choices: redraws the background.
    void DrawBitmapSchedule(const DiagramView& view);
    // Draws the window that ends at the write index.
    void DrawDiagram(int writeIndex);

    const QImage& image() const { return diagram_; }

signals:
    void mouseText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    const MeasStore& store_;
    const Texts& texts_;
    DiagramView view_;
    QImage background_;
    QImage diagram_;
    QFont timeFont_;
    int windowStart_ = 0;
};

} // namespace flow::ui

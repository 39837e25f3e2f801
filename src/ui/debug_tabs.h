#pragma once

#include "core/settings.h"
#include "core/texts.h"
#include "device/mem_images.h"
#include "link/link.h"
#include "sensor/sensor_types.h"
#include "service/debug_breaks.h"
#include "service/m0_table.h"

#include <QObject>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QTableWidget;
class QWidget;

namespace flow::ui {

class M0DiagramWidget;

// The developer tabs "TSDebug" (the firmware's breakpoint byte) and "TSM0Tab" (both channels'
// M0 tables from SRAM as a grid, on the clipboard and as a bar diagram).
class DebugTabs final : public QObject {
    Q_OBJECT

public:
    struct Context {
        Link& link;
        DeviceMemory& memory;
        const Settings& settings;
        const SensorTypes& types;
        std::function<M0Gains()> gains; // M0_max_gain and M0_gain_step of the parameters
    };
    struct Commands {
        QAction* setBreak;
        QAction* getBreak;
        QAction* readM0Tab;
    };

    DebugTabs(QWidget* debugPage, QWidget* m0Page, Context context, const Texts& texts,
              Commands commands);

    void UpdateCaptions();
    // The breakpoint items, the table addresses and the diagram scale as the state holds them.
    void UpdateDialog();
    // Another sensor type: its diagram scale, where it differs from the last type's.
    void UpdateVersion();
    // The M0 tables as last read; nothing before a read.
    const std::optional<M0Grid>& M0TableRead() const { return gridRead_; }
    // Their bar diagram with the series and scale the page shows.
    M0Diagram ShownDiagram() const;

public slots:
    void ALSetBreakExecute();
    void ALGetBreakExecute();
    void ALReadM0TabExecute();
    void DrawDiagramT1();

private:
    void ShowGrid();
    // The series whose check boxes are checked.
    M0Series ShownSeries() const;
    void AddressChange(std::size_t channel);
    void ScaleChange(QLineEdit* edit, int& limit);

    Context context_;
    const Texts& texts_;
    Commands commands_;
    DebugBreaks breaks_;
    M0Grid grid_ = EmptyM0Grid();
    std::optional<M0Grid> gridRead_;
    M0Scale scale_;
    // The sensor type's scale as last taken over.
    std::optional<M0Scale> typeScale_;
    // The table addresses in use, and the ident record's as last taken over: a new
    // identification replaces what was typed, a redraw does not.
    std::array<std::int32_t, 2> addresses_{-1, -1};
    std::array<std::int32_t, 2> identAddresses_{-1, -1};
    QListWidget* breakList_;
    std::array<QLineEdit*, 2> address_{};
    QLineEdit* scaleMin_;
    QLineEdit* scaleMax_;
    std::array<QCheckBox*, 4> series_{};
    QTableWidget* m0Grid_;
    M0DiagramWidget* diagram_;
};

} // namespace flow::ui

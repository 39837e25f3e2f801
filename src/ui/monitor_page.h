#pragma once

#include "core/settings.h"
#include "core/texts.h"
#include "measurement/meas_store.h"
#include "ui/diagram_widget.h"
#include "ui/frame_throttle.h"

#include <QObject>

class QAction;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTableView;
class QWidget;

namespace flow::ui {

class MeasTableModel;

// The monitor page (diagram, live values, measurement controls) and the table page, kept up to
// date from the store.
class MonitorPage final : public QObject, public MeasStore::Listener {
    Q_OBJECT

public:
    struct Commands {
        QAction* start;
        QAction* stop;
        QAction* clear;
    };

    MonitorPage(QWidget* monitorPage, QWidget* tablePage, MeasStore& store, Settings& settings,
                const Texts& texts, Commands commands);

    // MeasStore::Listener
    void RecordStored(const MeasRecord& record, int index) override;
    void SlotsCleared(int first, int last) override;
    void DisplayRefresh(const LiveValueTexts& values, int index) override;
    void TitlesChanged() override;
    void Cleared() override;

    void UpdateCaptions();
    // The sensor type has float values: from the next UpdateCaptions the dialog protocol list
    // offers type 11 only.
    void setFloatValues(bool on) { floatValues_ = on; }
    // Adds a control of another part of the window to the row of measurement controls.
    void AddControl(QWidget* control);
    // Adds a row of controls of another part of the window under the live values.
    void AddRow(QWidget* row);
    // The measurement ended: the diagram shows the records stored since its last refresh too.
    void Stopped();
    // An import filled the table and the store: show it and let the cursor move.
    void Loaded();
    // Unit, scales or curve choices changed.
    void UpdateView(const DiagramView& view);
    const DiagramView& view() const { return view_; }
    const DiagramWidget& diagram() const { return *diagram_; }
    bool volAutoReset() const;

public slots:
    void ScrollBarChange(int position);
    void StGReadSelectCell(int row);
    void BTStGridHelpClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the newest display refresh.
    void ShowRefresh();
    void ShowIndex(int index);
    // The rows as tall as the table's font needs; again when it changes.
    void SizeRows();
    // Fits the table's columns to their titles and to what their formats or an import can put in
    // them; again whenever the titles, the texts or the table's font change.
    void SizeColumns();
    // Selects a table row without taking it as the user's choice.
    void SelectRow(int row);

    MeasStore& store_;
    Settings& settings_;
    const Texts& texts_;
    DiagramView view_;
    DiagramWidget* diagram_;
    QScrollBar* scrollBar_;
    QLabel* mouse_;
    QLineEdit* maxFlow_;
    QLineEdit* maxStDev_;
    QComboBox* measTime_;
    QComboBox* serialMode_;
    QCheckBox* volAutoReset_;
    QHBoxLayout* controls_;
    QVBoxLayout* layout_;
    QLineEdit* flow1_;
    QLineEdit* flow2_;
    QLineEdit* temperature_;
    QTableView* table_;
    MeasTableModel* model_;
    QPlainTextEdit* help_;
    QPushButton* helpButton_;
    // The longest cells of the last import, which the columns also hold until the store is cleared.
    std::vector<TableRow> loadedCells_;
    // A fast measurement refreshes the displays more often than anyone can see; the newest
    // refresh waits here for the end of the frame.
    LiveValueTexts refreshValues_;
    int refreshIndex_ = 0;
    FrameThrottle* frames_;
    // Scroll bar and table move the cursor only once something was shown, and not while the
    // program itself moves them.
    bool displayed_ = false;
    bool floatValues_ = false;
    bool moving_ = false;
};

} // namespace flow::ui

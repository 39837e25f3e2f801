#pragma once

#include "core/prompts.h"
#include "core/reporter.h"
#include "core/settings.h"
#include "core/texts.h"
#include "measurement/serial_vars.h"
#include "parameters/lin_tables.h"
#include "parameters/parameter_controls.h"
#include "parameters/parameter_state.h"
#include "sensor/sensor_types.h"

#include <QObject>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class QGroupBox;
class QLabel;
class QTableWidget;
class QWidget;

namespace flow::ui {

class ControlBinder;

// The parameter pages, built from the control table: every control of a row stands in its
// group box by its place; UpdateDialog shows DialogParameters in all of them and EditChange
// takes an entry back. The linearisation grids and the protocol 11 list of the calibration and
// output pages are built here too.
class ParameterPages final : public QObject {
    Q_OBJECT

public:
    struct Context {
        ParameterState& state;
        const SensorTypes& types;
        const Settings& settings;
        const Texts& texts;
        Reporter& reporter;
        Prompts& prompts;
    };
    using PageLookup = std::function<QWidget*(std::string_view)>;

    ParameterPages(const PageLookup& page, Context context, QObject* parent = nullptr);

    // Captions, hints and item lists in the program's language, then UpdateDialog.
    void UpdateCaptions();
    // Shows the dialog record (normalised first); a value without a display form stops the
    // drawing with text 271. Group and control availability follow the type and the mode.
    void UpdateDialog();
    // Takes the entry of a control of the pages into the dialog record and shows it as stored.
    void EditChange(QObject* sender);
    // Takes over the edit or grid that has the focus, as leaving it would.
    void TestFocusChanged();

    // A widget of the pages by its name (controls, labels, groups, grids).
    QWidget* widget(std::string_view name) const;
    // The group box that a button or an extra row belongs in.
    QGroupBox* group(std::string_view name) const;

signals:
    // A button asks for another page (BTserVarSelection: the monitor settings).
    void showPage(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Bound {
        const ParameterControl* control;
        const ControlBinder* binder;
        QWidget* widget;
        QLabel* label; // nullptr for check boxes and buttons
    };
    struct LinGrid {
        LinTableId id;
        QTableWidget* grid;
        QLabel* label;
        int caption; // "Positive" or "Negative"
        // The texts the grid was given, so that only changed cells are taken back.
        LinGridRows shown;
    };

    void BuildGroups(const PageLookup& page);
    void BuildControl(const ParameterControl& control);
    void BuildCalibrationExtras();
    void BuildP11List();
    DisplayContext Display() const;
    const FlowUnit& Unit() const;
    bool ShowControl(const Bound& bound, const DisplayContext& display);
    void ShowLinGrids(const DisplayContext& display, int lastRow);
    void ShowP11List();
    void ApplyAvailability();
    LinGridRows GridRows(const LinGrid& grid) const;
    void TakeLinGrid(const LinGrid& grid);
    void CopyLinGrid(const LinGrid& grid) const;
    void PasteLinGrid(const LinGrid& grid);
    // The message window names a value the page's corrections changed, so that a Verify
    // that differs afterwards is explained.
    void ReportNormalised(const NormalisedField& changed);
    void DataNotValid();
    ParameterRecord& Dialog() { return context_.state.DialogParameters; }

    Context context_;
    std::vector<Bound> bound_;
    std::map<std::string, QGroupBox*, std::less<>> groups_;
    std::map<std::string, QWidget*, std::less<>> widgets_;
    std::vector<LinGrid> linGrids_;
    QTableWidget* p11_ = nullptr;
    QLabel* warning_ = nullptr;
    bool busy_ = false;
};

} // namespace flow::ui

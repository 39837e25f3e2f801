// The File menu's work on files: the table's text and workbook exports and imports, the
// diagram as a picture and the sensor's report.

#include "ui/main_form.h"

#include "core/date_time.h"
#include "core/flow_units.h"
#include "core/main_text_ids.h"
#include "measurement/text_export.h"
#include "measurement/workbook_export.h"
#include "report/report_builder.h"
#include "report/report_file.h"
#include "spreadsheet/workbook_reader.h"
#include "ui/cal_test_tab.h"
#include "ui/converter_cal_tabs.h"
#include "ui/debug_tabs.h"
#include "ui/diagram_picture.h"
#include "ui/diagram_widget.h"
#include "ui/import_runner.h"
#include "ui/monitor_page.h"
#include "ui/zero_power_panel.h"

#include <QDate>
#include <QPainter>

#include <algorithm>

namespace flow::ui {

// Asks for a target in the last text directory; a cancelled dialog changes neither the directory
// nor the store. The export gets the current type's TextTy and TextV and the time from
// LocalNowDays().
void TMainForm::MIExportTextClick() {
    const auto chosen = files_.SaveFileName(texts_.LangText(MainTextId::ExportTextTitle),
                                            kTextFileFilter, lastTextDir_, "", "");
    if (chosen) {
        lastTextDir_ = chosen->parent_path();
        ExportText(store_, *chosen, {types_.CurrentType.TextTy, types_.CurrentType.TextV},
                   LocalNowDays(), texts_, reporter_);
    }
}

// Reports the start, then hands the reading to StartImport. Cancelling the dialog leaves the
// directory and the store untouched.
void TMainForm::MIImportTextClick() {
    const auto chosen = files_.OpenFileName(texts_.LangText(MainTextId::ImportTextTitle),
                                            kTextFileFilter, lastTextDir_);
    if (chosen) {
        lastTextDir_ = chosen->parent_path();
        const std::filesystem::path file = *chosen;
        ReportTextImportStart(file, texts_, reporter_);
        // The path is captured by value, so each lambda holds its own copy whenever the importer
        // calls it. Only the finishing lambda captures this, because only it touches store_.
        StartImport([file](const ReadProgress& progress) { return ReadTextTable(file, progress); },
                    [this, file](ImportedTable&& table) {
                        FinishTextImport(store_, file, std::move(table), texts_, reporter_);
                    });
    }
}

void TMainForm::MIExportExcelClick() {
    const auto chosen = files_.SaveFileName(texts_.LangText(MainTextId::ExportExcelFileTitle),
                                            kWorkbookSaveFilter, lastWorkbookDir_, "", "");
    if (chosen) {
        lastWorkbookDir_ = chosen->parent_path();
        ExportExcel(store_, *chosen, {types_.CurrentType.TextTy, types_.CurrentType.TextV},
                    LocalNowDays(), texts_, reporter_);
    }
}

// Runs the same way as the text import, with the workbook reader, the workbook open filter and its
// own last directory.
void TMainForm::MIImportExcelClick() {
    const auto chosen = files_.OpenFileName(texts_.LangText(MainTextId::ImportExcelFileTitle),
                                            kWorkbookOpenFilter, lastWorkbookDir_);
    if (chosen) {
        lastWorkbookDir_ = chosen->parent_path();
        const std::filesystem::path file = *chosen;
        ReportWorkbookRead(file, texts_, reporter_);
        StartImport(
            [file](const ReadProgress& progress) { return ReadWorkbookTable(file, progress); },
            [this, file](ImportedTable&& table) {
                FinishWorkbookImport(store_, file, std::move(table), texts_, reporter_);
            });
    }
}

// Wraps finish so that the store is filled first and only then does monitor_->Loaded() run. Loaded
// reads the store's longest cells and index, so the reverse order would show stale data. The
// measurement actions are updated once when the import starts and again after it finishes.
void TMainForm::StartImport(std::function<ImportedTable(const ReadProgress&)> read,
                            std::function<void(ImportedTable&&)> finish) {
    importer_->Start(std::move(read), [this, finish = std::move(finish)](ImportedTable&& table) {
        finish(std::move(table));
        monitor_->Loaded();
        UpdateMeasActions();
    });
    UpdateMeasActions();
}

// The default suffix is "png". The status line names file.path, the path PictureFileFor settled
// on, which need not be the raw choice.
void TMainForm::MISaveDiagramClick() {
    const auto chosen =
        files_.SaveFileName(texts_.LangText(MainTextId::SaveDiagramTitle),
                            texts_.LangText(MainTextId::PictureFilter), lastPictureDir_, "", "png");
    if (!chosen) {
        return;
    }
    lastPictureDir_ = chosen->parent_path();
    const PictureFile file = PictureFileFor(*chosen);
    const Outcome saved = SaveDiagramPicture(monitor_->diagram(), file);
    reporter_.ShowStatus(Reporter::kResultPanel,
                         texts_.LangText(MainTextId::DiagramPicture) +
                             (saved ? texts_.LangText(MainTextId::SavedIn) + file.path.string()
                                    : texts_.LangText(MainTextId::CannotBeWritten) +
                                          file.path.string() + " (" + saved.reason() + ")"));
}

void TMainForm::MISaveReportClick() {
    BuildPages();
    // The time is taken before the dialog opens. The report's "made" stamp and the suggested name
    // therefore date from when the entry was chosen, not from when the dialog was closed.
    const double now = LocalNowDays();
    const QDate today = QDate::currentDate();
    const auto chosen = files_.SaveFileName(
        texts_.LangText(MainTextId::SaveSensorReportEntry),
        texts_.LangText(MainTextId::ReportFilter), lastReportDir_,
        SuggestedReportName(types_, today.toString(Qt::ISODate).toStdString()), "pdf");
    if (!chosen) {
        return;
    }
    lastReportDir_ = chosen->parent_path();
    // What the service pages hold goes in once the sensor gave it: a result, not an empty field.
    const CalibrationTestGrid testGrid = calTest_->test().Grid(texts_);
    // A grid counts as tested when any row has a non-empty second column. If every result cell is
    // empty, the section stays out of the report.
    const bool tested =
        std::ranges::any_of(testGrid, [](const auto& row) { return !row[1].empty(); });
    const auto& outputs = converterCal_->calibration().outputs;
    // An output counts as calibrated when TmpCal0 or TmpCal20 is non-zero. If all outputs hold
    // zero in both, no output calibration goes into the report.
    const bool calibrated = std::ranges::any_of(
        outputs, [](const TmpOutputCal& cal) { return cal.TmpCal0 != 0 || cal.TmpCal20 != 0; });
    const DiagramWidget& diagram = monitor_->diagram();
    ReportSource source{
        .made = DateText(now) + " " + TimeText(now),
        .types = types_,
        .manufacturerMode = settings_.ManufacturerMode,
        .parameters = parameters_.DialogParameters,
        .standard = parameters_.StandardParameters,
        .block = TransferTypeOf(types_.CurrentType).block,
        .unit = FlowUnitByTag(settings_.flowUnitTag),
        .zeroPoint = zeroPower_->ZeroRead(),
    };
    if (calibrated) {
        source.outputCalibration = outputs;
    }
    if (tested) {
        source.calibrationTest = testGrid;
    }
    // The M0 table and the diagram shown with it go in together, and only when a table has been
    // read.
    if (debug_->M0TableRead()) {
        source.m0Table = debug_->M0TableRead();
        source.m0Diagram = debug_->ShownDiagram();
    }
    // The render lambda keeps a reference to the monitor's diagram. This holds only because the
    // report is built and written within this method, while the diagram still exists.
    source.diagrams.push_back(
        {texts_.LangText(MainTextId::Diagram), QSizeF(diagram.size()),
         [&diagram](QPainter& painter) { diagram.Render(painter, diagram.size()); }});
    // On failure the status line names the chosen path and the Outcome's reason in brackets.
    const Outcome written = WriteSensorReport(BuildSensorReport(source, texts_), *chosen);
    reporter_.ShowStatus(Reporter::kResultPanel,
                         texts_.LangText(MainTextId::ReportFile) +
                             (written ? texts_.LangText(MainTextId::SavedIn) + chosen->string()
                                      : texts_.LangText(MainTextId::CannotBeWritten) +
                                            chosen->string() + " (" + written.reason() + ")"));
}

} // namespace flow::ui

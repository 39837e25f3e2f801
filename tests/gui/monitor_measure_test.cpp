/*
 * Drives the main form through its named actions against a simulated sensor bus, using the
 * MainFormTest fixture. The actions cover start and stop, clear, text and workbook import and
 * export, and view menus. Results are read back from the record table, the diagram image's pixels,
 * status texts and the prompts the form raises. Each file action is preceded by files_.Script with
 * the path it should use. The table keeps its titles in row 0, so record rows start at 1 and end
 * at the first empty cell.
 */
#include "flowsim/bus.h"
#include "flowsim/sensor.h"
#include "gui_fixture.h"
#include "main_form_support.h"
#include "ui/diagram_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <cmath>

namespace flow::ui {
namespace {

TEST_F(MainFormTest, MeasuresTheSimulatedSensorIntoDiagramAndTable) {
    ASSERT_TRUE(form_->action("ALStart")->isEnabled());
    form_->action("ALStart")->trigger();
    EXPECT_FALSE(form_->action("ALStart")->isEnabled());
    EXPECT_TRUE(form_->action("ALStop")->isEnabled());
    ASSERT_TRUE(WaitForRecords(*form_, 5));
    form_->action("ALStop")->trigger();
    EXPECT_TRUE(form_->action("ALStart")->isEnabled());

    auto* flow = form_->findChild<QLineEdit*>("EFlowOut1");
    EXPECT_TRUE(flow->text().contains("ml/s")) << flow->text().toStdString();
    auto* table = form_->findChild<QTableView*>("StGRead");
    const QAbstractItemModel* model = table->model();
    // The model's row count is 32002 however few records arrived, so filled rows are found by
    // empty cells, not by rowCount.
    EXPECT_EQ(model->rowCount(), 32002);
    int flowColumn = -1;
    // There is no break, so the last column whose title starts with "flow" wins.
    for (int c = 0; c < model->columnCount(); ++c) {
        // "flow" in the dialog protocols, "flow_f_uls" in the one the simulated sensor streams
        if (model->index(0, c).data().toString().startsWith("flow")) {
            flowColumn = c;
        }
    }
    ASSERT_GE(flowColumn, 0);

    // Every stored record is a vertex of the flow 1 curve at x = 50 + slot.
    const QImage& diagram = form_->findChild<DiagramWidget*>("PB")->image();
    int records = 0;
    for (int row = 1; !model->index(row, flowColumn).data().toString().isEmpty(); ++row) {
        const double value = model->index(row, flowColumn).data().toString().toDouble();
        const int x = 50 + row - 1;
        // The expected vertex puts 10000 at 128 pixels above baseline 193. A value of 5000 gives
        // lround(64), so y is 129.
        const int y = 193 - static_cast<int>(std::lround(value * 128 / 10000));
        EXPECT_EQ(diagram.pixelColor(x, y), QColor(0x00, 0xFF, 0x00)) << "slot " << row - 1;
        ++records;
    }
    EXPECT_GE(records, 5);
    // At y 100, record 0's column is expected red and record 50's column gray.
    EXPECT_EQ(diagram.pixelColor(50, 100), QColor(0xFF, 0x00, 0x00)) << "record 0";
    EXPECT_EQ(diagram.pixelColor(100, 100), QColor(128, 128, 128)) << "record 50";

    form_->action("ALClear")->trigger();
    EXPECT_TRUE(model->index(1, 0).data().toString().isEmpty());
}

TEST_F(MainFormTest, TableColumnsHoldTheirTitlesAndValuesAtAnyFont) {
    auto* table = form_->findChild<QTableView*>("StGRead");
    form_->action("ALStart")->trigger();
    ASSERT_TRUE(WaitForRecords(*form_, 5));
    form_->action("ALStop")->trigger();
    ASSERT_FALSE(table->model()->index(1, 1).data().toString().isEmpty());
    // An empty list from CutCells is the pass condition; its entries are printed on failure.
    EXPECT_TRUE(CutCells(*table, 5).isEmpty()) << CutCells(*table, 5).join(", ").toStdString();
    const int dateWidth = table->columnWidth(0);

    QFont larger = table->font();
    // Doubling the point size must widen column 0, so column widths follow the font rather than
    // staying fixed.
    larger.setPointSizeF(larger.pointSizeF() * 2);
    table->setFont(larger);
    EXPECT_GT(table->columnWidth(0), dateWidth);
    EXPECT_TRUE(CutCells(*table, 5).isEmpty()) << CutCells(*table, 5).join(", ").toStdString();

    // An import brings texts that no format bounds; each cell ends with a TAB.
    const std::filesystem::path file = home_ / "wide.txt";
    // Nine empty lines come before the title line, the same layout WriteLongLog uses.
    std::ofstream(file) << std::string(9, '\n') << "date\ttime\tflow\tnote\t\n"
                        << "13.12.2026\t03:30:15\t5000\tthe pump was switched over here\t\n";
    files_.Script(file);
    form_->action("MIImportText")->trigger();
    ASSERT_TRUE(WaitForImport(*form_));
    ASSERT_EQ(table->model()->index(1, 3).data().toString(), "the pump was switched over here");
    EXPECT_TRUE(CutCells(*table, 1).isEmpty()) << CutCells(*table, 1).join(", ").toStdString();
}

TEST_F(MainFormTest, VolumeAutoResetTakesEffectDuringARun) {
    const QAbstractItemModel* model = form_->findChild<QTableView*>("StGRead")->model();
    // Counts filled rows from row 1 by column 0, so the result excludes the title row.
    const auto records = [model] {
        int row = 1;
        while (!model->index(row, 0).data().toString().isEmpty()) {
            ++row;
        }
        return row - 1;
    };
    form_->action("ALStart")->trigger();
    ASSERT_TRUE(WaitForRecords(*form_, 3));
    int volumeColumn = -1;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->index(0, c).data().toString() == "vol_f") {
            volumeColumn = c;
        }
    }
    ASSERT_GE(volumeColumn, 0);
    const auto volume = [&](int record) {
        return model->index(record, volumeColumn).data().toString().trimmed().toDouble();
    };
    // The next request asks for the reset; the answers after it count from there.
    form_->findChild<QCheckBox*>("ChBVolAutoReset")->setChecked(true);
    // The record count at the moment the box is checked marks where the reset request can first
    // take effect.
    const int checkedAt = records();
    ASSERT_TRUE(WaitForRecords(*form_, checkedAt + 3));
    form_->action("ALStop")->trigger();
    // The volume at checkedAt is still the running total, before any reset.
    const double total = volume(checkedAt);
    EXPECT_GT(total, 0.0);
    // Starts two records later to skip an answer that may predate the reset request. Each later
    // volume must stay under half the total, which tells a restart from zero apart from continued
    // counting.
    for (int record = checkedAt + 2; record <= records(); ++record) {
        EXPECT_LT(volume(record), total / 2) << "record " << record << " of " << total;
    }
}

TEST_F(MainFormTest, RefreshWarningTakesTheOutputIntervalOfTheBlockReadFromTheSensor) {
    // Once restarted, the sensor streams auto mode 11 every 100 ms: 9 records in 0.9 s.
    flowsim::Sensor& sensor = form_->SimulatedBus().sensor(0);
    constexpr std::size_t kSerialConfig = 0xF000 + 0x82;
    // The byte is changed and sealed before ALReadParameter, so the parameter read that follows
    // picks up the new output mode.
    sensor.CodeFlash()[kSerialConfig] = 11;
    sensor.SealParameterBlock();
    // A reference to the prompt list, so its size reflects prompts raised later in the test.
    const auto& warnings = prompts_.asked();
    form_->action("ALReadParameter")->trigger();
    ASSERT_TRUE(warnings.empty()) << warnings.front().text;

    // A refresh of 10 cycles cannot fill in 0.9 s with 9 records, so starting must warn once.
    form_->action("MIDrawDia10")->trigger();
    form_->action("ALStart")->trigger();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(
        warnings[0].text.starts_with("The Value in Menu: View -> Diagram -> Refresh -> Cycles"))
        << warnings[0].text;
    EXPECT_TRUE(form_->action("ALStop")->isEnabled()) << "the measurement runs all the same";
    form_->action("ALStop")->trigger();

    // Five cycles arrive in time, so the count stays at one.
    form_->action("MIDrawDia5")->trigger();
    form_->action("ALStart")->trigger();
    EXPECT_TRUE(form_->action("ALStop")->isEnabled());
    form_->action("ALStop")->trigger();
    EXPECT_EQ(warnings.size(), 1) << "five records arrive in time";
}

TEST_F(MainFormTest, LogsExportsAndImportsTheMeasurement) {
    const QAbstractItemModel* model = form_->findChild<QTableView*>("StGRead")->model();
    form_->action("MILogReport")->trigger();
    files_.Script(home_ / "run");
    form_->action("ALStart")->trigger();
    ASSERT_TRUE(WaitForRecords(*form_, 2));
    form_->action("ALStop")->trigger();
    // The run was scripted as "run" but is read as run.txt, so the log gets the .txt extension.
    std::ifstream logFile(home_ / "run.txt");
    std::vector<std::string> log;
    for (std::string line; std::getline(logFile, line);) {
        log.push_back(line);
    }
    ASSERT_GT(log.size(), 10u);
    EXPECT_EQ(log[6].rfind("Sensor: KXxx.xx", 0), 0u) << log[6];

    QStringList rows;
    // The row keys start at row 0, so the titles are included alongside column 0 and column 3 of
    // each record.
    for (int r = 0; !model->index(r, 0).data().toString().isEmpty(); ++r) {
        rows << model->index(r, 0).data().toString() + model->index(r, 3).data().toString();
    }
    // With 2 records there are 3 rows, so the log must hold 12 lines.
    EXPECT_EQ(rows.size(), static_cast<int>(log.size()) - 9) << "titles and one line per record";

    files_.Script(home_ / "export");
    form_->action("MIExportText")->trigger();
    form_->action("ALClear")->trigger();
    EXPECT_TRUE(model->index(1, 0).data().toString().isEmpty());
    // The export was scripted as "export" and is imported from export.txt.
    files_.Script(home_ / "export.txt");
    form_->action("MIImportText")->trigger();
    ASSERT_TRUE(WaitForImport(*form_));
    QStringList imported;
    for (int r = 0; r < rows.size(); ++r) {
        imported << model->index(r, 0).data().toString() + model->index(r, 3).data().toString();
    }
    EXPECT_EQ(imported, rows);

    // The same through a workbook; a legacy name is written as .xlsx.
    const auto* status = form_->findChild<QLabel*>("SBarPanel1");
    ASSERT_TRUE(form_->action("MIExportExcel")->isEnabled()) << "the spreadsheet probe";
    // The name is scripted with .xls, but the import reads book.xlsx.
    files_.Script(home_ / "book.xls");
    form_->action("MIExportExcel")->trigger();
    EXPECT_EQ(status->text(), "Excel-Export: okay, has been done successfully");
    form_->action("ALClear")->trigger();
    EXPECT_TRUE(model->index(1, 0).data().toString().isEmpty());
    files_.Script(home_ / "book.xlsx");
    form_->action("MIImportExcel")->trigger();
    ASSERT_TRUE(WaitForImport(*form_));
    EXPECT_EQ(status->text(), "Excel-Import: okay, has been done successfully");
    QStringList fromBook;
    for (int r = 0; r < rows.size(); ++r) {
        fromBook << model->index(r, 0).data().toString() +
                        model->index(r, 3).data().toString().trimmed();
    }
    QStringList trimmed;
    for (const QString& row : rows) {
        // left(10) stands for the ten-character column 0 text, as in a dd.mm.yyyy date. The rest
        // is trimmed like column 3 on the workbook side, since the workbook round trip drops
        // blanks around that text.
        trimmed << row.left(10) + row.mid(10).trimmed();
    }
    EXPECT_EQ(fromBook, trimmed);
}

// A log of 200 000 records, more than the table takes.
std::filesystem::path WriteLongLog(const std::filesystem::path& home) {
    // Writes nine empty lines, a title line, then 200000 records with ascending flow values.
    const std::filesystem::path file = home / "long.txt";
    std::ofstream out(file);
    out << std::string(9, '\n') << "date\ttime\tflow\t\n";
    for (int i = 0; i < 200000; ++i) {
        out << "13.12.2026\t10:00:00\t" << i << "\t\n";
    }
    return file;
}

TEST_F(MainFormTest, ALongImportReadsOnAWorkerWhileTheWindowGoesOn) {
    files_.Script(WriteLongLog(home_));
    const auto* progress = form_->findChild<QProgressBar*>("SBarProgress");
    form_->action("MIImportText")->trigger();
    // The window's thread is back at once and shows the progress; nothing may fill the table
    // before the import does.
    EXPECT_FALSE(progress->isHidden());
    // While the worker reads, both imports and measurement start stay disabled.
    EXPECT_FALSE(form_->action("MIImportText")->isEnabled());
    EXPECT_FALSE(form_->action("MIImportExcel")->isEnabled());
    EXPECT_FALSE(form_->action("ALStart")->isEnabled());
    ASSERT_TRUE(WaitForImport(*form_));
    EXPECT_TRUE(progress->isHidden());
    EXPECT_TRUE(form_->action("MIImportText")->isEnabled());
    EXPECT_TRUE(form_->action("ALStart")->isEnabled());
    // Of 200000 records only as many as the table holds are filled, 32000 rows with the titles.
    EXPECT_EQ(FilledRows(*form_), 32000) << "the titles and as many records as the table takes";
}

TEST_F(MainFormTest, ClosingTheWindowDuringAnImportStopsTheRead) {
    files_.Script(WriteLongLog(home_));
    form_->action("MIImportText")->trigger();
    ASSERT_TRUE(form_->findChild<ImportRunner*>()->running());
    form_->close();
    // There is no further assertion; the test passes if closing and destroying the form mid-import
    // returns normally.
    form_.reset();
}

TEST_F(MainFormTest, ScrollBarAndTableSelectionMoveTheCursorOnceSomethingWasShown) {
    auto* scrollBar = form_->findChild<QScrollBar*>("ScrollBar");
    auto* table = form_->findChild<QTableView*>("StGRead");
    // Before any record is shown, moving the scroll bar leaves no current cell.
    scrollBar->setValue(300);
    EXPECT_FALSE(table->currentIndex().isValid()) << "nothing shown yet";

    form_->action("ALStart")->trigger();
    ASSERT_TRUE(WaitForRecords(*form_, 4));
    form_->action("ALStop")->trigger();
    const int newest = table->currentIndex().row();
    EXPECT_GT(newest, 1) << "each display refresh selects the newest record";
    EXPECT_FALSE(table->model()->index(newest, 0).data().toString().isEmpty());
    EXPECT_TRUE(table->model()->index(newest + 1, 0).data().toString().isEmpty());
    scrollBar->setValue(3);
    // The current row is the scroll value plus one: value 3 selects row 4, past the title row.
    EXPECT_EQ(table->currentIndex().row(), 4);

    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    // The table tab must be current so the click lands on a visible cell.
    pc1()->setCurrentWidget(form_->findChild<QWidget*>("TSTable"));
    const QRect cell = table->visualRect(table->model()->index(2, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    // Clicking row 2 sets the scroll value to 1, the same offset in reverse.
    EXPECT_EQ(scrollBar->value(), 1);
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(table->currentIndex().row(), 3);
    EXPECT_EQ(scrollBar->value(), 2) << "a cell chosen with the keyboard moves the cursor too";
}

TEST_F(MainFormTest, ValueFieldsFollowTheShowMeasuringValuesItems) {
    // Start restarts the form with this configuration text: flow 1 off and temperature on.
    Start(std::string(kEnglishConfig) + "SHOW_MEAS_FLOW1=OFF\nSHOW_MEAS_TEMPERATURE=ON\n");
    auto shown = [this] {
        QStringList fields;
        for (const char* name : {"EFlowOut1", "EFlowOut2", "ETempOut"}) {
            if (!form_->findChild<QLineEdit*>(name)->isHidden()) {
                fields << name;
            }
        }
        return fields;
    };
    EXPECT_EQ(shown(), QStringList{"ETempOut"});
    form_->action("MIShowMeasFlow1")->trigger();
    form_->action("MIShowMeasFlow2")->trigger();
    EXPECT_EQ(shown(), QStringList({"EFlowOut1", "EFlowOut2", "ETempOut"}));
    form_->action("MIShowMeasTemp")->trigger();
    // Switching a diagram curve leaves the value fields as they were.
    form_->action("MIShowDiaFlow2")->trigger();
    EXPECT_EQ(shown(), QStringList({"EFlowOut1", "EFlowOut2"})) << "the diagram items do not";
    form_->action("MIShowMeasFlow2")->trigger();
    EXPECT_EQ(shown(), QStringList{"EFlowOut1"});
}

TEST_F(MainFormTest, MouseOverTheDiagramReadsTimeFlowAndDeviation) {
    auto* diagram = form_->findChild<DiagramWidget*>("PB");
    auto* readout = form_->findChild<QLabel*>("LMouse");
    auto moveTo = [diagram](QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, diagram->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(diagram, &move);
    };
    // With the diagram mapping, x 100 is slot 50 and reads 1.00 s, so x 60 reads 0.20 s. y 129
    // reads 5 ml/s, and y 321, 128 pixels below 193, reads -10. x 40 lies before slot 0 and reads
    // 0.00 s. Only the first point also shows the deviation.
    moveTo({100, 129});
    EXPECT_EQ(readout->text(), "T = 1.00 s / Flow = 5  ml/s | StDev [ps] = 500");
    moveTo({40, 321});
    EXPECT_EQ(readout->text(), "T = 0.00 s / Flow = -10  ml/s");
    moveTo({60, 20});
    EXPECT_EQ(readout->text(), "T = 0.20 s");
}

TEST_F(MainFormTest, DialogProtocolListFollowsTheValueKindOfTheType) {
    auto items = [this] {
        auto* box = form_->findChild<QComboBox*>("CBSerialModeDialog");
        QStringList texts;
        for (int i = 0; i < box->count(); ++i) {
            texts << box->itemText(i);
        }
        return std::make_pair(texts, box->currentText());
    };
    // The sample type table starts with a float-value firmware.
    EXPECT_EQ(items(), std::make_pair(QStringList{"Dialog Type 11"}, QString("Dialog Type 11")));
    // Restarting with this device section yields 8 dialog protocols, with "Dialog Type 2"
    // preselected.
    Start(std::string(kEnglishConfig) +
          "[DEVICE]\nIDENTCODE=19\nTYPE=0\nSUBTYPE=0\nFIRMWARE=242\nMODEL=0\n");
    const auto [texts, current] = items();
    EXPECT_EQ(texts.size(), 8);
    EXPECT_EQ(current, "Dialog Type 2") << "the start value";
}

TEST_F(MainFormTest, FlowUnitMenuRelabelsTheScale) {
    auto* scale = form_->findChild<QLineEdit*>("EMaxFlow");
    EXPECT_EQ(scale->text(), "10");
    form_->action("MIFU_lmin")->trigger();
    // 10 ml/s times 60 is 600 ml/min, shown as 0.6 in l/min.
    EXPECT_EQ(scale->text(), "0.6");
    EXPECT_TRUE(form_->action("MIFU_lmin")->isChecked());
}

TEST_F(MainFormTest, ScaleFieldsTakeNumbersWithinTheirLimits) {
    auto* maxFlow = form_->findChild<QLineEdit*>("EMaxFlow");
    auto* maxStDev = form_->findChild<QLineEdit*>("EMaxStDev");
    EXPECT_TRUE(maxStDev->isHidden()) << "shown with the deviation curve only";
    form_->action("MIShowStDev")->trigger();
    EXPECT_FALSE(maxStDev->isHidden());
    // Non-numeric text falls back to 10 and 1000. Numbers below the lower limit are raised to 0.01
    // and 100.
    const std::tuple<QLineEdit*, const char*, const char*> entries[] = {
        {maxFlow, "abc", "10"},    {maxFlow, "0.001", "0.01"}, {maxFlow, "2.5", "2.5"},
        {maxStDev, "abc", "1000"}, {maxStDev, "50", "100"},    {maxStDev, "2000", "2000"},
    };
    for (const auto& [field, typed, shown] : entries) {
        field->setText(typed);
        // Emitting editingFinished runs the form's check without moving the focus.
        emit field->editingFinished();
        EXPECT_EQ(field->text(), shown) << typed;
    }
}

} // namespace
} // namespace flow::ui

#include "event_loop_gap_meter.h"
#include "fake_ftdi_api.h"
#include "flowsim/bus.h"
#include "flowsim/sensor.h"
#include "gui_fixture.h"
#include "pty_peer.h"
#include "sim_process.h"
#include "ui/diagram_widget.h"
#include "ui/zero_power_panel.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

namespace flow::ui {
namespace {

// Lets the running measurement store `count` records in the table; false if they do not come.
bool WaitForRecords(const TMainForm& form, int count) {
    const QAbstractItemModel* model = form.findChild<QTableView*>("StGRead")->model();
    return QTest::qWaitFor(
        [model, count] { return !model->index(count, 0).data().toString().isEmpty(); }, 30000);
}

// Table rows in use: the titles and one row per record.
int FilledRows(const TMainForm& form) {
    const QAbstractItemModel* model = form.findChild<QTableView*>("StGRead")->model();
    int rows = 0;
    while (!model->index(rows, 0).data().toString().isEmpty()) {
        ++rows;
    }
    return rows;
}

// Lines of a text file.
std::vector<std::string> FileLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A flow that stays at `mean` ul/s.
flowsim::FlowProfile Steady(double mean) {
    flowsim::FlowProfile steady;
    steady.mean = mean;
    steady.amplitude = 0.0;
    steady.noise = 0.0;
    steady.zero_drift = 0.0;
    return steady;
}

// The cells among the first `rows` records and the titles that the table cuts: wider, as its
// delegate lays them out, than their column leaves beside the grid line.
QStringList CutCells(const QTableView& table, int rows) {
    QStyleOptionViewItem option;
    option.initFrom(&table);
    option.font = table.font();
    const int grid = table.showGrid() ? 1 : 0;
    QStringList cut;
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c < table.model()->columnCount(); ++c) {
            const QModelIndex index = table.model()->index(r, c);
            const QString text = index.data().toString();
            const int room = table.columnWidth(c) - grid;
            if (!text.isEmpty() && (table.itemDelegate()->sizeHint(option, index).width() > room ||
                                    table.fontMetrics().horizontalAdvance(text) > room)) {
                cut << QString("%1/%2 \"%3\"").arg(r).arg(c).arg(text);
            }
        }
    }
    return cut;
}

// The captions of the interface menu, the checked one marked with "*".
QStringList InterfaceMenu(const TMainForm& form) {
    QStringList items;
    for (QAction* item : form.findChild<QMenu*>("MIInterfaceSelect")->actions()) {
        items << item->text() + (item->isChecked() ? "*" : "");
    }
    return items;
}

TEST_F(MainFormTest, CommandsCarryTheirShortcuts) {
    const std::pair<const char*, const char*> shortcuts[] = {
        {"ALStart", "F3"},
        {"ALStop", "Esc"},
        {"ALResetUSB", "F4"},
        {"ALResetSensor", "Alt+R"},
        {"ALClear", "Alt+Del"},
        {"ALShowMonitor", "F8"},
        {"ALEnd", "F10"},
        {"ALReadParameter", "Ctrl+R"},
        {"ALWriteParameter", "Ctrl+W"},
        {"ALVerifyParameter", "Ctrl+E"},
        {"ALResetVol", "Alt+V"},
        {"ALIdent", "Alt+I"},
        {"ALDownload", "Alt+D"},
        {"ALSetZero", "Alt+Z"},
        {"ALSetZeroAbs", "Alt+A"},
        {"ALPowerOn", "Alt+Q"},
        {"MIBoot", "Alt+B"},
        {"MITest", "Alt+C"},
        {"MIHelpDoc", "F1"},
    };
    for (const auto& [name, keys] : shortcuts) {
        auto* command = form_->findChild<QAction*>(name);
        ASSERT_NE(command, nullptr) << name;
        EXPECT_EQ(command->shortcut(), QKeySequence(keys)) << name;
    }
}

TEST_F(MainFormTest, CaptionNamesTheSelectedSensorType) {
    EXPECT_TRUE(form_->windowTitle().startsWith("Monitor for Flow Sensor Type "))
        << form_->windowTitle().toStdString();
    EXPECT_GT(form_->windowTitle().size(), QString("Monitor for Flow Sensor Type ").size());
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Monitor") << "the application title";
    QGuiApplication::setApplicationDisplayName("stale");
    form_->action("MILDt")->trigger();
    EXPECT_TRUE(form_->windowTitle().startsWith(QString::fromUtf8("Monitor für Flow-Sensor Typ ")));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Monitor") << "renewed with the language";
}

TEST_F(MainFormTest, VersionMenuSelectsAnotherType) {
    QMenu* versions = form_->findChild<QMenu*>("MIVersion");
    EXPECT_TRUE(versions->menuAction()->isVisible());
    // Every selectable entry, as "submenu/caption", checked ones marked.
    std::function<void(QMenu*, QString, std::map<QString, QAction*>&)> walk =
        [&walk](QMenu* menu, QString path, std::map<QString, QAction*>& entries) {
            for (QAction* item : menu->actions()) {
                if (item->menu() != nullptr) {
                    walk(item->menu(), path + item->text() + "/", entries);
                } else if (item->isCheckable()) {
                    entries[path + item->text()] = item;
                }
            }
        };
    auto entries = [&] {
        std::map<QString, QAction*> found;
        walk(versions, "", found);
        return found;
    };
    auto checked = [&] {
        QStringList names;
        for (const auto& [name, item] : entries()) {
            if (item->isChecked()) {
                names << name;
            }
        }
        return names;
    };
    const QStringList before = checked();
    ASSERT_EQ(before.size(), 1);
    const auto all = entries();
    const auto other = std::find_if(
        all.begin(), all.end(), [](const auto& entry) { return entry.first.contains("PN.51"); });
    ASSERT_NE(other, all.end());
    const QString chosen = other->first;
    const QString title = form_->windowTitle();
    other->second->trigger();
    EXPECT_EQ(checked(), QStringList{chosen});
    EXPECT_NE(form_->windowTitle(), title);
    EXPECT_TRUE(form_->windowTitle().contains("PN.51")) << form_->windowTitle().toStdString();
}

TEST_F(MainFormTest, F8TogglesBetweenMonitorAndTable) {
    QAction* f8 = form_->action("ALShowMonitor");
    EXPECT_EQ(currentPage(), "TSMonitor");
    f8->trigger();
    EXPECT_EQ(currentPage(), "TSTable");
    f8->trigger();
    EXPECT_EQ(currentPage(), "TSMonitor");
    pc1()->setCurrentWidget(form_->findChild<QWidget*>("TSIdent"));
    f8->trigger();
    EXPECT_EQ(currentPage(), "TSMonitor");
}

TEST_F(MainFormTest, SwitchingTheLanguageAndBackRestoresEveryCaption) {
    // Every caption, hint and item list of the window, except the status lines.
    auto captions = [this] {
        QStringList texts;
        for (QAction* a : form_->findChildren<QAction*>()) {
            texts << a->objectName() + "=" + a->text() + "|" + a->toolTip();
        }
        for (QTabWidget* tabs : form_->findChildren<QTabWidget*>()) {
            for (int i = 0; i < tabs->count(); ++i) {
                texts << tabs->tabText(i);
            }
        }
        for (QWidget* w : form_->findChildren<QWidget*>()) {
            if (w->objectName().startsWith("SBar") || w->objectName() == "MemoStatus") {
                continue;
            }
            QString text = w->objectName() + ":" + w->toolTip();
            if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                text += "|" + button->text();
            } else if (auto* label = qobject_cast<QLabel*>(w)) {
                text += "|" + label->text();
            } else if (auto* box = qobject_cast<QComboBox*>(w)) {
                for (int i = 0; i < box->count(); ++i) {
                    text += "|" + box->itemText(i);
                }
            } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
                text += "|" + memo->toPlainText();
            } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
                text += "|" + group->title();
            } else if (auto* list = qobject_cast<QListWidget*>(w)) {
                for (int i = 0; i < list->count(); ++i) {
                    text += "|" + list->item(i)->text();
                }
            } else if (auto* grid = qobject_cast<QTableWidget*>(w)) {
                for (int c = 0; c < grid->columnCount() && grid->rowCount() > 0; ++c) {
                    text += "|" + (grid->item(0, c) ? grid->item(0, c)->text() : QString());
                }
                for (int i = 0; i < grid->rowCount(); ++i) {
                    text += "|" + (grid->item(i, 0) ? grid->item(i, 0)->text() : QString());
                }
            }
            texts << text;
        }
        return texts;
    };
    EXPECT_EQ(form_->action("ALClear")->text(), "CLEAR");
    const QStringList english = captions();
    EXPECT_TRUE(english.contains(
        "CBMeasTime:Measuring Interval|10 ms|20 ms|50 ms|100 ms|200 ms|500 ms|1 s|2 s|5 s|10 "
        "s|20 s|1 min"))
        << english.filter("CBMeasTime").join("\n").toStdString();
    form_->action("MILDt")->trigger();
    EXPECT_EQ(form_->action("ALClear")->text(), QString::fromUtf8("LÖSCHEN"));
    const QStringList german = captions();
    EXPECT_NE(german.filter("CBSerialModeDialog"), english.filter("CBSerialModeDialog"));
    EXPECT_NE(german.filter("MemoHelp"), english.filter("MemoHelp"));
    for (const char* name : {"GBFlowCal", "CLBG_Config0", "StF_linTabPos", "LF_CreepFlow"}) {
        EXPECT_NE(german.filter(name), english.filter(name)) << name;
    }
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen")
        << "Qt's own buttons follow the language";
    form_->action("MIBanner")->trigger();
    EXPECT_TRUE(form_->action("MILEn")->isChecked());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
    const QStringList back = captions();
    EXPECT_EQ(back.size(), english.size());
    for (qsizetype i = 0; i < std::min(back.size(), english.size()); ++i) {
        EXPECT_EQ(back[i], english[i]);
    }
}

TEST_F(MainFormTest, MessageWindowShowsResultLinesAndFollowsItsMenuEntry) {
    auto* window = form_->findChild<QWidget*>("TStateForm");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(form_->action("MIOptMessageWindow")->isChecked());
    auto* memo = window->findChild<QPlainTextEdit*>("MemoStatus");
    EXPECT_TRUE(memo->toPlainText().contains("Read Configuration from File: MONITOR.INI"));
    // The converter switches the supply on before MONITOR.INI chooses the language.
    EXPECT_TRUE(memo->toPlainText().contains(QString::fromUtf8("Sensor: Versorgung ein")))
        << memo->toPlainText().toStdString();
    window->hide();
    EXPECT_FALSE(form_->action("MIOptMessageWindow")->isChecked());
}

TEST_F(MainFormTest, SimulatedSensorIsTheInterfaceAndStartIsEnabled) {
    auto* sim = form_->findChild<QAction*>("MIInterface_SIM");
    ASSERT_NE(sim, nullptr);
    EXPECT_TRUE(sim->isChecked());
    EXPECT_TRUE(form_->action("ALStart")->isEnabled());
    EXPECT_FALSE(form_->action("ALStop")->isEnabled());
}

TEST_F(MainFormTest, InterfaceMenuListsNamedPortsFirstAndF4ScansAgain) {
    test::PtyPeer port({});
    Start(kEnglishConfig, true, {port.path()});
    auto names = [this] { return InterfaceMenu(*form_); };
    auto* panel = form_->findChild<QLabel*>("SBarPanel0");
    const QString path = QString::fromStdString(port.path());
    EXPECT_EQ(names(), QStringList({path + "*", "SIM"}));
    EXPECT_EQ(panel->text(), path);

    form_->findChild<QAction*>("MIInterface_SIM")->trigger();
    EXPECT_EQ(names(), QStringList({path, "SIM*"}));
    EXPECT_EQ(panel->text(), "SIM");

    form_->action("ALResetUSB")->trigger();
    EXPECT_EQ(names(), QStringList({path + "*", "SIM"})) << "a new scan opens the first again";
    EXPECT_TRUE(form_->action("ALStart")->isEnabled());
}

TEST_F(MainFormTest, InterfaceMenuListsConvertersBeforeSerialPortsAndFollowsTheConverter) {
    VirtualWaiter clock;
    test::FakeFtdiApi ftdi(clock);
    ftdi.AddDevice({"FT232R USB UART", "A1", kFtOk, 0});
    ftdi.AddDevice({"Busy elsewhere", "B2", kFtDeviceNotOpened, 0});
    ftdi.AddDevice({"FT230X Basic UART", "C9013", kFtOk, 0x0F});
    Start(kEnglishConfig, false, {}, [&ftdi](StartOptions& options) {
        options.scanSystem = true;
        options.ftdi = &ftdi;
        options.serialPorts = [] {
            return std::vector<SerialPortName>{{"ttyS3", ""}, {"ttyUSB7", "usb-Maker_X7-if00"}};
        };
    });
    auto names = [this] { return InterfaceMenu(*form_); };
    auto* panel = form_->findChild<QLabel*>("SBarPanel0");
    auto* power = form_->findChild<ZeroPowerPanel*>();
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(names(), QStringList({"USB1*", "USB3", "ttyS3", "ttyUSB7  (usb-Maker_X7-if00)"}));
    EXPECT_EQ(panel->text(), "USB1: FT232R USB UART / SN: A1");
    EXPECT_TRUE(form_->action("ALStart")->isEnabled());
    EXPECT_FALSE(power->power().TestInputHigh()) << "this converter has no test input";

    form_->findChild<QAction*>("MIInterface_USB3")->trigger();
    EXPECT_EQ(panel->text(), "USB3: FT230X Basic UART / SN: C9013");
    EXPECT_EQ(power->power().TestInputHigh(), true) << "opening drove the test input high";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor is gone again";
    form_.reset(); // closes the converter while the fake still stands
}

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
    EXPECT_EQ(model->rowCount(), 32002);
    int flowColumn = -1;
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
        const int y = 193 - static_cast<int>(std::lround(value * 128 / 10000));
        EXPECT_EQ(diagram.pixelColor(x, y), QColor(0x00, 0xFF, 0x00)) << "slot " << row - 1;
        ++records;
    }
    EXPECT_GE(records, 5);
    EXPECT_EQ(diagram.pixelColor(50, 100), QColor(0xFF, 0x00, 0x00)) << "record 0";
    EXPECT_EQ(diagram.pixelColor(100, 100), QColor(128, 128, 128)) << "record 50";

    form_->action("ALClear")->trigger();
    EXPECT_TRUE(model->index(1, 0).data().toString().isEmpty());
}

TEST_F(MainFormTest, SensorThatGoesAwayStopsTheRunAndF4AndStartMeasureAgainOnceItIsBack) {
    // flowsensor-sim on a path of its own, ended as a crash or a pulled cable would end it and
    // started again on the same path.
    const std::string path = (home_ / "sensor").string();
    const std::vector<std::string> simOptions{"--link", path, "--seconds", "600"};
    std::optional<test::SimProcess> sim(std::in_place, FLOWSENSOR_SIM_PATH, simOptions);
    ASSERT_FALSE(sim->path().empty());
    Start(kEnglishConfig, false, {path});
    const auto* panel = form_->findChild<QLabel*>("SBarPanel0");
    ASSERT_EQ(panel->text().toStdString(), path);
    QAction* start = form_->action("ALStart");
    QAction* stop = form_->action("ALStop");
    const auto* timer = form_->findChild<QTimer*>("Timer2");
    const std::filesystem::path log = home_ / "run.txt";
    form_->action("MILogReport")->trigger();
    files_.Script(log);

    test::EventLoopGapMeter meter;
    start->trigger();
    ASSERT_TRUE(stop->isEnabled());
    ASSERT_TRUE(WaitForRecords(*form_, 3));
    sim->Kill();
    meter.Restart();
    ASSERT_TRUE(QTest::qWaitFor([start] { return start->isEnabled(); }, 30000));
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(panel->text().toStdString(), path + ": Handle of interface not valid");
    EXPECT_TRUE(form_->action("ALReadParameter")->isEnabled());
    const int rows = FilledRows(*form_);
    EXPECT_EQ(static_cast<int>(FileLines(log).size()) - 9, rows) << "every record is logged";

    sim.reset();
    sim.emplace(FLOWSENSOR_SIM_PATH, simOptions);
    ASSERT_FALSE(sim->path().empty());
    meter.Restart();
    form_->action("ALResetUSB")->trigger();
    EXPECT_EQ(panel->text().toStdString(), path);
    ASSERT_TRUE(start->isEnabled());
    start->trigger();
    ASSERT_TRUE(stop->isEnabled());
    ASSERT_TRUE(WaitForRecords(*form_, rows + 3));
    stop->trigger();
    EXPECT_EQ(static_cast<int>(FileLines(log).size()) - 9, FilledRows(*form_))
        << "the log goes on where it stopped";

    EXPECT_LT(meter.LongestGapMs(), 500.0) << "the window stopped answering meanwhile";
}

TEST_F(MainFormTest, TableColumnsHoldTheirTitlesAndValuesAtAnyFont) {
    auto* table = form_->findChild<QTableView*>("StGRead");
    form_->action("ALStart")->trigger();
    ASSERT_TRUE(WaitForRecords(*form_, 5));
    form_->action("ALStop")->trigger();
    ASSERT_FALSE(table->model()->index(1, 1).data().toString().isEmpty());
    EXPECT_TRUE(CutCells(*table, 5).isEmpty()) << CutCells(*table, 5).join(", ").toStdString();
    const int dateWidth = table->columnWidth(0);

    QFont larger = table->font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    table->setFont(larger);
    EXPECT_GT(table->columnWidth(0), dateWidth);
    EXPECT_TRUE(CutCells(*table, 5).isEmpty()) << CutCells(*table, 5).join(", ").toStdString();

    // An import brings texts that no format bounds; each cell ends with a TAB.
    const std::filesystem::path file = home_ / "wide.txt";
    std::ofstream(file) << std::string(9, '\n') << "date\ttime\tflow\tnote\t\n"
                        << "13.12.2026\t03:30:15\t5000\tthe pump was switched over here\t\n";
    files_.Script(file);
    form_->action("MIImportText")->trigger();
    ASSERT_EQ(table->model()->index(1, 3).data().toString(), "the pump was switched over here");
    EXPECT_TRUE(CutCells(*table, 1).isEmpty()) << CutCells(*table, 1).join(", ").toStdString();
}

TEST_F(MainFormTest, VolumeAutoResetTakesEffectDuringARun) {
    const QAbstractItemModel* model = form_->findChild<QTableView*>("StGRead")->model();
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
    const int checkedAt = records();
    ASSERT_TRUE(WaitForRecords(*form_, checkedAt + 3));
    form_->action("ALStop")->trigger();
    const double total = volume(checkedAt);
    EXPECT_GT(total, 0.0);
    for (int record = checkedAt + 2; record <= records(); ++record) {
        EXPECT_LT(volume(record), total / 2) << "record " << record << " of " << total;
    }
}

TEST_F(MainFormTest, RefreshWarningTakesTheOutputIntervalOfTheBlockReadFromTheSensor) {
    // Once restarted, the sensor streams auto mode 11 every 100 ms: 9 records in 0.9 s.
    flowsim::Sensor& sensor = form_->SimulatedBus().sensor(0);
    constexpr std::size_t kSerialConfig = 0xF000 + 0x82;
    sensor.CodeFlash()[kSerialConfig] = 11;
    sensor.SealParameterBlock();
    QStringList warnings;
    QTimer answerer;
    answerer.setInterval(20);
    QObject::connect(&answerer, &QTimer::timeout, [&warnings] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            warnings << box->text();
            box->accept();
        }
    });
    answerer.start();
    form_->action("ALReadParameter")->trigger();
    ASSERT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();

    form_->action("MIDrawDia10")->trigger();
    form_->action("ALStart")->trigger();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith("The Value in Menu: View -> Diagram -> Refresh -> Cycles"))
        << warnings[0].toStdString();
    EXPECT_TRUE(form_->action("ALStop")->isEnabled()) << "the measurement runs all the same";
    form_->action("ALStop")->trigger();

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
    std::ifstream logFile(home_ / "run.txt");
    std::vector<std::string> log;
    for (std::string line; std::getline(logFile, line);) {
        log.push_back(line);
    }
    ASSERT_GT(log.size(), 10u);
    EXPECT_EQ(log[6].rfind("Sensor: KXxx.xx", 0), 0u) << log[6];

    QStringList rows;
    for (int r = 0; !model->index(r, 0).data().toString().isEmpty(); ++r) {
        rows << model->index(r, 0).data().toString() + model->index(r, 3).data().toString();
    }
    EXPECT_EQ(rows.size(), static_cast<int>(log.size()) - 9) << "titles and one line per record";

    files_.Script(home_ / "export");
    form_->action("MIExportText")->trigger();
    form_->action("ALClear")->trigger();
    EXPECT_TRUE(model->index(1, 0).data().toString().isEmpty());
    files_.Script(home_ / "export.txt");
    form_->action("MIImportText")->trigger();
    QStringList imported;
    for (int r = 0; r < rows.size(); ++r) {
        imported << model->index(r, 0).data().toString() + model->index(r, 3).data().toString();
    }
    EXPECT_EQ(imported, rows);

    // The same through a workbook; a legacy name is written as .xlsx.
    const auto* status = form_->findChild<QLabel*>("SBarPanel1");
    ASSERT_TRUE(form_->action("MIExportExcel")->isEnabled()) << "the spreadsheet probe";
    files_.Script(home_ / "book.xls");
    form_->action("MIExportExcel")->trigger();
    EXPECT_EQ(status->text(), "Excel-Export: okay, has been done successfully");
    form_->action("ALClear")->trigger();
    EXPECT_TRUE(model->index(1, 0).data().toString().isEmpty());
    files_.Script(home_ / "book.xlsx");
    form_->action("MIImportExcel")->trigger();
    EXPECT_EQ(status->text(), "Excel-Import: okay, has been done successfully");
    QStringList fromBook;
    for (int r = 0; r < rows.size(); ++r) {
        fromBook << model->index(r, 0).data().toString() +
                        model->index(r, 3).data().toString().trimmed();
    }
    QStringList trimmed;
    for (const QString& row : rows) {
        trimmed << row.left(10) + row.mid(10).trimmed();
    }
    EXPECT_EQ(fromBook, trimmed);
}

TEST_F(MainFormTest, ScrollBarAndTableSelectionMoveTheCursorOnceSomethingWasShown) {
    auto* scrollBar = form_->findChild<QScrollBar*>("ScrollBar");
    auto* table = form_->findChild<QTableView*>("StGRead");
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
    EXPECT_EQ(table->currentIndex().row(), 4);

    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    pc1()->setCurrentWidget(form_->findChild<QWidget*>("TSTable"));
    const QRect cell = table->visualRect(table->model()->index(2, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(scrollBar->value(), 1);
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(table->currentIndex().row(), 3);
    EXPECT_EQ(scrollBar->value(), 2) << "a cell chosen with the keyboard moves the cursor too";
}

TEST_F(MainFormTest, ValueFieldsFollowTheShowMeasuringValuesItems) {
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
    moveTo({100, 129});
    EXPECT_EQ(readout->text(), "T = 1.00 s / Flow = 5  ml/s | StDev [ps] = 500");
    moveTo({40, 321});
    EXPECT_EQ(readout->text(), "T = 0.00 s / Flow = -10  ml/s");
    moveTo({60, 20});
    EXPECT_EQ(readout->text(), "T = 0.20 s");
}

TEST_F(MainFormTest, ResizedWindowScalesTheDiagramAndItsReadout) {
    form_->SimulatedBus().sensor(0).SetFlowProfile(Steady(5000.0));
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    auto* diagram = form_->findChild<DiagramWidget*>("PB");
    const QSize windowBefore = form_->size();
    const QSize diagramBefore = diagram->size();
    form_->action("ALStart")->trigger();
    ASSERT_TRUE(WaitForRecords(*form_, 5));
    form_->action("ALStop")->trigger();

    form_->resize(1600, 1000);
    QTRY_COMPARE_WITH_TIMEOUT(form_->size(), QSize(1600, 1000), 10000);
    // All the room the window gained goes to the diagram.
    QTRY_COMPARE_WITH_TIMEOUT(diagram->size() - diagramBefore, form_->size() - windowBefore, 10000);
    const QTransform scaled = DiagramTransform(diagram->size());
    ASSERT_GT(scaled.m11(), 1.5);

    // Record 3 lies on the steady 5 ml/s, at 64 of the 128 pixels of the 10 ml/s full scale.
    const QPointF vertex = scaled.map(QPointF(50 + 3, 193 - 64));
    const QImage shown = diagram->grab().toImage();
    EXPECT_EQ(shown.pixelColor(static_cast<int>(vertex.x()), static_cast<int>(vertex.y())),
              QColor(0x00, 0xFF, 0x00));
    QMouseEvent move(QEvent::MouseMove, vertex, diagram->mapToGlobal(vertex), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(diagram, &move);
    EXPECT_EQ(form_->findChild<QLabel*>("LMouse")->text(),
              "T = 0.06 s / Flow = 5  ml/s | StDev [ps] = 500");
}

TEST_F(MainFormTest, SavesTheDiagramAsShownAsPngOrSvgByTheChosenExtension) {
    form_->SimulatedBus().sensor(0).SetFlowProfile(Steady(5000.0));
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    form_->resize(1200, 800);
    auto* diagram = form_->findChild<DiagramWidget*>("PB");
    QTRY_VERIFY_WITH_TIMEOUT(diagram->width() > 1100, 10000);
    form_->action("ALStart")->trigger();
    ASSERT_TRUE(WaitForRecords(*form_, 5));
    form_->action("ALStop")->trigger();
    // Record 3 on the steady 5 ml/s.
    const QPointF vertex = DiagramTransform(diagram->size()).map(QPointF(50 + 3, 193 - 64));
    const auto* status = form_->findChild<QLabel*>("SBarPanel1");

    struct Case {
        const char* chosen;
        const char* written;
        const char* format;
    };
    const Case cases[] = {
        {"diagram", "diagram.png", "png"}, // the dialog's default extension
        {"picture.PNG", "picture.PNG", "png"},
        {"picture.jpg", "picture.jpg.png", "png"},
        {"drawing.svg", "drawing.svg", "svg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        files_.Script(home_ / c.chosen);
        form_->action("MISaveDiagram")->trigger();
        EXPECT_EQ(files_.dialogs().back().defaultExt, "png");
        const QString written = QString::fromStdString((home_ / c.written).string());
        EXPECT_EQ(status->text(), "Diagram picture: saved in " + written);
        if (std::string_view(c.format) == "png") {
            EXPECT_EQ(QImageReader(written).format(), "png");
            const QImage picture(written);
            EXPECT_EQ(picture.size(), diagram->size());
            EXPECT_EQ(
                picture.pixelColor(static_cast<int>(vertex.x()), static_cast<int>(vertex.y())),
                QColor(0x00, 0xFF, 0x00));
            continue;
        }
        QFile file(written);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The points of the polylines stroked in the colour of flow 1, which a group sets.
        QXmlStreamReader xml(bytes);
        QStringList elements;
        QStringList strokes{""};
        QStringList curves;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                elements << xml.name().toString();
                const auto stroke = xml.attributes().value("stroke");
                strokes << (stroke.isEmpty() ? strokes.back() : stroke.toString());
                if (xml.name() == QLatin1String("polyline") && strokes.back() == "#00ff00") {
                    curves << xml.attributes().value("points").toString();
                }
            } else if (token == QXmlStreamReader::EndElement) {
                strokes.removeLast();
            }
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        ASSERT_FALSE(elements.isEmpty());
        EXPECT_EQ(elements[0], "svg");
        ASSERT_EQ(curves.size(), 1);
        EXPECT_TRUE(curves[0].contains("53,129 ")) << curves[0].toStdString();
        QSvgRenderer renderer(bytes);
        EXPECT_TRUE(renderer.isValid());
        EXPECT_EQ(renderer.viewBox(), QRect(QPoint(0, 0), diagram->size()));
    }

    const std::filesystem::path unwritable = home_ / "no such folder" / "diagram.png";
    files_.Script(unwritable);
    form_->action("MISaveDiagram")->trigger();
    EXPECT_TRUE(status->text().startsWith(
        QString::fromStdString("Diagram picture: cannot be written: " + unwritable.string())))
        << status->text().toStdString();
    EXPECT_FALSE(std::filesystem::exists(unwritable));
}

TEST_F(MainFormTest, ClosingStopsTheMeasurementFirst) {
    form_->show();
    form_->action("ALStart")->trigger();
    auto* timer = form_->findChild<QTimer*>("Timer2");
    EXPECT_TRUE(timer->isActive());
    form_->action("ALEnd")->trigger();
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(form_->isVisible());
}

TEST_F(MainFormTest, StartsInGermanOnTheMonitorPageInMillilitresPerSecond) {
    Start("[SETTINGS]\n");
    EXPECT_EQ(currentPage(), "TSMonitor");
    EXPECT_EQ(form_->action("ALClear")->text(), QString::fromUtf8("LÖSCHEN"));
    EXPECT_TRUE(form_->action("MILDt")->isChecked());
    EXPECT_TRUE(form_->action("MIFU_mls")->isChecked());
    EXPECT_EQ(form_->findChild<QLineEdit*>("EMaxFlow")->text(), "10");
    EXPECT_FALSE(form_->findChild<QWidget*>("TStateForm")->isVisible());
}

TEST_F(MainFormTest, WithoutAnInterfaceWarnsAndLeavesStartDisabled) {
    QString warning;
    QTimer::singleShot(0, [&warning] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            warning = box->text();
            box->accept();
        }
    });
    Start(kEnglishConfig, false);
    // The scan runs before MONITOR.INI is read, so it speaks the start-up language.
    EXPECT_EQ(warning, "Keine freie Schnittstelle COMx/ USB");
    EXPECT_FALSE(form_->action("ALStart")->isEnabled());
    EXPECT_FALSE(form_->action("ALStop")->isEnabled());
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
    EXPECT_EQ(scale->text(), "0.6");
    EXPECT_TRUE(form_->action("MIFU_lmin")->isChecked());
}

TEST_F(MainFormTest, ScaleFieldsTakeNumbersWithinTheirLimits) {
    auto* maxFlow = form_->findChild<QLineEdit*>("EMaxFlow");
    auto* maxStDev = form_->findChild<QLineEdit*>("EMaxStDev");
    EXPECT_TRUE(maxStDev->isHidden()) << "shown with the deviation curve only";
    form_->action("MIShowStDev")->trigger();
    EXPECT_FALSE(maxStDev->isHidden());
    const std::tuple<QLineEdit*, const char*, const char*> entries[] = {
        {maxFlow, "abc", "10"},    {maxFlow, "0.001", "0.01"}, {maxFlow, "2.5", "2.5"},
        {maxStDev, "abc", "1000"}, {maxStDev, "50", "100"},    {maxStDev, "2000", "2000"},
    };
    for (const auto& [field, typed, shown] : entries) {
        field->setText(typed);
        emit field->editingFinished();
        EXPECT_EQ(field->text(), shown) << typed;
    }
}

TEST_F(MainFormTest, ZeroPointAndPowerTalkToTheSimulatedSensor) {
    auto* offset = form_->findChild<QLineEdit*>("EAbsOffset");
    auto* memo = form_->findChild<QPlainTextEdit*>("MemoStatus");
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(offset->text(), "0");
    offset->setText("0,5"); // ml/s, with a decimal comma
    emit offset->editingFinished();
    EXPECT_EQ(offset->text(), "0.5");
    form_->action("ALSetZeroAbs")->trigger();
    EXPECT_TRUE(memo->toPlainText().endsWith("Zero = 500 \u00b5l/s | Warn = 0"))
        << memo->toPlainText().toStdString();
    form_->action("MIFU_uls")->trigger();
    EXPECT_EQ(offset->text(), "500");
    form_->action("ALGetZero")->trigger();
    EXPECT_EQ(offset->text(), "500") << "the sensor keeps the offset it was given";

    QAction* power = form_->action("ALPowerOn");
    EXPECT_TRUE(power->isChecked()) << "switched on at start-up";
    power->trigger();
    EXPECT_FALSE(power->isChecked());
    EXPECT_TRUE(memo->toPlainText().endsWith("Sensor: Power off"));
    power->trigger();
    EXPECT_TRUE(power->isChecked());
}

TEST_F(MainFormTest, PasswordDialogSwitchesTheAccessMode) {
    auto* dialog = form_->findChild<QWidget*>("TPWForm");
    ASSERT_NE(dialog, nullptr);
    auto* password = dialog->findChild<QLineEdit*>("EPassword");
    auto* label = dialog->findChild<QLabel*>("LPW1");
    QTabWidget* pc2 = form_->findChild<QTabWidget*>("PC2");
    auto* special = form_->findChild<QWidget*>("TTSpecial");
    auto enter = [&](const char* code) {
        const bool opens = dialog->isHidden();
        form_->action("MIChangeMode")->trigger();
        if (opens) {
            EXPECT_EQ(password->text(), "*****");
        }
        password->setText(code);
        QTest::keyClick(password, Qt::Key_Return);
    };
    EXPECT_FALSE(pc2->isTabVisible(pc2->indexOf(special)));

    enter(" 7306");
    EXPECT_EQ(label->text(), "Sorry, Password does not fit, try it again!");
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_TRUE(dialog->isVisible());

    enter("7306");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(pc2->isTabVisible(pc2->indexOf(special)));
    EXPECT_FALSE(form_->action("MITest")->isVisible());

    enter("4182");
    EXPECT_FALSE(pc2->isTabVisible(pc2->indexOf(special)));
}

TEST_F(MainFormTest, IdentifiesTheSimulatedSensor) {
    auto* grid = form_->findChild<QTableWidget*>("StGIdent");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 8) << "standard mode shows Device Addr .. SN";
    form_->action("ALIdent")->trigger();
    auto* memo = form_->findChild<QPlainTextEdit*>("MemoStatus");
    EXPECT_TRUE(memo->toPlainText().contains("Read Ident: okay, has been done successfully"))
        << memo->toPlainText().toStdString();
    EXPECT_EQ(grid->item(1, 1)->text(), "19");
    EXPECT_EQ(grid->item(1, 2)->text(), "Flow Sensor");
}

TEST_F(MainFormTest, IdentPageShowsTheBriefingOfTheSensorType) {
    auto* panel = form_->findChild<QWidget*>("PIdImg");
    ASSERT_NE(panel, nullptr);
    auto* title = panel->findChild<QLabel*>("MIdTitle");
    auto* image = panel->findChild<QLabel*>("ImIdent");
    auto* notAvailable = panel->findChild<QLabel*>("LIdImgNotAvailable");
    EXPECT_TRUE(title->text().isEmpty()) << "no IMG folder";
    EXPECT_TRUE(notAvailable->isVisibleTo(panel));
    EXPECT_EQ(notAvailable->text(), "Sorry, An image of sensor is not available");

    std::filesystem::copy(std::filesystem::path(FLOW_DATA_DIR) / "IMG", home_ / "IMG");
    Start(kEnglishConfig);
    panel = form_->findChild<QWidget*>("PIdImg");
    title = panel->findChild<QLabel*>("MIdTitle");
    image = panel->findChild<QLabel*>("ImIdent");
    EXPECT_FALSE(title->text().isEmpty());
    EXPECT_TRUE(image->isVisibleTo(panel));
    EXPECT_FALSE(image->pixmap().isNull());
    EXPECT_FALSE(panel->findChild<QLabel*>("LIdImgNotAvailable")->isVisibleTo(panel));
    auto* label0 = panel->findChild<QLabel*>("MIdL0");
    EXPECT_EQ(label0->text(), "Range");
    EXPECT_EQ(label0->height(), 15);
    const QString english = panel->findChild<QLabel*>("MIdR2")->text();
    EXPECT_EQ(english.count('\n'), 1) << "two lines";
    EXPECT_EQ(panel->findChild<QLabel*>("MIdR2")->height(), 30);

    form_->action("MILDt")->trigger();
    EXPECT_NE(panel->findChild<QLabel*>("MIdR2")->text(), english) << "the German briefing";
}

TEST_F(MainFormTest, BothDeviceAddressBoxesChooseTheSameAddress) {
    auto* identBox = form_->findChild<QComboBox*>("CBDevAddress");
    auto* monitorBox = form_->findChild<QComboBox*>("CBDevAddress2");
    ASSERT_NE(monitorBox, nullptr);
    EXPECT_TRUE(form_->findChild<QWidget*>("TSMonitor")->isAncestorOf(monitorBox));
    EXPECT_EQ(monitorBox->currentIndex(), 1);
    EXPECT_EQ(monitorBox->count(), 13);
    monitorBox->setCurrentIndex(5);
    EXPECT_EQ(identBox->currentIndex(), 5);
    identBox->setCurrentIndex(0);
    EXPECT_EQ(monitorBox->currentIndex(), 0);
    EXPECT_EQ(monitorBox->isHidden(), identBox->isHidden());
}

TEST_F(MainFormTest, BootPageDumpsTheCheckedSpace) {
    auto* list = form_->findChild<QListWidget*>("ListBoxBoot");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 0x10000 / 16 + 1) << "code flash with the boot sector separator";
    EXPECT_EQ(list->item(0)->text().left(6), "0000: ");
    form_->findChild<QRadioButton*>("RBMemInEE")->click();
    EXPECT_EQ(list->count(), 32);
    EXPECT_EQ(form_->findChild<QLineEdit*>("EditEndAddr")->text(), "01FF");
}

TEST_F(MainFormTest, MemoryReadShowsItsProgressInTheStatusBar) {
    auto* progress = form_->findChild<QProgressBar*>("SBarProgress");
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->isVisibleTo(form_.get()));
    form_->findChild<QRadioButton*>("RBMemInEE")->click();
    form_->findChild<QPushButton*>("BTStartBoot")->click();
    QList<int> values;
    QObject::connect(progress, &QProgressBar::valueChanged, [&values, progress, this] {
        if (progress->isVisibleTo(form_.get())) {
            values << progress->value();
        }
    });
    form_->findChild<QPushButton*>("BTMemRead")->click();
    EXPECT_TRUE(form_->findChild<QPlainTextEdit*>("MemoStatus")
                    ->toPlainText()
                    .contains("okay, has been done successfully"));
    ASSERT_GE(values.size(), 2);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(values.back(), progress->maximum());
    EXPECT_FALSE(progress->isVisibleTo(form_.get())) << "hidden once done";
}

TEST_F(MainFormTest, KeysDuringAnExchangeAreDropped) {
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    EventLoopWaiter waiter;
    auto* f8 = form_->action("ALShowMonitor");
    int presses = 0;
    QObject::connect(f8, &QAction::triggered, [&presses] { ++presses; });
    QTimer::singleShot(0, [this] { QTest::keyClick(form_.get(), Qt::Key_F8); });
    waiter.Wait(50);
    EXPECT_EQ(presses, 0) << "F8 while waiting for the sensor";
    EXPECT_FALSE(waiter.exchanging());
    QTest::keyClick(form_.get(), Qt::Key_F8);
    EXPECT_EQ(presses, 1);
}

// Catches the documents the program asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl& url) { urls << url; }

public:
    QList<QUrl> urls;
};

TEST_F(MainFormTest, F1OpensTheHelpOverviewOfTheLanguage) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    form_->action("MIHelpDoc")->trigger();
    EXPECT_TRUE(catcher.urls.isEmpty()) << "a missing document shows nothing";

    std::filesystem::create_directories(home_ / "Doc");
    std::ofstream(home_ / "Doc" / "HelpOverviewE.htm") << "<html></html>";
    std::ofstream(home_ / "Doc" / "HelpOverviewD.htm") << "<html></html>";
    form_->action("MIHelpDoc")->trigger();
    form_->action("MILDt")->trigger();
    form_->action("MIHelpDoc")->trigger();
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_TRUE(catcher.urls[0].toLocalFile().endsWith("Doc/HelpOverviewE.htm"));
    EXPECT_TRUE(catcher.urls[1].toLocalFile().endsWith("Doc/HelpOverviewD.htm"));
}

} // namespace
} // namespace flow::ui

#include "main_form_test.moc"

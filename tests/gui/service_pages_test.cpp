/*
 * GUI tests of the service and manufacturer pages of the main window, run against the form's
 * simulated bus. ServicePagesTest restarts the window in manufacturer mode before each test and
 * adds helpers: Find looks a control up by object name and records a failure when it is missing,
 * Memo reads the message window, Enter imitates typing into a line edit, and Sensor returns sensor
 * 0 of the simulated bus. The tests cover which pages each mode shows, grid titles and captions in
 * both languages, the calibration test, breakpoints, the M0 table and its diagram, the test input
 * pulse, output calibration, entry limits, and the type and briefing files. Files are chosen
 * through files_.Script, which sets the answer the window's next file dialog gets.
 */
#include "gui_fixture.h"

#include "flowsim/bus.h"
#include "flowsim/sensor.h"
#include "ui/m0_diagram_widget.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <fstream>
#include <iterator>

namespace flow::ui {

namespace {

// MODE=MANUFACTURE is the setting the test page and its tabs need; kEnglishConfig alone hides
// them, as the first test shows.
constexpr const char* kManufacturerConfig =
    "[SETTINGS]\nLANGUAGE=ENGLISH\nMESSAGEWINDOW=ON\nMODE=MANUFACTURE\n";

class ServicePagesTest : public MainFormTest {
protected:
    void SetUp() override {
        // The base SetUp must run first; Start then starts the window again in manufacturer mode.
        MainFormTest::SetUp();
        Start(kManufacturerConfig);
    }
    template <class W> W* Find(const char* name) {
        auto* found = form_->findChild<W*>(name);
        // EXPECT rather than ASSERT lets a test name every missing control, but the null pointer
        // is still returned to the caller.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString Memo() { return Find<QPlainTextEdit>("MemoStatus")->toPlainText(); }
    // Typing marks the edit modified; only then does the window take its text.
    void Enter(const char* name, const QString& text) {
        auto* edit = Find<QLineEdit>(name);
        edit->setText(text);
        edit->setModified(true);
        emit edit->editingFinished();
    }
    flowsim::Sensor& Sensor() { return form_->SimulatedBus().sensor(0); }
};

} // namespace

TEST_F(MainFormTest, TestPageAndItsTabsOnlyInManufacturerMode) {
    struct Case {
        const char* mode;
        bool shown;
    };
    // An empty mode and SERVICE both hide the test page and its menu entry; only MANUFACTURE shows
    // them.
    const Case cases[] = {{"", false}, {"MODE=SERVICE\n", false}, {"MODE=MANUFACTURE\n", true}};
    for (const Case& c : cases) {
        Start(std::string(kEnglishConfig) + c.mode);
        QTabWidget* tabs = form_->findChild<QTabWidget*>("PCTest");
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(pc1()->isTabVisible(pc1()->indexOf(form_->findChild<QWidget*>("TSTest1"))),
                  c.shown)
            << c.mode;
        EXPECT_EQ(form_->action("MITest")->isVisible(), c.shown) << c.mode;
        // The tab names and captions are the same in every mode; only the page holding them is
        // hidden.
        QStringList names;
        for (int i = 0; i < tabs->count(); ++i) {
            names << tabs->widget(i)->objectName() + "=" + tabs->tabText(i);
        }
        EXPECT_EQ(names.join(","),
                  "TSMeas=Measuring,TSDebug=Debug,TSM0Tab=M0Tab,TSUSBConv=USB "
                  "Conv,TSTypeOfSensor=Type List,TSImage=Image,TSTestCal=Test Cal");
    }
    // After the loop the window is in manufacturer mode, so MITest can open TSTest1.
    form_->action("MITest")->trigger();
    EXPECT_EQ(currentPage(), "TSTest1");
}

TEST_F(ServicePagesTest, GridTitlesStayInTheHeader) {
    struct Case {
        const char* grid;
        int titleRows;
        const char* page;
    };
    // titleRows is how many leading rows hold titles; each of them is hidden, row 0's text becomes
    // the header, and the first data row stays visible.
    const Case cases[] = {
        {"StGSelectP11", 1, "TSMonSettings"},
        {"StF_linTabPos", 2, "TSCal"},
        {"StF_linTabNeg", 2, "TSCal"},
        {"StGM0Tab", 1, "TSTest1"},
    };
    // Reading the M0 table first fills StGM0Tab, so its titles can be checked along with the rest.
    form_->action("ALReadM0Tab")->trigger();
    for (const Case& c : cases) {
        ASSERT_TRUE(form_->ShowPage(c.page).done()) << c.page;
        auto* grid = Find<QTableWidget>(c.grid);
        ASSERT_NE(grid, nullptr);
        EXPECT_FALSE(grid->horizontalHeader()->isHidden()) << c.grid;
        for (int row = 0; row < c.titleRows; ++row) {
            EXPECT_TRUE(grid->isRowHidden(row)) << c.grid << " row " << row;
        }
        EXPECT_FALSE(grid->isRowHidden(c.titleRows)) << c.grid;
        for (int column = 0; column < grid->columnCount(); ++column) {
            ASSERT_NE(grid->item(0, column), nullptr) << c.grid;
            EXPECT_FALSE(grid->item(0, column)->text().isEmpty()) << c.grid << " " << column;
            EXPECT_EQ(grid->model()->headerData(column, Qt::Horizontal).toString(),
                      grid->item(0, column)->text())
                << c.grid << " column " << column;
        }
    }
    // A change of language renames the titles.
    form_->action("MILDt")->trigger();
    // After MILDt the header must still match row 0, so a change of language renames both
    // together.
    auto* lin = Find<QTableWidget>("StF_linTabPos");
    EXPECT_EQ(lin->model()->headerData(0, Qt::Horizontal).toString(), lin->item(0, 0)->text());
}

TEST_F(ServicePagesTest, EveryControlOfTheTestTabsSaysWhatItIs) {
    QStringList silent;
    // Collects every button on TSTest1 that has neither text nor a tooltip.
    for (QAbstractButton* button : Find<QWidget>("TSTest1")->findChildren<QAbstractButton*>()) {
        if (qobject_cast<QTabBar*>(button->parentWidget()) != nullptr) {
            continue; // the tab bar's scroll arrows
        }
        // Unnamed buttons, the spin-box arrows Up and Down, and PanTestInput, which shows H or L
        // once it is used, are left out.
        if (button->text().isEmpty() && button->toolTip().isEmpty() &&
            !button->objectName().isEmpty() && button->objectName() != "Up" &&
            button->objectName() != "Down" && button->objectName() != "PanTestInput") {
            silent << button->objectName();
        }
    }
    EXPECT_TRUE(silent.isEmpty()) << silent.join(",").toStdString();
    // The German captions check that the language switch reaches the test tabs too.
    form_->action("MILDt")->trigger();
    EXPECT_EQ(Find<QAbstractButton>("BTTReadToSFile")->text(), "Lesen Datei");
    EXPECT_EQ(Find<QGroupBox>("GBBreakPoint")->title(), "Haltepunkte");
    EXPECT_EQ(Find<QLabel>("LTestThreshold")->text(), "Schwelle [ml/s]");
    EXPECT_EQ(Find<QComboBox>("CBSwTypeTest")->itemText(2), "Gegentakt");
}

TEST_F(ServicePagesTest, CalibrationTestStartsAndStopsAtTheThresholdWhileMeasuring) {
    flowsim::FlowProfile high;
    // A flat profile without noise or drift keeps the flow at one value, so the threshold crossing
    // happens once and does not flicker.
    high.mean = 2000.0;
    high.amplitude = 0.0;
    high.noise = 0.0;
    high.zero_drift = 0.0;
    Sensor().SetFlowProfile(high);
    Find<QCheckBox>("CBTestStartautom")->setChecked(true);
    // 1,5 with a decimal comma becomes 1.500, shown with three decimals.
    Enter("ETestThreshold", "1,5");
    EXPECT_EQ(Find<QLineEdit>("ETestThreshold")->text(), "1.500");
    QAction* stop = form_->action("ALTestStop");
    form_->action("ALStart")->trigger();
    // With automatic start checked, crossing the threshold starts the test: stop becomes enabled
    // and start disabled.
    QTRY_VERIFY_WITH_TIMEOUT(stop->isEnabled(), 20000);
    EXPECT_FALSE(form_->action("ALTestStart")->isEnabled());
    auto* grid = Find<QTableWidget>("StGTest");
    // While the test runs, the START volume in row 0 is set and the STOP volume in row 2 is still
    // empty.
    EXPECT_FALSE(grid->item(0, 1)->text().isEmpty());
    EXPECT_TRUE(grid->item(2, 1)->text().isEmpty());

    flowsim::FlowProfile low = high;
    low.mean = 1300.0; // below 90 % of the threshold
    Sensor().SetFlowProfile(low);
    // Falling below 90 % of the threshold stops the test on its own, before ALStop.
    QTRY_VERIFY_WITH_TIMEOUT(!stop->isEnabled(), 20000);
    form_->action("ALStop")->trigger();
    EXPECT_TRUE(form_->action("ALTestStart")->isEnabled());

    // The live fields are filled when somebody looks at them, with the newest values.
    auto* flow = Find<QLineEdit>("ETestFlow");
    EXPECT_TRUE(flow->text().isEmpty()) << "the tab was never on the screen";
    form_->show();
    auto* tabs = Find<QTabWidget>("PCTest");
    // Walks up from PCTest to the page of pc1 that contains it and selects that page, so the test
    // tabs can become visible.
    for (QWidget* w = tabs; w != nullptr; w = w->parentWidget()) {
        if (pc1()->indexOf(w) >= 0) {
            pc1()->setCurrentWidget(w);
        }
    }
    tabs->setCurrentWidget(Find<QWidget>("TSMeas"));
    ASSERT_TRUE(flow->isVisible());
    EXPECT_FALSE(flow->text().isEmpty());
    for (int row = 0; row < 7; ++row) {
        EXPECT_FALSE(grid->item(row, 1)->text().isEmpty()) << row;
    }

    form_->action("ALTestSave")->trigger();
    const QStringList lines = QApplication::clipboard()->text().split("\r\n");
    // Seven rows, each ending in CR LF, split into eight pieces, the last of them empty.
    ASSERT_EQ(lines.size(), 8) << "seven rows, each ended by CR LF";
    const char* names[] = {"START: Volume [ml]", "START: Time [s]",   "STOP: Volume [ml]",
                           "STOP: Time [s]",     "DIFF: Volume [ml]", "DIFF: Time [s]",
                           "--> Flow [ml/s]"};
    for (int row = 0; row < 7; ++row) {
        // Each clipboard line is the row's name, a tab and the grid's value.
        EXPECT_EQ(lines[row], QString(names[row]) + "\t" + grid->item(row, 1)->text());
    }
}

TEST_F(ServicePagesTest, BreakpointsGoToTheSensorAndComeBack) {
    auto* list = Find<QListWidget>("CLBG_BreakPoint");
    ASSERT_EQ(list->count(), 8);
    list->item(0)->setCheckState(Qt::Checked);
    list->item(7)->setCheckState(Qt::Checked);
    form_->action("ALSetBreak")->trigger();
    // Checking items 0 and 7 sets bits 0 and 7: 1 + 128 = 0x81.
    EXPECT_EQ(Sensor().Breaks(), 0x81);
    EXPECT_TRUE(Memo().contains("Set/ Reset Breaks: ")) << Memo().toStdString();

    // The boxes are unchecked locally before reading back, which proves the checks come from the
    // sensor and not from the list.
    list->item(0)->setCheckState(Qt::Unchecked);
    list->item(7)->setCheckState(Qt::Unchecked);
    form_->action("ALGetBreak")->trigger();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(list->item(i)->checkState(), i == 0 || i == 7 ? Qt::Checked : Qt::Unchecked) << i;
    }
}

TEST_F(ServicePagesTest, M0TableFillsTheGridTheClipboardAndTheDiagram) {
    // Where the simulated sensor keeps its tables; typed in hexadecimal, with or without "$".
    Enter("ETestAddr1", "400");
    // Hex entries are shown with four digits and a $ sign: 400 becomes $0400.
    Enter("ETestAddr2", "$500");
    EXPECT_EQ(Find<QLineEdit>("ETestAddr1")->text(), "$0400");
    Enter("ET1DiaYmin", "0");
    Enter("ET1DiaYmax", "1000");
    // Switching to German and back must not reset the typed Y maximum.
    form_->action("MILDt")->trigger();
    form_->action("MILEn")->trigger();
    EXPECT_EQ(Find<QLineEdit>("ET1DiaYmax")->text(), "1000") << "kept over a change of language";
    Find<QCheckBox>("ChBT1ShowCH2f")->setChecked(false);
    form_->action("ALReadM0Tab")->trigger();

    auto* grid = Find<QTableWidget>("StGM0Tab");
    EXPECT_EQ(grid->item(0, 2)->text(), "T1 b");
    const auto sram = Sensor().Sram();
    // Table words are 16-bit little endian: the low byte sits at address + 2i and the high byte
    // right after it.
    auto word = [&](std::size_t address, int i) {
        return sram[address + 2 * i] | (sram[address + 2 * i + 1] << 8);
    };
    // Grid values are the raw word times 1.905, rounded; row 1 column 2 comes from word 0 at
    // 0x400, and row 1 column 5 from word 55 at 0x500.
    EXPECT_EQ(grid->item(1, 2)->text().toLongLong(), std::llround(word(0x400, 0) * 1.905));
    EXPECT_EQ(grid->item(1, 5)->text().toLongLong(), std::llround(word(0x500, 55) * 1.905));
    const QStringList clipboard = QApplication::clipboard()->text().split("\r\n");
    // 56 rows ending in CR LF give 57 pieces; the header line holds only the four columns Ix,
    // Gain, T1 b and T1 f.
    ASSERT_EQ(clipboard.size(), 57) << "56 rows, each ended by CR LF";
    EXPECT_EQ(clipboard[0], "Ix\tGain\tT1 b\tT1 f");
    EXPECT_EQ(clipboard[1], QStringList({grid->item(1, 0)->text(), grid->item(1, 1)->text(),
                                         grid->item(1, 2)->text(), grid->item(1, 3)->text()})
                                .join('\t'));

    // Bars of a row stand at x = 8 i + a, as high as the cell is above the scale's minimum.
    const QImage& diagram = Find<M0DiagramWidget>("PBT1")->image();
    const M0Scale scale{0, 1000000};
    struct Series {
        int column;
        int offset;
        QColor colour;
        bool shown;
    };
    // Each series has its grid column, its x offset within a row's 8-pixel slot and its colour;
    // column 5 is expected not to be drawn, since ChBT1ShowCH2f was cleared above.
    const Series series[] = {{2, 46, QColor(0, 255, 0), true},
                             {3, 48, QColor(255, 255, 0), true},
                             {4, 50, QColor(0, 255, 255), true},
                             {5, 52, QColor(255, 0, 0), false}};
    for (const Series& s : series) {
        int bars = 0;
        for (int i = 0; i < 51; ++i) {
            const int h = M0BarHeight(grid->item(i + 1, s.column)->text().toStdString(), scale);
            // Bars under 3 pixels are skipped, so only bars tall enough to contain the sampled
            // point are checked.
            if (h < 3) {
                continue;
            }
            ++bars;
            // The sample lies one pixel right of the bar's left edge and one pixel below its top,
            // with the base line at y 420; for row i 2 of column 2 that is x 8·2 + 46 + 1 = 63.
            const QColor pixel = diagram.pixelColor(8 * i + s.offset + 1, 420 - h + 1);
            EXPECT_EQ(pixel == s.colour, s.shown) << "column " << s.column << " row " << i + 1;
        }
        // Each series must have at least one bar checked, so an empty diagram cannot pass.
        EXPECT_GT(bars, 0) << "column " << s.column;
    }
}

TEST_F(ServicePagesTest, TestInputPulseDrivesTheConverterPinLow) {
    auto* panel = Find<QPushButton>("PanTestInput");
    // Each click flips the test input: the first gives high (H), the second low (L), and the third
    // goes back to high before the timed pulse.
    panel->click();
    EXPECT_EQ(panel->text(), "H");
    EXPECT_TRUE(Sensor().TestInputHigh());
    panel->click();
    EXPECT_EQ(panel->text(), "L");
    EXPECT_FALSE(Sensor().TestInputHigh());
    panel->click();

    Enter("ETestInputTime", "300");
    bool sawLow = false;
    QTimer sampler;
    // Samples the pin every 5 ms while the pulse runs; a single low reading is enough.
    QObject::connect(&sampler, &QTimer::timeout, [&] { sawLow |= !Sensor().TestInputHigh(); });
    sampler.start(5);
    QElapsedTimer clock;
    clock.start();
    // The trigger returns only after the pulse, with the pin high again and the panel back on H.
    form_->action("ALTestInput")->trigger();
    // The window's own clock waited the 300 ms; this one started a little earlier.
    EXPECT_GE(clock.elapsed(), 299) << "the pin stays low for the entered time";
    sampler.stop();
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(Sensor().TestInputHigh());
    EXPECT_EQ(panel->text(), "H");
    EXPECT_TRUE(Memo().endsWith("Test Input: H")) << Memo().toStdString();
}

TEST_F(ServicePagesTest, ConverterTabFollowsThePowerCommand) {
    auto* power = Find<QCheckBox>("ChBPowerUCX907");
    // The converter tab's power box, the ALPowerOn action and the bus power must agree in both
    // directions.
    EXPECT_TRUE(power->isChecked());
    power->click();
    EXPECT_FALSE(form_->action("ALPowerOn")->isChecked());
    EXPECT_FALSE(form_->SimulatedBus().SensorsPowered());
    form_->action("ALPowerOn")->trigger();
    EXPECT_TRUE(power->isChecked());
    EXPECT_TRUE(form_->SimulatedBus().SensorsPowered());
}

TEST_F(ServicePagesTest, TemporaryCalibrationRoundTripChangesTheOutput) {
    // daca is the output value the sensor computes for the bus's current time, read again on each
    // call.
    auto daca = [this] { return Sensor().Measure(form_->SimulatedBus().Now()).daca; };
    Find<QPushButton>("BTtmpGetCalOut1")->click();
    // The link and the button both report the read; the message window counts the repeat.
    EXPECT_TRUE(Memo().section('\n', -1).startsWith("Read Cal: okay, has been done successfully"))
        << Memo().toStdString();
    // The output is linear in the current: with 100 at 0 mA and 2000 at 20 mA, 10 mA gives 100 +
    // 1900 · 10 / 20 = 1050.
    Enter("ETestCurr1", "10");
    Enter("EC1_Cal0mAT", "100");
    Enter("EC1_Cal20mAT", "2000");
    Find<QPushButton>("BTtmpSetCalOut1")->click();
    EXPECT_TRUE(Memo().endsWith("Write Cal: cfg = 02h, okay, has been done successfully"))
        << Memo().toStdString();
    EXPECT_EQ(daca(), 1050);

    Enter("ECalOutMeas1", "0,12");
    // The measured 0.12 only recomputes the 0 mA value, to 96; after SET the output is 96 + (2000
    // − 96) · 10 / 20 = 1048.
    Find<QPushButton>("BTtmpCalcCalOut01_1")->click();
    EXPECT_EQ(Find<QLineEdit>("EC1_Cal0mAT")->text(), "96");
    EXPECT_EQ(daca(), 1050) << "calculating sends nothing";
    Find<QPushButton>("BTtmpSetCalOut1")->click();
    EXPECT_EQ(daca(), 1048);

    // Up steps the 20 mA value by one; the 20 mA SET also sets the current to 20.00, so the output
    // is that value itself, 2001.
    Find<QWidget>("UDtmpSetCalOut20_1")->findChild<QToolButton*>("Up")->click();
    EXPECT_EQ(Find<QLineEdit>("EC1_Cal20mAT")->text(), "2001");
    Find<QPushButton>("BTtmpSetCalOut20_1")->click();
    EXPECT_EQ(Find<QLineEdit>("ETestCurr1")->text(), "20.00");
    EXPECT_EQ(daca(), 2001);

    // The temporary values become the permanent ones of output 1 in the flash's block.
    Find<QPushButton>("BTSetCalCurrT")->click();
    EXPECT_TRUE(Memo().contains("okay, has been done successfully")) << Memo().toStdString();
    const auto flash = Sensor().CodeFlash();
    // Reads a signed 16-bit little-endian value at offset bytes past the type's acp address in
    // code flash.
    auto small = [&](std::size_t offset) {
        const std::size_t at = Sensor().Config().type.acp + offset;
        return static_cast<std::int16_t>(flash[at] | (flash[at + 1] << 8));
    };
    // Offset 0x30 holds the 0 mA value and 0x0C the 20 mA value of output 1; the permanent field
    // then shows 96.
    EXPECT_EQ(small(0x30), 96) << "C1_Cal0mA";
    EXPECT_EQ(small(0x0C), 2001) << "C1_Cal20mA";
    EXPECT_EQ(Find<QLineEdit>("EC1_Cal0mA")->text(), "96");
}

TEST_F(ServicePagesTest, EntriesBeyondTheirLimitsAreHeldToThemAndShown) {
    struct Entry {
        const char* control;
        const char* typed;
        const char* shown;
    };
    // Each field holds to its range: current 0 to 22.00, measured current 0 to 25.00, the 0 mA
    // value −4095 to 4095, the 20 mA value 0 to 4095, and pulse time 0 to 10000; text that is not
    // a number becomes 0.
    const Entry entries[] = {
        {"ETestCurr1", "30", "22.00"},        {"ETestCurr1", "-3", "0.00"},
        {"ETestCurr1", "abc", "0.00"},        {"ETestCurr2", "12,5", "12.50"},
        {"ECalOutMeas1", "26", "25.00"},      {"ECalOutMeas2", "-1", "0.00"},
        {"EC1_Cal0mAT", "-5000", "-4095"},    {"EC1_Cal0mAT", "5000", "4095"},
        {"EC2_Cal20mAT", "-1", "0"},          {"EC2_Cal20mAT", "9999", "4095"},
        {"ETestInputTime", "20000", "10000"}, {"ETestInputTime", "-5", "0"},
        {"ETestInputTime", "x", "0"},
    };
    for (const Entry& entry : entries) {
        Enter(entry.control, entry.typed);
        EXPECT_EQ(Find<QLineEdit>(entry.control)->text(), entry.shown)
            << entry.control << " " << entry.typed;
    }
}

TEST_F(ServicePagesTest, LeavingATemporaryValueWithoutTypingKeepsIt) {
    // The arrows step past the entry limit; the field shows what the sensor will get.
    Enter("EC1_Cal20mAT", "4095");
    Find<QWidget>("UDtmpSetCalOut20_1")->findChild<QToolButton*>("Up")->click();
    auto* cal20 = Find<QLineEdit>("EC1_Cal20mAT");
    // Up from 4095 gives 4096, past the limit that applies to typed entries.
    EXPECT_EQ(cal20->text(), "4096");
    // Without setModified the edit counts as untouched, so neither leaving it nor leaving another
    // field of output 1 clamps 4096 back to 4095.
    emit cal20->editingFinished();
    EXPECT_EQ(cal20->text(), "4096");
    emit Find<QLineEdit>("ETestCurr1")->editingFinished();
    EXPECT_EQ(cal20->text(), "4096") << "another field of the output was left";
}

TEST_F(ServicePagesTest, CalibrationWritesSayWhatTheyWrite) {
    struct Caption {
        const char* control;
        const char* text;
        const char* hint;
    };
    const Caption english[] = {
        {"BTSetCalCurrT", "Store Cal. permanently",
         "Write the temporary calibration values permanently into the sensor"},
        {"BTtmpSetCalOut1", "SET", "Write the temporary calibration values into the sensor"},
        {"BTtmpSetCalOut2", "SET", "Write the temporary calibration values into the sensor"},
        {"BTtmpSetCalSw", "SET", "Write the temporary calibration values into the sensor"},
        {"ChBZeroFloat", "Float", "Send the zero value as floating point number"},
        {"EAbsOffset", "", "Value for SET and REL"},
    };
    // Only buttons are checked for a caption; EAbsOffset has a tooltip but no caption.
    for (const Caption& c : english) {
        auto* control = Find<QWidget>(c.control);
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            EXPECT_EQ(button->text(), c.text) << c.control;
        }
        EXPECT_EQ(control->toolTip(), c.hint) << c.control;
    }
    // MILDt must translate captions and tooltips alike.
    form_->action("MILDt")->trigger();
    EXPECT_EQ(Find<QPushButton>("BTSetCalCurrT")->text(), "Kal. dauerhaft speichern");
    EXPECT_EQ(Find<QLineEdit>("EAbsOffset")->toolTip(), "Wert für SET und REL");
    EXPECT_EQ(Find<QCheckBox>("ChBZeroFloat")->toolTip(),
              "Nullpunktwert als Gleitkommazahl senden");
}

TEST_F(ServicePagesTest, TypeTableReadFromAFileAndWrittenAgainIsTheFile) {
    // Reads a whole file as bytes for an exact comparison.
    auto bytes = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // A file as the program writes it: the sample table with all 51 entries.
    files_.Script(std::filesystem::path(FLOW_DATA_DIR) / "TYPE.INI");
    Find<QPushButton>("BTTReadToSFile")->click();
    files_.Script(home_ / "first.ini");
    Find<QPushButton>("BTTWriteToSFile")->click();
    const std::filesystem::path source = home_ / "first.ini";
    ASSERT_TRUE(std::filesystem::exists(source));

    files_.Script(source);
    Find<QPushButton>("BTTReadToSFile")->click();
    // Cells are padded and so are trimmed before comparing: row 0 column 0 holds [Id] and row 2
    // column 13 holds KXxx.xx.
    EXPECT_EQ(Find<QTableWidget>("StGToS")->item(0, 0)->text().trimmed(), "[Id]");
    EXPECT_EQ(Find<QTableWidget>("StGToS")->item(2, 13)->text().trimmed(), "KXxx.xx");
    files_.Script(home_ / "copy.ini");
    Find<QPushButton>("BTTWriteToSFile")->click();
    EXPECT_TRUE(Memo().endsWith("Text-Export: okay, has been done successfully"))
        << Memo().toStdString();
    // Reading first.ini and writing it back must reproduce it byte for byte.
    EXPECT_EQ(bytes(home_ / "copy.ini"), bytes(source));
}

TEST_F(ServicePagesTest, BriefingExportedAsTextReadsBackTheSame) {
    std::filesystem::copy(std::filesystem::path(FLOW_DATA_DIR) / "IMG", home_ / "IMG");
    std::filesystem::create_directories(home_ / "IMG_SRC");
    // The restart picks up the copied IMG folder, so a briefing is loaded.
    Start(kManufacturerConfig);
    const QString textFile = Find<QLabel>("LIdFEx")->text();
    ASSERT_FALSE(textFile.isEmpty());
    Find<QPushButton>("BTIdExport")->click();
    // The export writes into IMG_SRC under the upper-case form of the name shown in LIdFEx.
    const std::filesystem::path exported = home_ / "IMG_SRC" / textFile.toUpper().toStdString();
    ASSERT_TRUE(std::filesystem::exists(exported)) << exported;
    auto bytes = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string first = bytes(exported);

    // The exported text, read back as the briefing, exports to the same bytes.
    std::filesystem::copy_file(exported, home_ / "IMG" / "BACK.TXT");
    files_.Script(home_ / "IMG" / "BACK.TXT");
    // Reading the copy back must keep the same text file name; the export is then removed, so the
    // second export writes a fresh file.
    Find<QPushButton>("BTIdReadText")->click();
    EXPECT_EQ(Find<QLabel>("LIdFEx")->text(), textFile);
    std::filesystem::remove(exported);
    Find<QPushButton>("BTIdExport")->click();
    EXPECT_EQ(bytes(exported), first);
}

TEST_F(ServicePagesTest, TypeTableAndBriefingsFromWorkbooks) {
    const std::filesystem::path workbooks = FLOW_WORKBOOKS_DIR;
    std::filesystem::create_directories(home_ / "IMG_SRC");
    files_.Script(workbooks / "types.xlsx");
    Find<QPushButton>("BTTReadToSExcel")->click();
    // Reading types.xlsx fills the same grid as the text import, here with KX Second in row 2
    // column 13.
    EXPECT_EQ(Find<QTableWidget>("StGToS")->item(2, 13)->text().trimmed(), "KX Second");

    Find<QLineEdit>("EIdItem")->setText("2");
    // Item 2 in English from briefings.xlsx becomes the text file KXSEE.TXT.
    Find<QRadioButton>("RBImgEnglish")->click();
    files_.Script(workbooks / "briefings.xlsx");
    Find<QPushButton>("BTIdReadExcel")->click();
    EXPECT_EQ(Find<QLabel>("LIdFEx")->text(), "KXSEE.TXT");
    EXPECT_TRUE(Memo().endsWith("Excel-Import: okay, has been done successfully"));

    files_.Script(workbooks / "briefings.xlsx");
    // Converting all writes one text file per entry and language into IMG_SRC, four for this
    // workbook.
    Find<QPushButton>("BTIdConvAll")->click();
    for (const char* name : {"KXWBD.TXT", "KXWBE.TXT", "KXSED.TXT", "KXSEE.TXT"}) {
        EXPECT_TRUE(std::filesystem::exists(home_ / "IMG_SRC" / name)) << name;
    }
}

} // namespace flow::ui

/*
 * Starts the main window on sample device types and works its parameter pages through their
 * widgets, as a user would: it types into edits, chooses list items, clicks buttons and presses
 * the Ctrl command keys. Results are read back from the widgets and, through Saved, from the
 * parameter file that the window writes. That file is imported again and unpacked with the same
 * ParameterFile and MoveMvP code the program uses. Load goes the other way: it packs a record into
 * a file and opens that file in the window. StartType comes first in each test because it sets
 * type_, which Saved and Load use to place the block.
 */
#include "gui_fixture.h"
#include "run_process.h"
#include "scripted_prompts.h"

#include "device/parameter_file.h"
#include "flowsim/bus.h"
#include "flowsim/sensor.h"
#include "parameters/block_layout.h"
#include "parameters/parameter_controls.h"
#include "parameters/standard_values.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

namespace flow::ui {
namespace {

// The types of the sample TYPE.INI these tests select through MONITOR.INI.
struct TestType {
    const char* device; // the [DEVICE] lines
    // The transfer layout the window should take from these lines; Saved and Load pack and unpack
    // with it.
    TransferType transfer;
};

// kFloatType and kIntegerType differ only in FIRMWARE and in the block layout, so the tests
// compare a float and an integer record of the same device.
const TestType kFloatType{"IDENTCODE=19\nTYPE=0\nSUBTYPE=0\nFIRMWARE=250\nMODEL=0\n",
                          {19, 0, 0, 250, BlockType{0x007C1FFF, 0xF000, 1024}, 0xFC00}};
const TestType kIntegerType{"IDENTCODE=19\nTYPE=0\nSUBTYPE=0\nFIRMWARE=242\nMODEL=0\n",
                            {19, 0, 0, 242, BlockType{0x00001FFF, 0xFA00, 512}, 0xFC00}};
// PN.51 V1.20 with flag bit 5 cleared in the test's own TYPE.INI: no output 1.
const TestType kNoOutput1Type{"IDENTCODE=19\nTYPE=2\nSUBTYPE=51\nFIRMWARE=120\nMODEL=1\n",
                              {19, 2, 51, 120, BlockType{0x00001FDF, 0x3A00, 512}, 0x3C00}};

// Adds widget helpers over MainFormTest's window (form_), its home directory (home_), the scripted
// file dialogs (files_) and the prompts (prompts_).
class ParameterPagesTest : public MainFormTest {
protected:
    void StartType(const TestType& type, const std::string& settings = "") {
        type_ = type.transfer;
        // The settings are spliced between the English base configuration and the [DEVICE]
        // section, so a MODE or INCLUDED_CAL line comes before the device lines.
        Start(std::string(kEnglishConfig) + settings + "[DEVICE]\n" + type.device);
    }

    template <class T> T* Find(const char* name) {
        // A missing widget counts as a test failure naming it, but null is still returned, so
        // callers that go on to use it add an ASSERT.
        T* found = form_->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Formats with a width pad with blanks on the left.
    QString Text(const char* name) { return Find<QLineEdit>(name)->text().trimmed(); }
    // Typing marks the edit modified; only then does the window take its text.
    void Enter(const char* name, const QString& text) {
        auto* edit = Find<QLineEdit>(name);
        edit->setText(text);
        edit->setModified(true);
        // It is emitted by hand because setText alone does not send editingFinished.
        emit edit->editingFinished();
    }
    // A key of the window's commands; a message box may have taken the activation.
    void Press(Qt::Key key) {
        form_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        // The window's commands are Ctrl shortcuts, for example Ctrl+R for ALReadParameter, as the
        // first test checks.
        QTest::keyClick(form_.get(), key, Qt::ControlModifier);
    }
    void Click(const char* name) { Find<QAbstractButton>(name)->click(); }
    bool TabShown(const char* page) {
        QTabWidget* pc2 = Find<QTabWidget>("PC2");
        // A tab hidden by the type or mode still exists in PC2; isTabVisible tells whether the
        // user can see it.
        return pc2->isTabVisible(pc2->indexOf(Find<QWidget>(page)));
    }

    // The dialog record as the window saves it.
    ParameterRecord Saved() {
        const std::filesystem::path file = home_ / "saved.hex";
        // The save dialog is scripted to answer with this path, so clicking the save button writes
        // there without a real dialog.
        files_.Script(file);
        Click("BTSSaveParameterFile");
        DeviceMemory memory;
        Texts texts;
        Reporter reporter(texts);
        test::ScriptedPrompts prompts;
        // The import goes through the program's own file reader and type_, so a file the window
        // wrote in some other layout fails here.
        EXPECT_TRUE(ParameterFile(texts, reporter, prompts)
                        .ImportHexParameter(file, memory.CodeImage(), type_));
        ParameterRecord record = FilledRecord();
        MoveMvP(record, kUnpack, memory.CodeImage(), type_.block);
        return record;
    }
    // Opens a parameter file holding `record` in the window.
    void Load(ParameterRecord record) {
        const std::filesystem::path file = home_ / "load.hex";
        DeviceMemory memory;
        // The reverse of Saved: the record is packed into a code image laid out by type_, written
        // as a parameter file and opened through the scripted dialog.
        MoveMvP(record, kPack, memory.CodeImage(), type_.block);
        std::ofstream(file, std::ios::binary) << ParameterFileContent(type_, memory.CodeImage());
        files_.Script(file);
        Click("BTSOpenParameterFile");
    }

    // Holds the float layout until StartType sets it; Saved and Load read it.
    TransferType type_ = kFloatType.transfer;
};

TEST_F(ParameterPagesTest, EveryControlOfTheTableStandsInItsGroupWithCaptionAndHint) {
    StartType(kIntegerType, "MODE=SERVICE MANUFACTURE\n");
    // Each group of the table must exist on its page and carry a title, and each control must sit
    // inside its group.
    for (const ParameterGroupBox& group : ParameterGroupBoxes()) {
        auto* box = Find<QGroupBox>(std::string(group.name).c_str());
        auto* page = Find<QWidget>(std::string(group.page).c_str());
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(page->isAncestorOf(box)) << group.name;
        EXPECT_FALSE(box->title().isEmpty()) << group.name;
    }
    for (const ParameterControl& control : ParameterControls()) {
        const std::string name(control.name);
        auto* widget = Find<QWidget>(name.c_str());
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(Find<QGroupBox>(std::string(control.place.group).c_str())->isAncestorOf(widget))
            << name;
        // Both directions are checked: a tooltip without a hint fails, and so does a hint without
        // a tooltip.
        EXPECT_EQ(widget->toolTip().isEmpty(), control.place.hint == kNoText) << name;
    }
    EXPECT_EQ(Find<QLabel>("LF_exponent")->text(), "Exponent");
    EXPECT_EQ(Find<QLabel>("LWarning")->text(),
              "Attention: wrong values on this page can make the sensor measure wrongly or not "
              "at all!");
    QStringList items;
    auto* exponent = Find<QComboBox>("CBF_exponent");
    for (int i = 0; i < exponent->count(); ++i) {
        items << exponent->itemText(i);
    }
    // The first item stands for a stored value that none of the others match, as
    // UpdateDialogShowsAndNormalisesTheRecord shows.
    EXPECT_EQ(items, (QStringList{"???", "0", "0.5", "1", "1.5", "2"}));
    EXPECT_EQ(Find<QPushButton>("BTF_LinSamePos")->text(), "= Pos");
    EXPECT_EQ(form_->action("ALReadParameter")->shortcut(), QKeySequence("Ctrl+R"));
    // The toolbar button and the command share one QAction, so enabling or renaming the action
    // changes both.
    EXPECT_EQ(Find<QToolButton>("BTSVerifyParams")->defaultAction(),
              form_->action("ALVerifyParameter"));
}

TEST_F(ParameterPagesTest, AvailabilityFollowsTypeFlagsAndAccessMode) {
    StartType(kIntegerType);
    EXPECT_TRUE(TabShown("TSOut1"));
    EXPECT_FALSE(TabShown("TSOut2"));
    EXPECT_FALSE(TabShown("TTSpecial"));
    EXPECT_FALSE(TabShown("TSCal"));
    EXPECT_FALSE(Find<QGroupBox>("GBGeneral")->isEnabled());
    EXPECT_TRUE(Find<QGroupBox>("GBSpecVol")->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>("EF_CreepFlow")->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>("EF_RefTime")->isEnabled());
    EXPECT_FALSE(Find<QComboBox>("CBF_exponent")->isEnabled());
    EXPECT_TRUE(Find<QGroupBox>("GBCalOut1")->isEnabled());
    // With no MODE line, as in service mode below, the included-calibration box stays hidden.
    EXPECT_TRUE(Find<QCheckBox>("ChBIncludedCal")->isHidden());

    // The window is started again from a new configuration, so the checks below see the float
    // type's flags and service mode only.
    StartType(kFloatType, "MODE=SERVICE\n");
    EXPECT_FALSE(TabShown("TSOut1"));
    EXPECT_TRUE(TabShown("TSOut2"));
    EXPECT_TRUE(TabShown("TTSpecial"));
    EXPECT_TRUE(TabShown("TSCal"));
    EXPECT_TRUE(Find<QGroupBox>("GBGeneral")->isEnabled());
    EXPECT_FALSE(Find<QGroupBox>("GBSpecVol")->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>("EF_CreepFlow")->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>("EF_RefTime")->isEnabled());
    EXPECT_TRUE(Find<QCheckBox>("ChBIncludedCal")->isHidden());

    // Manufacture mode shows the box, and INCLUDED_CAL=ON checks it.
    StartType(kFloatType, "MODE=MANUFACTURE\nINCLUDED_CAL=ON\n");
    EXPECT_FALSE(Find<QCheckBox>("ChBIncludedCal")->isHidden());
    EXPECT_TRUE(Find<QCheckBox>("ChBIncludedCal")->isChecked());
}

TEST_F(ParameterPagesTest, SignalTimeOnEitherOutputEnablesTheTimeRange) {
    StartType(kIntegerType);
    auto* out1 = Find<QComboBox>("CBC1_Config");
    auto* out2 = Find<QComboBox>("CBC2_Config");
    const std::array<std::tuple<int, int, bool>, 3> cases{
        {{4, 0, true}, {0, 4, true}, {0, 0, false}}};
    // Index 4 on output 1 alone, on output 2 alone and on neither: the time range is enabled when
    // either output has it.
    for (const auto& [first, second, enabled] : cases) {
        out1->setCurrentIndex(first);
        out2->setCurrentIndex(second);
        // Confirms the list accepted index 4, so a selection that did not take cannot pass by
        // accident.
        EXPECT_EQ(out1->currentIndex(), first);
        EXPECT_EQ(Find<QLineEdit>("EC_TimeMin")->isEnabled(), enabled) << first << second;
        EXPECT_EQ(Find<QLineEdit>("EC_TimeMax")->isEnabled(), enabled) << first << second;
    }
    // Index 1 on output 1 needs the flow range but not the pulse volume.
    out1->setCurrentIndex(1);
    EXPECT_TRUE(Find<QLineEdit>("EC_FlowMin")->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>("EC_PulseVol")->isEnabled());
}

TEST_F(ParameterPagesTest, UpdateDialogShowsAndNormalisesTheRecord) {
    StartType(kIntegerType);
    ParameterRecord record = Saved();
    // Both values lie outside what the lists offer, so both lists show their first item.
    record.F_exponent = 255;
    record.G_SerialConfig = 9;
    Load(record);
    EXPECT_EQ(Find<QComboBox>("CBF_exponent")->currentIndex(), 0);
    EXPECT_EQ(Find<QComboBox>("CBG_SerialConfig")->currentIndex(), 0);
    EXPECT_EQ(Saved().G_SerialConfig, 9) << "the list has six items: the value stays";
    record.F_exponent = 10;
    // The exponent is stored at ten times the shown number: 10 selects index 3, "1", just as index
    // 2, "0.5", saves 5 in SelectionsChecksAndPanelsSetTheirBits.
    Load(record);
    EXPECT_EQ(Find<QComboBox>("CBF_exponent")->currentIndex(), 3);

    // Without flag bit 5 only bits 4-6 of the output's configuration stay.
    std::ifstream in(std::filesystem::path(FLOW_DATA_DIR) / "TYPE.INI", std::ios::binary);
    // The sample TYPE.INI is copied into the home directory with the PN.51 V1.20 flags changed as
    // kNoOutput1Type expects. The replacement keeps the text's length, and the ASSERT stops the
    // test if the sample entry is not found.
    std::string types{std::istreambuf_iterator<char>(in), {}};
    const std::string pn51 = R"("120     ","01      ","00001FFF")";
    ASSERT_NE(types.find(pn51), std::string::npos);
    types.replace(types.find(pn51), pn51.size(), R"("120     ","01      ","00001FDF")");
    std::ofstream(home_ / "TYPE.INI", std::ios::binary) << types;
    StartType(kNoOutput1Type);
    record = Saved();
    record.C1_Config = 0x7F;
    Load(record);
    // Loading 0x7F comes back as 0x70: the page keeps only bits 4 to 6.
    EXPECT_EQ(Saved().C1_Config, 0x70);
    EXPECT_FALSE(Find<QComboBox>("CBC1_Config")->isEnabled());
}

TEST_F(ParameterPagesTest, IntegerTestOffOnAFloatTypeShowsOffAndIsStoredAsTheSingle) {
    StartType(kFloatType);
    ParameterRecord record = Saved();
    // The integer off pattern does not belong in a float record; the page still reads it as off
    // and saves the float's own off pattern.
    record.F_flowtest.bits = kFlowTestOffInteger;
    Load(record);
    EXPECT_EQ(Text("EF_flowtest"), "OFF");
    EXPECT_EQ(Saved().F_flowtest.bits, kFlowTestOffSingle);
    // A comma is taken as the decimal point and shown as a point.
    Enter("EF_flowtest", "1,5");
    EXPECT_EQ(Text("EF_flowtest"), "1.5");
    // The button sets the field back to OFF.
    Click("BTF_flowtest");
    EXPECT_EQ(Text("EF_flowtest"), "OFF");
}

TEST_F(ParameterPagesTest, FlowUnitReformatsEveryFlowFieldLabelAndHintButNotTheRecord) {
    StartType(kFloatType);
    // The starting unit is ml/s, so 12.5 shows as typed; in µl/s it becomes 12500, shown as
    // 1.25e+04.
    Enter("EC1_FlowMax2", "12.5");
    const ParameterRecord before = Saved();
    EXPECT_EQ(Text("EC1_FlowMax2"), "12.5");
    form_->action("MIFU_uls")->trigger();
    EXPECT_EQ(Text("EC1_FlowMax2"), "1.25e+04");
    for (const ParameterControl& control : ParameterControls()) {
        // Skips controls of other units and those that HandledFor rejects for this block.
        if (control.unit != DisplayUnit::Flow || !HandledFor(control, type_.block)) {
            continue;
        }
        const std::string name(control.name);
        auto* edit = Find<QLineEdit>(name.c_str());
        // The label's name is the edit's name with its first letter replaced by L, as in
        // EC1_FlowMax2 and LC1_FlowMax2.
        const QString label = edit->parentWidget()
                                  ->findChild<QLabel*>("L" + QString::fromStdString(name.substr(1)))
                                  ->text();
        EXPECT_TRUE(label.endsWith(QString::fromUtf8(" µl/s"))) << name << label.toStdString();
        EXPECT_TRUE(edit->toolTip().endsWith(QString::fromUtf8(" µl/s"))) << name;
    }
    EXPECT_TRUE(Find<QLabel>("LLinFPos")->text().endsWith(QString::fromUtf8(" µl/s")));
    EXPECT_TRUE(Find<QLabel>("LSw_Vol")->text().endsWith(QString::fromUtf8(" µl")));
    const ParameterRecord after = Saved();
    // A unit change may reformat text but must not round any stored value, so the whole record is
    // compared byte for byte.
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

TEST_F(ParameterPagesTest, EntriesAreCheckedClampedAndShownAsStored) {
    StartType(kIntegerType);
    // Output 1's test value edit is enabled only while this box is checked.
    Find<QCheckBox>("ChBC1_Test")->setChecked(true);
    struct Entry {
        const char* control;
        const char* typed;
        const char* shown;
    };
    // Each entry gives the typed text and what the edit shows after leaving it. Text that is not a
    // number keeps the shown value ("abc" leaves "2.50"), values out of range move to the nearest
    // limit ("25" gives 22.00, 7 hits gives 3), and a $ prefix is accepted.
    const Entry entries[] = {
        {"EC1_Test", "2,5", "2.50"},
        {"EC1_Test", "abc", "2.50"},
        {"EC1_Test", "25", "22.00"},
        {"EM_hits", "0", "1"},
        {"EM_hits", "7", "3"},
        {"EM_hits", "$2", "2"},
        {"EC1_Cal0mA", "-5000", "-4095"},
        {"EG_SerialTime", "0.5", "1.0"},
        {"ET_Ref", "100", "80.00"},
        {"EC_TempMin", "-30", "-20.00"},
        {"EF_Factor", "1,25", "1.25000"},
        {"EM_TimeStartDelay", "x", "0.000"},
    };
    for (const Entry& entry : entries) {
        Enter(entry.control, entry.typed);
        EXPECT_EQ(Text(entry.control), entry.shown) << entry.control << " " << entry.typed;
    }
    // The shown 22.00 is stored in hundredths, as 2200.
    EXPECT_EQ(Saved().C1_Test, 2200);
    form_->action("MIFU_lmin")->trigger();
    // In l/min, -5e9 lies far past the flow limit, so it is stored at the lower bound,
    // -1000000000, as the integer type's 32-bit pattern.
    Enter("EC_FlowMin", "-5e9");
    EXPECT_EQ(Saved().C_FlowMin.bits, static_cast<std::uint32_t>(-1000000000));
}

TEST_F(ParameterPagesTest, SelectionsChecksAndPanelsSetTheirBits) {
    StartType(kFloatType);
    Find<QComboBox>("CBC1_Config2")->setCurrentIndex(1);
    auto* range = Find<QPushButton>("PanC1_4mA2");
    const QString before = range->text();
    range->click();
    EXPECT_NE(range->text(), before);
    // The range panel toggles its caption, and bit 0x10 of C1_Config is set exactly when the
    // caption reads 4-20mA.
    EXPECT_EQ((Saved().C1_Config & 0x10) != 0, range->text() == "4-20mA");
    Find<QComboBox>("CBC2_Config2")->setCurrentIndex(2);
    EXPECT_EQ(Saved().C2_Config, 0x22);
    auto* channels = Find<QListWidget>("CLBM_Channel");
    // Checking items 0 and 2 of the first four sets bits 0 and 2, which is 0x05 in the low nibble.
    for (int i = 0; i < channels->count(); ++i) {
        channels->item(i)->setCheckState(i % 2 == 0 ? Qt::Checked : Qt::Unchecked);
    }
    EXPECT_EQ(Saved().M_Channel & 0x0F, 0x05);
    Find<QComboBox>("CBF_exponent")->setCurrentIndex(2);
    EXPECT_EQ(Saved().F_exponent, 5);
    Find<QComboBox>("CBG_SerialConfig2")->setCurrentIndex(1);
    // The second serial list's index 1 saves 11 and enables the serial time edit beside it.
    EXPECT_EQ(Saved().G_SerialConfig, 11);
    EXPECT_TRUE(Find<QLineEdit>("EG_SerialTime2")->isEnabled());
}

TEST_F(ParameterPagesTest, LinearisationGridsPasteSortCopyAndMirror) {
    StartType(kFloatType, "MODE=SERVICE\n");
    // Service mode shows the calibration page, and ShowPage brings it up before the grids take
    // focus.
    static_cast<void>(form_->ShowPage("TSCal"));
    auto* pos = Find<QTableWidget>("StF_linTabPos");
    auto* neg = Find<QTableWidget>("StF_linTabNeg");
    // The grid has two rows besides the table rows: row 0 holds the titles, and the data starts at
    // row 2, as the checks below read it.
    EXPECT_EQ(pos->rowCount(), type_.block.LinTabLastRow() + 3);
    EXPECT_EQ(pos->item(0, 0)->text(), "Flow Meas");
    // ml/s; the second line lacks its last TAB, the third comes from a system with LF lines,
    // the fourth is out of range.
    QApplication::clipboard()->setText("300\t30\t\r\n100\t10\r\n200\t20\t\n2e9\t-1\t\r\n");
    pos->setFocus();
    QTest::keySequence(pos, QKeySequence::Paste);
    EXPECT_EQ(pos->item(2, 0)->text(), "300");
    EXPECT_EQ(pos->item(2, 1)->text(), "30");
    EXPECT_EQ(pos->item(3, 0)->text(), "100");
    EXPECT_NE(pos->item(3, 1)->text(), "10") << "text after the last TAB is dropped";
    EXPECT_EQ(pos->item(4, 0)->text(), "200");
    // 2e9 ml/s is 2e12 µl/s; it is clamped to 1e9 µl/s and shown as 1e+06 ml/s, while -1 becomes
    // 0.
    EXPECT_EQ(pos->item(5, 0)->text(), "1e+06") << "clamped to 1e9 µl/s";
    EXPECT_EQ(pos->item(5, 1)->text(), "0");
    // Kept to check that sorting moves each real value together with its measured value.
    const QString real100 = pos->item(3, 1)->text();
    auto* sort = Find<QPushButton>("BTF_LinTabSort");
    EXPECT_TRUE(sort->isEnabled());
    sort->click();
    // A sorted grid leaves the sort button disabled.
    EXPECT_FALSE(sort->isEnabled());
    QStringList meas;
    for (int row = 2; row < pos->rowCount(); ++row) {
        meas << pos->item(row, 0)->text();
        if (row > 2) {
            EXPECT_GE(meas.last().toDouble(), meas[meas.size() - 2].toDouble());
        }
    }
    const int at100 = static_cast<int>(meas.indexOf("100"));
    ASSERT_GE(at100, 0);
    // Pairs stay together, and 200 directly follows 100 in ascending order.
    EXPECT_EQ(pos->item(at100 + 2, 1)->text(), real100);
    EXPECT_EQ(pos->item(at100 + 3, 0)->text(), "200");
    EXPECT_EQ(pos->item(at100 + 3, 1)->text(), "20");

    pos->setFocus();
    QTest::keySequence(pos, QKeySequence::Copy);
    const QString copied = QApplication::clipboard()->text();
    // Copy writes one line per data row, with each cell followed by a TAB and each line ended by
    // CR LF, the form the paste above reads.
    EXPECT_TRUE(copied.startsWith(meas[0] + "\t" + pos->item(2, 1)->text() + "\t\r\n"));
    EXPECT_EQ(copied.count("\r\n"), pos->rowCount() - 2);

    Click("BTF_LinSamePos");
    for (int row = 2; row < pos->rowCount(); ++row) {
        EXPECT_EQ(neg->item(row, 0)->text(), pos->item(row, 0)->text());
        EXPECT_EQ(neg->item(row, 1)->text(), pos->item(row, 1)->text());
    }
    const ParameterRecord saved = Saved();
    // Mirroring copies values, so the two tables are equal in the saved record too.
    EXPECT_EQ(std::memcmp(&saved.F_linTabPos, &saved.F_linTabNeg, sizeof saved.F_linTabPos), 0);

    neg->item(2, 0)->setText("7");
    // The grid shows ml/s and stores µl/s, so 7 becomes 7000.
    EXPECT_EQ(Saved().F_linTabNeg.meas[0], 7000.0F);
}

TEST_F(ParameterPagesTest, MonitorSettingsExchangeTheSelectionWithTheParameters) {
    StartType(kFloatType);
    auto* catalogue = Find<QTableWidget>("StGSelectP11");
    EXPECT_EQ(catalogue->item(0, 0)->text(), "ID");
    // One row per variable of SerialVarTable, after the title row.
    EXPECT_EQ(catalogue->rowCount(), static_cast<int>(SerialVarTable.size()) + 1);
    auto* slot0 = Find<QLabel>("LSelP11_Var0");
    const QString standard = slot0->text();
    catalogue->selectRow(22); // Volume, $1B
    // The panel beside slot 0 takes the catalogue's selected row.
    Click("PanSelP11_Var0");
    EXPECT_TRUE(slot0->text().startsWith("$1B")) << slot0->text().toStdString();

    // This moves the selection into the parameters, switches to the output 2 tab of the settings
    // page and stores the variable number 0x1B in P11_Vars[0].
    Click("BTP11toSetting");
    EXPECT_EQ(currentPage(), "TSSet");
    EXPECT_EQ(Find<QTabWidget>("PC2")->currentWidget()->objectName(), "TSOut2");
    auto* list = Find<QTableWidget>("StGSetP11");
    EXPECT_EQ(list->item(0, 0)->text(), "1");
    EXPECT_EQ(list->item(0, 1)->text(), "$1B");
    EXPECT_EQ(Saved().P11_Vars[0], 0x1B);

    // Standard resets the slots, and reading back from the parameters restores $1B, so the
    // exchange goes both ways.
    Click("BTP11Standard");
    EXPECT_EQ(slot0->text(), standard);
    Click("BTP11fromSetting");
    EXPECT_TRUE(slot0->text().startsWith("$1B"));
    Click("BTserVarSelection");
    EXPECT_EQ(currentPage(), "TSMonSettings");
}

TEST_F(ParameterPagesTest, ReadWriteAndVerifyTheSimulatedSensorFromTheWindow) {
    StartType(kFloatType, "MODE=SERVICE\n");
    // The commands need a shown, active window, and prompts that no script answers are accepted so
    // that the write's question does not block.
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    prompts_.GoAheadWhenUnscripted();
    auto* memo = Find<QPlainTextEdit>("MemoStatus");
    auto lastLine = [memo] { return memo->toPlainText().split('\n').last(); };
    Enter("EM_Burst", "42");
    Press(Qt::Key_R);
    EXPECT_EQ(lastLine(), "Read Parameters: okay, has been done successfully");
    EXPECT_NE(Text("EM_Burst"), "42") << "the sensor's value replaces the entry";

    Enter("EM_Burst", "42");
    Enter("EF_Factor", "1.5");
    Press(Qt::Key_W);
    EXPECT_EQ(lastLine(), "Write Parameters: okay, has been done successfully");
    // Writing asks first, and the last prompt must be that question.
    ASSERT_FALSE(prompts_.asked().empty());
    EXPECT_TRUE(
        prompts_.asked().back().text.starts_with("Settings in sensor will be overwitten now."));
    Press(Qt::Key_E);
    EXPECT_EQ(lastLine(), "Verify Parameters: okay, has been done successfully");

    // The flash holds what the window shows: the block of the saved file, checksum and all
    // calibration values aside.
    const ParameterRecord shown = Saved();
    // Both sides are built the same way: the shown record is packed into a fresh image, and the
    // flash is unpacked into a record.
    DeviceMemory memory;
    ParameterRecord packed = shown;
    MoveMvP(packed, kPack, memory.CodeImage(), type_.block);
    const auto flash = form_->SimulatedBus().sensor(0).CodeFlash();
    const auto acp = static_cast<std::size_t>(type_.block.acp);
    ParameterRecord inFlash = FilledRecord();
    std::array<std::uint8_t, kImageSize> image{};
    std::copy(flash.begin(), flash.end(), image.begin());
    MoveMvP(inFlash, kUnpack, image, type_.block);
    EXPECT_EQ(inFlash.M_Burst, 42);
    EXPECT_EQ(inFlash.F_Factor, 1.5F);
    // Compares the bytes after acp up to the block's end, leaving out the byte at acp.
    EXPECT_TRUE(std::equal(flash.begin() + static_cast<std::ptrdiff_t>(acp + 1),
                           flash.begin() + static_cast<std::ptrdiff_t>(acp + type_.block.psize),
                           memory.CodeImage().begin() + static_cast<std::ptrdiff_t>(acp + 1)))
        << "every byte of the block but the checksum";

    // Changing an edit without writing makes Verify report no success, so its line ends after the
    // colon.
    Enter("EM_Burst", "43");
    Press(Qt::Key_E);
    EXPECT_EQ(lastLine(), "Verify Parameters: ");
}

TEST_F(ParameterPagesTest, LeavingFieldsWithoutTypingKeepsEveryValueThatWasRead) {
    StartType(kFloatType, "MODE=SERVICE MANUFACTURE\n");
    flowsim::Sensor& sensor = form_->SimulatedBus().sensor(0);
    const auto acp = static_cast<std::ptrdiff_t>(type_.block.acp);
    const auto psize = static_cast<std::ptrdiff_t>(type_.block.psize);
    // Copies the parameter block, psize bytes from acp, out of the sensor's flash each time it is
    // called.
    auto block = [&sensor, acp, psize] {
        const auto flash = sensor.CodeFlash();
        return std::vector<std::uint8_t>(flash.begin() + acp, flash.begin() + acp + psize);
    };
    // Values whose shown text is rounded, besides the sensor's own (M0_tol_time shows 0.953).
    {
        std::array<std::uint8_t, kImageSize> image{};
        std::copy(sensor.CodeFlash().begin(), sensor.CodeFlash().end(), image.begin());
        ParameterRecord record = FilledRecord();
        MoveMvP(record, kUnpack, image, type_.block);
        record.F_geo_factor = 1.2345678F;
        record.F_linTabPos.meas[1] = 123.45678F;
        record.F_linTabNeg.real[2] = 987.65432F;
        // Only the block's range goes back into the flash, and the block is sealed again after the
        // change.
        MoveMvP(record, kPack, image, type_.block);
        std::copy(image.begin() + acp, image.begin() + acp + psize,
                  sensor.CodeFlash().begin() + acp);
        sensor.SealParameterBlock();
    }
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    prompts_.GoAheadWhenUnscripted();
    auto* memo = Find<QPlainTextEdit>("MemoStatus");
    auto lastLine = [memo] { return memo->toPlainText().split('\n').last(); };
    Press(Qt::Key_R);
    ASSERT_EQ(lastLine(), "Read Parameters: okay, has been done successfully");
    // The block as read is the reference that every later step must leave unchanged.
    const std::vector<std::uint8_t> read = block();

    // Enter in every edit, and leaving it.
    for (const ParameterControl& control : ParameterControls()) {
        if ((control.kind == ControlKind::IntegerEdit || control.kind == ControlKind::RealEdit) &&
            HandledFor(control, type_.block)) {
            auto* edit = Find<QLineEdit>(std::string(control.name).c_str());
            QTest::keyClick(edit, Qt::Key_Return);
            emit edit->editingFinished();
        }
    }
    // The cursor in a grid or an edit while a command takes it over: Verify, and the SETs of
    // the calibration page.
    static_cast<void>(form_->ShowPage("TSCal"));
    struct Focused {
        const char* control;
        const char* command; // a button, or "" for Verify
    };
    // Each case first puts the focus on a grid or an edit. If a command is named, it is clicked
    // and the flash block must be unchanged. Verify must then find no difference.
    const Focused focused[] = {
        {"StF_linTabPos", ""},
        {"StF_linTabNeg", ""},
        {"StF_linTabPos", "BTSetCalTab"},
        {"EF_geo_factor", "BTSetCalFlow"},
        {"EF_geo_factor", "BTSetCalTab"},
        {"EC1_Cal0mA", "BTSetCalCurr"},
    };
    for (const Focused& f : focused) {
        form_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        Find<QWidget>(f.control)->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), Find<QWidget>(f.control)) << f.control;
        // An empty command string means that only Verify runs.
        if (*f.command != '\0') {
            Click(f.command);
            EXPECT_EQ(block(), read) << f.control << " " << f.command;
        }
        Press(Qt::Key_E);
        EXPECT_EQ(lastLine(), "Verify Parameters: okay, has been done successfully")
            << f.control << " " << f.command;
    }
    // The final write must send exactly the bytes that were read, after every step above.
    Press(Qt::Key_W);
    EXPECT_EQ(lastLine(), "Write Parameters: okay, has been done successfully");
    EXPECT_EQ(block(), read) << "the write sends the bytes that were read";
}

TEST_F(ParameterPagesTest, AValueThePageCorrectsIsNamedInTheMessageWindow) {
    StartType(kFloatType);
    ParameterRecord record = Saved();
    // The output 2 list does not keep 0x10, so the page changes it to 0x20 on loading.
    record.C2_Config = 0x10;
    Load(record);
    const QString memo = Find<QPlainTextEdit>("MemoStatus")->toPlainText();
    // value(0) gives an empty string when no line names the list, so the check below fails and
    // prints the whole memo.
    const QString line = memo.split('\n').filter("(CBC2_Config2)").value(0);
    EXPECT_TRUE(line.startsWith("Adjusted by the page: ")) << memo.toStdString();
    EXPECT_TRUE(line.endsWith("(CBC2_Config2): C2_Config 10h -> 20h")) << line.toStdString();
    EXPECT_EQ(Saved().C2_Config, 0x20);
    // An entry already in its normal form adds no line.
    const auto lines = Find<QPlainTextEdit>("MemoStatus")->toPlainText().count('\n');
    Enter("EM_Burst", "12");
    EXPECT_EQ(Find<QPlainTextEdit>("MemoStatus")->toPlainText().count('\n'), lines)
        << "a value in its normal form is not named again";
}

TEST_F(ParameterPagesTest, LabelsAreEnabledWithTheirFields) {
    StartType(kIntegerType, "MODE=SERVICE\n");
    // Integer types have no reference time; the exponent and its label follow it.
    EXPECT_FALSE(Find<QComboBox>("CBF_exponent")->isEnabled());
    EXPECT_FALSE(Find<QLabel>("LF_exponent")->isEnabled());
    Find<QCheckBox>("ChBC1_Test")->setChecked(false);
    EXPECT_FALSE(Find<QLineEdit>("EC1_Test")->isEnabled());
    EXPECT_FALSE(Find<QLabel>("LC1_Test")->isEnabled());
    Find<QCheckBox>("ChBC1_Test")->setChecked(true);
    EXPECT_TRUE(Find<QLineEdit>("EC1_Test")->isEnabled());
    EXPECT_TRUE(Find<QLabel>("LC1_Test")->isEnabled());
    // Every label says what its field says.
    StartType(kFloatType, "MODE=SERVICE\n");
    for (const ParameterControl& control : ParameterControls()) {
        auto* field = Find<QWidget>(std::string(control.name).c_str());
        // Labels are matched to fields through their buddy, the widget that a label's mnemonic
        // focuses.
        for (QLabel* label : field->parentWidget()->findChildren<QLabel*>()) {
            if (label->buddy() == field) {
                EXPECT_EQ(label->isEnabled(), field->isEnabled()) << control.name;
            }
        }
    }
}

TEST_F(ParameterPagesTest, SavedFileEqualsTheOneFlowmonWritesForTheSameRecord) {
    StartType(kFloatType);
    Click("BTSetStandard");
    const std::filesystem::path window = home_ / "window.hex";
    files_.Script(window);
    Click("BTSSaveParameterFile");
    const std::filesystem::path cli = home_ / "cli.hex";
    // flowmon runs with the same home directory and so with the same configuration, and its saved
    // file must match the window's byte for byte.
    const test::ProcessResult result =
        test::RunProcess({FLOWMON_PATH, "--home", home_.string(), "params", "save", cli.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), {}};
    };
    // Keeps two failed saves from comparing equal as empty files.
    EXPECT_FALSE(read(window).empty());
    EXPECT_EQ(read(window), read(cli));
}

TEST_F(ParameterPagesTest, ARecordThatCannotBeShownAsksForOtherDataAndTheProgramGoesOn) {
    StartType(kFloatType);
    ParameterRecord record = Saved();
    // NaN in F_Factor cannot be shown in its edit.
    record.F_Factor = std::numeric_limits<float>::quiet_NaN();
    Load(record);
    // The prompt may come after Load returns, so the check retries for up to 10 s.
    QTRY_VERIFY_WITH_TIMEOUT(!prompts_.asked().empty(), 10000);
    EXPECT_TRUE(prompts_.asked().back().text.starts_with("ERROR: Data not valid!"));
    // Cancel is the only button offered.
    EXPECT_EQ(prompts_.asked().back().buttons, PromptButtons::Cancel);
    // Standard values replace the record, and the page goes on taking entries.
    Click("BTSetStandard");
    EXPECT_EQ(Text("EF_Factor"), "1.00000");
    Enter("EM_Burst", "12");
    EXPECT_EQ(Text("EM_Burst"), "12");
}

} // namespace
} // namespace flow::ui

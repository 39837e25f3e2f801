/*
 * GUI tests of sensor commands on the main window, run against the simulated bus the form holds.
 * Each test drives controls by object name, the way a user would, and checks the message window,
 * the widgets and the simulated sensor's state. Typing is imitated by setText, setModified(true)
 * and a manual editingFinished, because the window only takes a field's text once it is marked
 * modified. The tests cover the zero-point offset and its units, power, identification and the
 * ident page's briefing, the paired device-address boxes, the boot page dump and the progress of a
 * memory read.
 */
#include "gui_fixture.h"

#include "flowsim/bus.h"
#include "flowsim/sensor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace flow::ui {
namespace {

TEST_F(MainFormTest, ZeroPointAndPowerTalkToTheSimulatedSensor) {
    auto* offset = form_->findChild<QLineEdit*>("EAbsOffset");
    auto* memo = form_->findChild<QPlainTextEdit*>("MemoStatus");
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(offset->text(), "0");
    // A decimal comma is accepted and shown back with a dot: 0,5 becomes 0.5.
    offset->setText("0,5"); // ml/s, with a decimal comma
    offset->setModified(true);
    emit offset->editingFinished();
    EXPECT_EQ(offset->text(), "0.5");
    form_->action("ALSetZeroAbs")->trigger();
    // The message gives the offset in µl/s: 0.5 ml/s times 1000 is 500, and the warn value stays
    // 0.
    EXPECT_TRUE(memo->toPlainText().endsWith("Zero = 500 \u00b5l/s | Warn = 0"))
        << memo->toPlainText().toStdString();
    // Switching the unit to µl/s rewrites the field with the same quantity, so 0.5 ml/s becomes
    // 500.
    form_->action("MIFU_uls")->trigger();
    EXPECT_EQ(offset->text(), "500");
    // Reading the zero back replaces the field with the sensor's value, which must still be 500.
    form_->action("ALGetZero")->trigger();
    EXPECT_EQ(offset->text(), "500") << "the sensor keeps the offset it was given";

    // The power action is checkable; each trigger flips its check and logs the new state in the
    // message window.
    QAction* power = form_->action("ALPowerOn");
    EXPECT_TRUE(power->isChecked()) << "switched on at start-up";
    power->trigger();
    EXPECT_FALSE(power->isChecked());
    EXPECT_TRUE(memo->toPlainText().endsWith("Sensor: Power off"));
    power->trigger();
    EXPECT_TRUE(power->isChecked());
}

TEST_F(MainFormTest, LeavingTheZeroOffsetWithoutTypingKeepsItsValue) {
    // The float form sends the single itself, which seven digits do not always give back.
    Start(std::string(kEnglishConfig) +
          "MODE=MANUFACTURE\n[DEVICE]\nIDENTCODE=19\nTYPE=0\nSUBTYPE=0\nFIRMWARE=250\nMODEL=0\n");
    form_->findChild<QCheckBox*>("ChBZeroFloat")->setChecked(true);
    auto* offset = form_->findChild<QLineEdit*>("EAbsOffset");
    ASSERT_NE(offset, nullptr);
    // 0.0012345678 ml/s is 1.2345678 µl/s; the field shows it to seven significant digits as
    // 0.001234568, while the single that is sent is built from the full typed number.
    offset->setText("0.0012345678"); // ml/s
    offset->setModified(true);
    emit offset->editingFinished();
    EXPECT_EQ(offset->text(), "0.001234568");
    form_->action("ALSetZeroAbs")->trigger();
    const double sent = form_->SimulatedBus().sensor(0).ZeroOffset(1);
    // ZeroOffset holds the single as it was sent, widened to double, so the comparison is exact.
    EXPECT_EQ(sent, static_cast<double>(1.2345678F));
    // Leaving the field again without setModified must not re-read the shown, rounded text, so the
    // second send has to carry the same single.
    emit offset->editingFinished();
    form_->action("ALSetZeroAbs")->trigger();
    EXPECT_EQ(form_->SimulatedBus().sensor(0).ZeroOffset(1), sent);
}

TEST_F(MainFormTest, IdentifiesTheSimulatedSensor) {
    auto* grid = form_->findChild<QTableWidget*>("StGIdent");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 8) << "standard mode shows Device Addr .. SN";
    form_->action("ALIdent")->trigger();
    auto* memo = form_->findChild<QPlainTextEdit*>("MemoStatus");
    EXPECT_TRUE(memo->toPlainText().contains("Read Ident: okay, has been done successfully"))
        << memo->toPlainText().toStdString();
    // In row 1, column 1 holds the ident number and column 2 holds the type name.
    EXPECT_EQ(grid->item(1, 1)->text(), "19");
    EXPECT_EQ(grid->item(1, 2)->text(), "Flow Sensor");
}

TEST_F(MainFormTest, IdentPageShowsTheBriefingOfTheSensorType) {
    auto* panel = form_->findChild<QWidget*>("PIdImg");
    ASSERT_NE(panel, nullptr);
    auto* title = panel->findChild<QLabel*>("MIdTitle");
    auto* image = panel->findChild<QLabel*>("ImIdent");
    auto* notAvailable = panel->findChild<QLabel*>("LIdImgNotAvailable");
    // Without an IMG folder in home_, the title stays empty and only the not-available label is
    // shown.
    EXPECT_TRUE(title->text().isEmpty()) << "no IMG folder";
    EXPECT_TRUE(notAvailable->isVisibleTo(panel));
    EXPECT_EQ(notAvailable->text(), "Sorry, An image of sensor is not available");

    // Copying the sample IMG folder and restarting loads the briefing for the sensor type.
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
    // Label heights follow their line count at 15 px per line: one line gives 15 and two lines
    // give 30.
    EXPECT_EQ(label0->height(), 15);
    const QString english = panel->findChild<QLabel*>("MIdR2")->text();
    EXPECT_EQ(english.count('\n'), 1) << "two lines";
    EXPECT_EQ(panel->findChild<QLabel*>("MIdR2")->height(), 30);

    // MILDt switches to German, which replaces the briefing text.
    form_->action("MILDt")->trigger();
    EXPECT_NE(panel->findChild<QLabel*>("MIdR2")->text(), english) << "the German briefing";
}

TEST_F(MainFormTest, BothDeviceAddressBoxesChooseTheSameAddress) {
    auto* identBox = form_->findChild<QComboBox*>("CBDevAddress");
    auto* monitorBox = form_->findChild<QComboBox*>("CBDevAddress2");
    ASSERT_NE(monitorBox, nullptr);
    EXPECT_TRUE(form_->findChild<QWidget*>("TSMonitor")->isAncestorOf(monitorBox));
    // The monitor box starts on index 1 of 13 entries; setting either box moves the other to the
    // same index, in both directions.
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
    // 64 KiB of code flash at 16 bytes per line is 4096 lines, plus one separator line for the
    // boot sector, 4097 in all.
    EXPECT_EQ(list->count(), 0x10000 / 16 + 1) << "code flash with the boot sector separator";
    EXPECT_EQ(list->item(0)->text().left(6), "0000: ");
    form_->findChild<QRadioButton*>("RBMemInEE")->click();
    // Switching to EEPROM gives 32 lines, which is 512 bytes, and an end address of 01FF, the last
    // of them.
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
    // The connection is made after BTStartBoot, so only the memory read's progress is recorded,
    // and only while the bar is visible.
    QObject::connect(progress, &QProgressBar::valueChanged, [&values, progress, this] {
        if (progress->isVisibleTo(form_.get())) {
            values << progress->value();
        }
    });
    form_->findChild<QPushButton*>("BTMemRead")->click();
    // The read runs to completion inside the click, so its result is already in the message
    // window.
    EXPECT_TRUE(form_->findChild<QPlainTextEdit*>("MemoStatus")
                    ->toPlainText()
                    .contains("okay, has been done successfully"));
    ASSERT_GE(values.size(), 2);
    // Values must never fall and must end at the bar's maximum; the bar hides again afterwards.
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(values.back(), progress->maximum());
    EXPECT_FALSE(progress->isVisibleTo(form_.get())) << "hidden once done";
}

} // namespace
} // namespace flow::ui

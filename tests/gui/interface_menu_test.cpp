/*
 * Tests how the main window picks its link to the sensor, shows it, loses it and finds it again.
 * Each test starts the window through the fixture's Start, either with named ports or with options
 * that let it scan fake converters and a fixed serial port list. It then reads the interface menu
 * through InterfaceMenu, where "*" marks the checked entry, and the text of the first status bar
 * panel. One test runs the simulator as a process of its own, kills it during a run and starts it
 * again on the same path. It also measures how long the event loop goes unanswered meanwhile.
 */
#include "event_loop_gap_meter.h"
#include "fake_ftdi_api.h"
#include "gui_fixture.h"
#include "main_form_support.h"
#include "pty_peer.h"
#include "sim_process.h"
#include "ui/zero_power_panel.h"

#include <QAction>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <optional>

namespace flow::ui {
namespace {

// With the fixture's defaults (simulate on, no named ports, no scan) the simulated sensor is the
// checked interface. Start can be triggered; Stop cannot, since nothing runs yet.
TEST_F(MainFormTest, SimulatedSensorIsTheInterfaceAndStartIsEnabled) {
    auto* sim = form_->findChild<QAction*>("MIInterface_SIM");
    ASSERT_NE(sim, nullptr);
    EXPECT_TRUE(sim->isChecked());
    EXPECT_TRUE(form_->action("ALStart")->isEnabled());
    EXPECT_FALSE(form_->action("ALStop")->isEnabled());
}

TEST_F(MainFormTest, InterfaceMenuListsNamedPortsFirstAndF4ScansAgain) {
    // A pseudo-terminal stands in for a serial port; its path is the only named port, and simulate
    // stays on so "SIM" is listed after it.
    test::PtyPeer port({});
    Start(kEnglishConfig, true, {port.path()});
    auto names = [this] { return InterfaceMenu(*form_); };
    auto* panel = form_->findChild<QLabel*>("SBarPanel0");
    const QString path = QString::fromStdString(port.path());
    // The named port comes before SIM and is the one opened, so the panel shows its path.
    EXPECT_EQ(names(), QStringList({path + "*", "SIM"}));
    EXPECT_EQ(panel->text(), path);

    form_->findChild<QAction*>("MIInterface_SIM")->trigger();
    EXPECT_EQ(names(), QStringList({path, "SIM*"}));
    EXPECT_EQ(panel->text(), "SIM");

    // ALResetUSB is the F4 command: the new scan opens the first entry again although SIM was the
    // choice before it.
    form_->action("ALResetUSB")->trigger();
    EXPECT_EQ(names(), QStringList({path + "*", "SIM"})) << "a new scan opens the first again";
    EXPECT_TRUE(form_->action("ALStart")->isEnabled());
}

TEST_F(MainFormTest, InterfaceMenuListsConvertersBeforeSerialPortsAndFollowsTheConverter) {
    VirtualWaiter clock;
    // The fake converter API waits on the virtual clock, not on real time.
    test::FakeFtdiApi ftdi(clock);
    ftdi.AddDevice({"FT232R USB UART", "A1", kFtOk, 0});
    // This converter reports that it cannot be opened, so the menu skips it; the third converter
    // still keeps the name USB3, not USB2.
    ftdi.AddDevice({"Busy elsewhere", "B2", kFtDeviceNotOpened, 0, true});
    ftdi.AddDevice({"FT230X Basic UART", "C9013", kFtOk, 0x0F});
    // Simulate is off and no port is named; the adjust callback turns the scan on and hands it the
    // fake API and a fixed serial port list, so nothing of the real system is scanned.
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
    // Converters are listed before serial ports. A port with a description shows it in brackets
    // after two spaces; a port with an empty description shows its name alone.
    EXPECT_EQ(names(), QStringList({"USB1*", "USB3", "ttyS3", "ttyUSB7  (usb-Maker_X7-if00)"}));
    // The panel names the opened converter as "USBn: description / SN: serial number".
    EXPECT_EQ(panel->text(), "USB1: FT232R USB UART / SN: A1");
    EXPECT_TRUE(form_->action("ALStart")->isEnabled());
    EXPECT_FALSE(power->power().TestInputHigh()) << "this converter has no test input";

    form_->findChild<QAction*>("MIInterface_USB3")->trigger();
    EXPECT_EQ(panel->text(), "USB3: FT230X Basic UART / SN: C9013");
    EXPECT_EQ(power->power().TestInputHigh(), true) << "opening drove the test input high";
    EXPECT_TRUE(power->power().PowerOn()) << "opening reset the chip and switched the supply on";
    EXPECT_TRUE(form_->action("ALPowerOn")->isChecked());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor is gone again";
    // Without this the form would live until TearDown, after `ftdi` and `clock` are destroyed at
    // the end of this body.
    form_.reset(); // closes the converter while the fake still stands
}

TEST_F(MainFormTest, SensorThatGoesAwayStopsTheRunAndF4AndStartMeasureAgainOnceItIsBack) {
    // flowsensor-sim on a path of its own, ended as a crash or a pulled cable would end it and
    // started again on the same path.
    const std::string path = (home_ / "sensor").string();
    // Both simulator starts use the same options, so the second process appears on the path the
    // window already holds.
    const std::vector<std::string> simOptions{"--link", path, "--seconds", "600"};
    // Kept in an optional so the process can be ended with reset() and started again in the same
    // variable.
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
    // The chooser is scripted to answer with this path, and the record count checks below read the
    // file.
    files_.Script(log);

    // The meter tracks the longest gap between turns of the event loop. It is restarted after the
    // kill and again before the rescan, so each waiting phase is measured from its own start.
    test::EventLoopGapMeter meter;
    start->trigger();
    ASSERT_TRUE(stop->isEnabled());
    ASSERT_TRUE(WaitForRecords(*form_, 3));
    sim->Kill();
    meter.Restart();
    // Up to 30 s for the window to notice the lost sensor; Start becoming enabled again marks the
    // end of the run.
    ASSERT_TRUE(QTest::qWaitFor([start] { return start->isEnabled(); }, 30000));
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_FALSE(timer->isActive());
    // The panel keeps the port's path and appends the reason the link failed.
    EXPECT_EQ(panel->text().toStdString(), path + ": Handle of interface not valid");
    EXPECT_TRUE(form_->action("ALReadParameter")->isEnabled());
    const int rows = FilledRows(*form_);
    // The log holds 9 lines more than the table has filled rows. For example, if FilledRows gives
    // 6, the log must hold 15 lines.
    EXPECT_EQ(static_cast<int>(FileLines(log).size()) - 9, rows) << "every record is logged";

    // The old process is ended before a new one takes the same path.
    sim.reset();
    sim.emplace(FLOWSENSOR_SIM_PATH, simOptions);
    ASSERT_FALSE(sim->path().empty());
    meter.Restart();
    form_->action("ALResetUSB")->trigger();
    EXPECT_EQ(panel->text().toStdString(), path);
    ASSERT_TRUE(start->isEnabled());
    start->trigger();
    ASSERT_TRUE(stop->isEnabled());
    // The table is not cleared by the rescan, so the second run must add three rows beyond those
    // of the first.
    ASSERT_TRUE(WaitForRecords(*form_, rows + 3));
    stop->trigger();
    EXPECT_EQ(static_cast<int>(FileLines(log).size()) - 9, FilledRows(*form_))
        << "the log goes on where it stopped";

    // Both the wait for the lost sensor and the rescan must keep every gap in the event loop under
    // 500 ms.
    EXPECT_LT(meter.LongestGapMs(), 500.0) << "the window stopped answering meanwhile";
}

TEST_F(MainFormTest, WithoutAnInterfaceWarnsAndLeavesStartDisabled) {
    // Simulate is off, no port is named and the fixture's default leaves scanning off, so the
    // window finds no interface at all.
    Start(kEnglishConfig, false);
    // The scan runs before MONITOR.INI is read, so it speaks the start-up language.
    const auto& asked = prompts_.asked();
    // The last prompt asked is compared; an empty list yields "" so the check fails instead of
    // reading past the end.
    EXPECT_EQ(asked.empty() ? "" : asked.back().text, "Keine freie Schnittstelle COMx/ USB");
    EXPECT_FALSE(form_->action("ALStart")->isEnabled());
    EXPECT_FALSE(form_->action("ALStop")->isEnabled());
}

} // namespace
} // namespace flow::ui

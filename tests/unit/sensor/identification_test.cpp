/*
 * Runs the identification commands against a simulated sensor on a bus that moves on virtual time,
 * using the shipped TYPE.INI copied into a temporary home. The fixture attaches the link over a
 * simulated transport. Start puts a sensor configured by a type spec on the bus, then starts the
 * type table with a chosen MONITOR.INI ident. IdentContext ties link, device memory, type table,
 * settings and prompts together, and its callback counts its calls in stops_. Each test then reads
 * or writes the ident and checks prompts, the chosen entry, the messages and the sensor's EEPROM.
 */
#include "sensor/identification.h"

#include "flowsim/bus.h"
#include "flowsim/sensor_presets.h"
#include "link/sim_transport.h"
#include "scripted_prompts.h"
#include "sensor/ident_view.h"
#include "temp_home.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace flow {
namespace {

using test::ScriptedPrompts;
using test::TempHome;

const std::filesystem::path kData = FLOW_DATA_DIR;

// Identification against the simulated sensor on virtual time, with the shipped type table.
class IdentificationTest : public ::testing::Test {
protected:
    IdentificationTest() {
        // Copied before any test starts the type table, which is built on this home.
        std::filesystem::copy_file(kData / "TYPE.INI", home_.path() / "TYPE.INI");
        // The link talks over the simulated transport, which reaches the bus and shares the
        // virtual waiter.
        link_.Attach(std::make_unique<SimTransport>(bus_, waiter_), InterfaceKind::Simulated,
                     "SIM");
    }

    // The sensor on the bus, then the program started with `device` as MONITOR.INI's ident.
    flowsim::Sensor& Start(const std::string& sensorType, DeviceIdentFromFile device = {}) {
        flowsim::SensorConfig config;
        // ApplyTypeSpec gives no value when it accepts the spec; anything else fails the test.
        EXPECT_EQ(flowsim::ApplyTypeSpec(sensorType, config), std::nullopt);
        flowsim::Sensor& sensor = bus_->AddSensor(config);
        types_.StartUp(settings_, prompts_, [&] { settings_.device = device; });
        return sensor;
    }

    // A MONITOR.INI ident with the given model and firmware, 250 unless named.
    static DeviceIdentFromFile Kx04(int model, int fw = 250) { return {19, 4, 1, fw, model}; }

    std::size_t Sent() const { return bus_->sensor(0).Eeprom().size(); }
    // True when any reported line equals line exactly.
    bool Said(const std::string& line) const {
        const auto& lines = reporter_.messages().lines();
        return std::ranges::find(lines, line) != lines.end();
    }

    TempHome home_;
    Texts texts_{Language::English};
    Reporter reporter_{texts_};
    VirtualWaiter waiter_;
    std::shared_ptr<flowsim::Bus> bus_ = std::make_shared<flowsim::Bus>();
    Link link_{texts_, reporter_, waiter_};
    ScriptedPrompts prompts_;
    Settings settings_;
    DeviceMemory memory_;
    // Declared after home_ because it is built from its path.
    SensorTypes types_{texts_, reporter_, home_.path()};
    int stops_ = 0;
    // Declared last because it refers to the members above.
    IdentContext ident_{link_, memory_, types_, settings_, prompts_, [this] { ++stops_; }};
};

// When the sensor matches the current entry exactly, no question is asked, the type stays and the
// stop callback runs once.
TEST_F(IdentificationTest, ExactMatchAsksNothingAndChangesNothing) {
    Start("v250");
    const tSensorType before = types_.CurrentType;
    EXPECT_TRUE(ALIdentExecute(ident_));
    EXPECT_TRUE(prompts_.asked().empty());
    EXPECT_EQ(types_.CurrentType, before);
    EXPECT_EQ(stops_, 1);
    EXPECT_EQ(types_.ident.SerialNo, 12345);
    EXPECT_EQ(types_.ident.Hardware, 4);
    EXPECT_TRUE(Said("Restart: please wait ..."));
    EXPECT_EQ(reporter_.messages().lines().back(), "Read Ident: okay, has been done successfully");
    const IdentView view = UpdateIdent(types_.ident, types_.identEntry, types_.HardwareNames,
                                       texts_, false, types_.identRead);
    EXPECT_EQ(view.rows[5].meaning, "V2.50");
}

TEST_F(IdentificationTest, OtherExactEntryAsksBeforeSwitching) {
    Start("kx04");
    const tSensorType before = types_.CurrentType;
    // With no answer scripted, the question is cancelled, so the type stays.
    EXPECT_FALSE(GetIdent(ident_)) << "cancelled";
    ASSERT_EQ(prompts_.asked().size(), 1u);
    EXPECT_EQ(prompts_.asked()[0].buttons, PromptButtons::OkCancel);
    EXPECT_EQ(prompts_.asked()[0].text, texts_.LangText(170));
    EXPECT_EQ(types_.CurrentType, before);

    prompts_.Script(PromptAnswer::Ok);
    EXPECT_TRUE(GetIdent(ident_));
    // Once confirmed, entry 5 becomes current, its menu item is checked and the long record's
    // fields are read.
    EXPECT_EQ(types_.CurrentType, types_.table[5]);
    EXPECT_EQ(types_.menu.CheckedTag(), 400125002);
    EXPECT_TRUE(Said("Sensor: KX04.01, Version: V2.50"));
    EXPECT_EQ(types_.ident.ParamSize, 1024) << "long record";
    EXPECT_EQ(types_.ident.M0TabCh1, 0x400);
}

TEST_F(IdentificationTest, NearMatchSelectsQuietlyWhenTheCurrentTypeIsNear) {
    // The ident from MONITOR.INI makes entry 8 current before the read, while the sensor reports
    // model 9.
    Start("kx04,model=9", Kx04(3));
    ASSERT_EQ(types_.CurrentType, types_.table[8]);
    EXPECT_TRUE(GetIdent(ident_));
    EXPECT_TRUE(prompts_.asked().empty());
    EXPECT_EQ(types_.CurrentType, types_.table[5]) << "the first near entry";
    EXPECT_EQ(types_.ident.Model, 2) << "the entry's model replaces the sensor's";
}

// The current type is not near the sensor, so the confirmation is followed by information text
// 172.
TEST_F(IdentificationTest, NearMatchFromAnotherTypeAsksTwice) {
    Start("kx04,model=9");
    prompts_.Script(PromptAnswer::Ok);
    EXPECT_TRUE(GetIdent(ident_));
    ASSERT_EQ(prompts_.asked().size(), 2u);
    EXPECT_EQ(prompts_.asked()[1].kind, PromptKind::Information);
    EXPECT_EQ(prompts_.asked()[1].text, texts_.LangText(172));
    EXPECT_EQ(types_.CurrentType, types_.table[5]);
}

TEST_F(IdentificationTest, EntryForIdentificationOnlyStaysSelected) {
    Start("kx04,subtype=2,model=2");
    prompts_.Script(PromptAnswer::Ok);
    EXPECT_TRUE(GetIdent(ident_));
    EXPECT_EQ(types_.CurrentType, types_.table[11]) << "Show 2 has no menu item";
    EXPECT_EQ(types_.menu.CheckedTag(), -1);
}

TEST_F(IdentificationTest, UnknownSensorKeepsTheType) {
    Start("kx04,series=9,model=7");
    const tSensorType before = types_.CurrentType;
    EXPECT_FALSE(ALIdentExecute(ident_));
    // Type, subtype, firmware and model as the sensor reported them.
    const std::string text = "Unknown Type: 09 / Subtype: 01 / Firmware: V2.50 / Model: 07";
    ASSERT_EQ(prompts_.asked().size(), 1u);
    EXPECT_EQ(prompts_.asked()[0].kind, PromptKind::Error);
    EXPECT_EQ(prompts_.asked()[0].text, text);
    EXPECT_EQ(prompts_.asked()[0].buttons, PromptButtons::Cancel);
    EXPECT_TRUE(Said(text));
    // The status line carries nothing after its label.
    EXPECT_EQ(reporter_.messages().lines().back(), "Read Ident: ");
    EXPECT_EQ(types_.CurrentType, before);
    const IdentView view = UpdateIdent(types_.ident, types_.identEntry, types_.HardwareNames,
                                       texts_, false, types_.identRead);
    EXPECT_EQ(view.rows[3].meaning, "1") << "shown against the probe";
    EXPECT_EQ(view.rows[4].meaning, "7");
}

TEST_F(IdentificationTest, NoSensorFailsBeforeReading) {
    Start("v250");
    // No sensor answers at address 4.
    settings_.deviceAddress = 4;
    EXPECT_FALSE(GetIdent(ident_));
    EXPECT_FALSE(Said("Restart: please wait ..."));
}

TEST_F(IdentificationTest, SetAddressWithoutRs485FailsWithoutAnExchange) {
    Start("v242", {19, 0, 0, 242, 0});
    // The entry chosen from this ident lacks the RS485 flag, which setting an address needs.
    ASSERT_FALSE(HasTypeFlag(types_.CurrentType, TypeFlag::Rs485));
    ChooseNewDeviceAddress(settings_, 3);
    const std::int64_t before = waiter_.NowMs();
    EXPECT_FALSE(BTSetDevAddressClick(ident_));
    EXPECT_EQ(reporter_.messages().lines().back(), "Set Device Address: ");
    // No exchange took place: virtual time did not move and nothing was stopped.
    EXPECT_EQ(waiter_.NowMs(), before);
    EXPECT_EQ(stops_, 0);
}

TEST_F(IdentificationTest, SetAddressMovesTheSensor) {
    flowsim::Sensor& sensor = Start("v250");
    ChooseNewDeviceAddress(settings_, 3);
    EXPECT_TRUE(BTSetDevAddressClick(ident_));
    // EEPROM byte 0 holds the address, and the settings follow it.
    EXPECT_EQ(sensor.Eeprom()[0], 3);
    EXPECT_EQ(settings_.deviceAddress, 3);
    EXPECT_TRUE(GetIdent(ident_)) << "the sensor answers at its new address";
    EXPECT_EQ(types_.ident.DeviceAddr, 3);
}

TEST_F(IdentificationTest, SetIdentWritesVerifiesAndRestarts) {
    flowsim::Sensor& sensor = Start("kx04", Kx04(2));
    ASSERT_TRUE(GetIdent(ident_));
    types_.ident.SerialNo = 4242;
    EditScratchPad(types_.ident, "line 7");
    EXPECT_TRUE(SetIdent(ident_, 1));
    // The verify covers 0000 to 004F, the 80 bytes of the long record.
    EXPECT_TRUE(Said("Verify EEPROM: from 0000 to 004F, okay, has been done successfully"));
    EXPECT_EQ(reporter_.messages().lines().back(), "Write Ident: okay, has been done successfully");
    // 4242 = 0x1092, so the byte holds 0x92 = 146.
    EXPECT_EQ(sensor.Eeprom()[8], 4242 % 256);
    // The scratch pad starts at EEPROM byte 48.
    EXPECT_EQ(sensor.Eeprom()[48], 'l');
    // The sensor runs its application again: the ident command answers.
    EXPECT_TRUE(BTCmdIdentClick(ident_));
    EXPECT_EQ(types_.ident.SerialNo, 4242);
    EXPECT_EQ(ScratchPadText(types_.ident), "line 7" + std::string(26, ' '));
}

TEST_F(IdentificationTest, SetIdentRefusesAnotherBootAddress) {
    Start("kx16");
    // For this sensor the write is refused with text 335 and a Cancel-only error, and nothing is
    // written.
    EXPECT_FALSE(SetIdent(ident_, 1));
    ASSERT_EQ(prompts_.asked().size(), 1u);
    EXPECT_EQ(prompts_.asked()[0].text, texts_.LangText(335));
    EXPECT_EQ(prompts_.asked()[0].buttons, PromptButtons::Cancel);
    EXPECT_FALSE(Said("Write Ident: okay, has been done successfully"));
}

TEST_F(IdentificationTest, CommandIdentReadsTheShortFormOverAnOldLongRecord) {
    Start("v250");
    // Zeroes the whole memory image before the command.
    std::ranges::fill(memory_.EepromImage(), 0x00);
    EXPECT_TRUE(BTCmdIdentClick(ident_));
    EXPECT_EQ(types_.ident.SerialNo, 12345);
    EXPECT_EQ(types_.ident.Series, 0);
    EXPECT_EQ(types_.ident.ParamSize, 0);
    EXPECT_EQ(memory_.EepromImage()[11], 0x00) << "the rest of the image keeps its content";
    EXPECT_EQ(stops_, 0) << "no boot loader";
}

} // namespace
} // namespace flow

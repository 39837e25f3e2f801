/*
 * Checks SensorTypes start-up and version selection against the shipped TYPE.INI, HWIDENT.INI and
 * IMG data, which are copied into a fresh temporary home, and checks the free device-address
 * helpers. Each fixture test builds Texts, Reporter, ScriptedPrompts, Settings and SensorTypes in
 * member order, so SensorTypes gets the English texts and the temp directory. StartUp must run
 * before the menu, effects, briefing or ident are inspected. The callback given to StartUp is
 * where a test sets the device configuration that picks the type.
 */
#include "sensor/sensor_types.h"

#include "scripted_prompts.h"
#include "temp_home.h"

#include <gtest/gtest.h>

namespace flow {
namespace {

using test::ScriptedPrompts;
using test::TempHome;

const std::filesystem::path kData = FLOW_DATA_DIR;

class SensorTypesTest : public ::testing::Test {
protected:
    // copy_file with default options throws if the target already exists, so call this at most
    // once per test.
    void ShipData() {
        for (const char* name : {"TYPE.INI", "HWIDENT.INI"}) {
            std::filesystem::copy_file(kData / name, home_.path() / name);
        }
        std::filesystem::copy(kData / "IMG", home_.path() / "IMG");
    }
    void StartUp() {
        // An empty callback leaves settings_ at its defaults, so the selection depends only on the
        // shipped table.
        types_.StartUp(settings_, prompts_, [] {});
    }

    // Members are built in declaration order, so home_ exists before types_ is given its path.
    TempHome home_;
    Texts texts_{Language::English};
    Reporter reporter_{texts_};
    ScriptedPrompts prompts_;
    Settings settings_;
    SensorTypes types_{texts_, reporter_, home_.path()};
};

// With the shipped data nothing is asked, and entry 2 becomes current because it matches the
// built-in type exactly. Its key of 25000 is also the checked menu tag.
TEST_F(SensorTypesTest, ShippedTableSelectsTheBuiltInVersion) {
    ShipData();
    StartUp();
    EXPECT_TRUE(prompts_.asked().empty());
    EXPECT_EQ(types_.CurrentType, types_.table[2]);
    EXPECT_TRUE(TypeMatchesExact(types_.CurrentType, BuiltInType(1)));
    EXPECT_EQ(types_.menu.CheckedTag(), 25000);
    EXPECT_TRUE(types_.menu.Visible());
    EXPECT_EQ(types_.effects.caption, "Monitor for Flow Sensor Type KXxx.xx");
    EXPECT_TRUE(types_.effects.rs485);
    EXPECT_TRUE(types_.effects.floatValues);
    EXPECT_EQ(types_.briefing.title, "Flow sensor KXxx.xx");
    EXPECT_TRUE(types_.briefingLayout.showImage);
    EXPECT_EQ(types_.HardwareNames[10], "Board KX04.60 Rev. 02 / ATmega644");
    EXPECT_EQ(types_.ident.Software, 250);
    EXPECT_EQ(types_.SensorVersionLine(), "Sensor: KXxx.xx, Version: V2.50");
}

// The device identity set in the callback is type 4, subtype 1, firmware 260 and model 2. It gives
// the key 400000000 + 100000 + 26000 + 2 = 400126002, which selects the V2.60 entry and its OEM
// briefing.
TEST_F(SensorTypesTest, ConfigurationSelectsTheType) {
    ShipData();
    types_.StartUp(settings_, prompts_, [&] {
        settings_.device.identCode = 19;
        settings_.device.type = 4;
        settings_.device.subType = 1;
        settings_.device.firmware = 260;
        settings_.device.model = 2;
    });
    EXPECT_EQ(types_.CurrentType.TextV, "V2.60");
    EXPECT_EQ(types_.CurrentType.VersionKey, 400126002);
    EXPECT_EQ(types_.briefing.title, "OEM sensor KX04.xx");
}

// Without ShipData the type file is missing, so exactly one Cancel prompt reports it. The built-in
// type stays current, the menu stays hidden and the hardware names stay built in.
TEST_F(SensorTypesTest, MissingTypeFileKeepsTheBuiltInType) {
    StartUp();
    ASSERT_EQ(prompts_.asked().size(), 1u);
    EXPECT_EQ(prompts_.asked()[0].text,
              "Error occured during reading from Configuration File: TYPE.INI");
    EXPECT_EQ(prompts_.asked()[0].buttons, PromptButtons::Cancel);
    EXPECT_EQ(types_.CurrentType, BuiltInType(1));
    EXPECT_FALSE(types_.menu.Visible());
    EXPECT_EQ(types_.effects.caption, "Monitor for Flow Sensor Type KXxx.xx");
    EXPECT_EQ(types_.HardwareNames, BuiltInHardwareNames());
}

// With no menu item checked, UpdateVersion falls back to an empty table entry, whose SensorId
// reads 255.
TEST_F(SensorTypesTest, UpdateVersionWithNothingCheckedTakesTheLastEmptyEntry) {
    ShipData();
    StartUp();
    types_.menu.Uncheck();
    types_.UpdateVersion(settings_);
    EXPECT_EQ(types_.CurrentType, tSensorType{});
    EXPECT_EQ(types_.ident.SensorId, 255);
}

// Menu path {0,0,0} selects V2.42. Outside manufacturer mode the manufacturer-only effects stay
// off and includedCal is forced to false.
TEST_F(SensorTypesTest, VersionClickAndAccessModes) {
    ShipData();
    StartUp();
    settings_.includedCal = true;
    ASSERT_TRUE(types_.MISubVersionClick({0, 0, 0}, settings_));
    EXPECT_EQ(types_.CurrentType.TextV, "V2.42");
    EXPECT_EQ(reporter_.messages().lines().back(), "Sensor: KXxx.xx, Version: V2.42");
    const VersionEffects& e = types_.effects;
    EXPECT_FALSE(e.rs485);
    EXPECT_FALSE(e.floatValues);
    EXPECT_TRUE(e.TSOut1);
    EXPECT_TRUE(e.GBSpecVol);
    EXPECT_TRUE(e.GBCalOut2);
    EXPECT_TRUE(e.GBCalOut1);
    EXPECT_EQ(e.ET1DiaYmin, 35000);
    EXPECT_EQ(e.ET1DiaYmax, 51000);
    EXPECT_EQ(e.linTableRows, 10);
    EXPECT_EQ(e.linTableLastRow, 9);
    EXPECT_FALSE(e.manufacturer);
    EXPECT_FALSE(e.TTSpecial);
    EXPECT_FALSE(settings_.includedCal) << "unchecked outside manufacturer mode";
    EXPECT_DOUBLE_EQ(e.timeResolution, 1.905e-12);

    // After includedCal is set again, path {2,0,0} in manufacturer mode keeps it. Path {1} is a
    // separator, so that click returns false.
    settings_.ManufacturerMode = true;
    settings_.includedCal = true;
    ASSERT_TRUE(types_.MISubVersionClick({2, 0, 0}, settings_));
    EXPECT_EQ(types_.CurrentType.TextTy, "KX04.01");
    EXPECT_TRUE(e.rs485);

    EXPECT_TRUE(e.manufacturer);
    EXPECT_TRUE(e.TTSpecial);
    EXPECT_TRUE(settings_.includedCal);
    EXPECT_EQ(e.linTableRows, 32);
    EXPECT_FALSE(types_.MISubVersionClick({1}, settings_)) << "a separator";
}

// Address 0 becomes new address 1. BuiltInType(1) uses the configured current and new addresses,
// while BuiltInType(0) reads 1 for both.
TEST(DeviceAddressTest, OnlyRs485TypesChooseAnAddress) {
    Settings settings;
    settings.deviceAddress = 5;
    ChooseNewDeviceAddress(settings, 0);
    EXPECT_EQ(settings.newDeviceAddress, 1) << "#00 (all) gives 1";
    ChooseNewDeviceAddress(settings, 7);
    EXPECT_EQ(CurrentDeviceAddress(settings, BuiltInType(1)), 5);
    EXPECT_EQ(NewDeviceAddress(settings, BuiltInType(1)), 7);
    EXPECT_EQ(CurrentDeviceAddress(settings, BuiltInType(0)), 1);
    EXPECT_EQ(NewDeviceAddress(settings, BuiltInType(0)), 1);
}

} // namespace
} // namespace flow

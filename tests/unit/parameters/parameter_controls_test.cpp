/*
 * Checks the table of parameter controls, which turn typed text into fields of a ParameterRecord
 * and turn those fields back into shown text, and checks the range functions beneath them. The
 * Controls fixture looks each control up by name. It then applies text to, or reads text from, one
 * shared record that starts as the built-in standard values of the integer block type. All of this
 * runs with English texts and either an integer or a floating DisplayContext. Further tests cover
 * selections, checks, clicks, normalisation of a record to a block type, enabling rules and
 * captions. Within a test the steps depend on their order, because each Enter changes the record
 * that the following lines read.
 */
#include "core/flow_units.h"
#include "parameters/input_checks.h"
#include "parameters/parameter_controls.h"
#include "parameters/standard_values.h"

#include "german_locale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <set>

namespace flow {
namespace {

// The braces give, in order, a flag word, the start address of the parameter block and its size in
// bytes. The two types differ in all three.
constexpr BlockType kIntegerType{0x00001FFF, 0xFA00, 512};
constexpr BlockType kFloatType{0x007C1FFF, 0xF000, 1024};
// Integer generation without either output.
constexpr BlockType kNoOutputs{0x00001FDB, 0xFA00, 512};

class Controls : public ::testing::Test {
protected:
    // A name that is not in the table is reported as a failure that carries the name.
    const ParameterControl& Control(std::string_view name) {
        const ParameterControl* control = FindParameterControl(name);
        EXPECT_NE(control, nullptr) << name;
        return *control;
    }
    // Returns what ApplyText returns: true when the text was taken into the record, false when it
    // was refused. A refused entry leaves the field as it was.
    bool Enter(std::string_view name, std::string_view text, const DisplayContext& context) {
        return ApplyText(Control(name), record, text, context, texts);
    }
    std::string Shown(std::string_view name, const DisplayContext& context) {
        return DisplayText(Control(name), record, context, texts);
    }

    // Both contexts use flow and volume factors of 1. The floating context still reads the record
    // built for the integer type.
    Texts texts{Language::English};
    DisplayContext integer{kIntegerType, 1, 1};
    DisplayContext floating{kFloatType, 1, 1};
    ParameterRecord record = BuiltInStandardValues(kIntegerType);
};

// TestLimitsInteger takes the text, the minimum, the maximum and a default. Values out of range
// are clamped: "0" gives 1 and "7" gives 3. Text that cannot be read, including "99999999999",
// which overflows, returns the default 2 rather than a clamped value. A leading "$" reads hex, and
// "$FFFFFFFF" comes back as -1.
TEST(InputChecks, IntegerEntries) {
    const struct {
        const char* text;
        std::int32_t expected;
    } cases[] = {
        {"2", 2},   {"0", 1}, {"7", 3},   {"-5", 1},          {"$2", 2}, {" 3 ", 3},
        {"abc", 2}, {"", 2},  {"2.5", 2}, {"99999999999", 2}, {"+3", 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TestLimitsInteger(c.text, 1, 3, 2), c.expected) << c.text;
    }
    EXPECT_EQ(TestLimitsInteger("$FFFFFFFF", -4095, 4095, 0), -1);
    EXPECT_EQ(TestLimitsInteger("-2147483648", std::numeric_limits<std::int32_t>::min(), 0, 5),
              std::numeric_limits<std::int32_t>::min());
}

// The stored value is the entered number times 100, after clamping to 0..22. For example, "25"
// clamps to 22 and is stored as 2200. A comma and a point both work as the decimal mark, "1e400"
// clamps like any large number, and "nan", "inf", hex and a doubled separator give the default 77.
TEST(InputChecks, RealEntries) {
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"2,5", 250},    {"2.5", 250}, {"25", 2200}, {"-1", 0},     {"abc", 77},  {"", 77},
        {"1e400", 2200}, {"nan", 77},  {"inf", 77},  {"2,5,1", 77}, {"0x10", 77}, {"+1", 100},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(TestLimitsReal(c.text, 0, 22, 0, 100, 77), c.expected) << c.text;
    }
    // A fourth argument of 2 is taken off before scaling: (5 − 2) × 100 = 300.
    EXPECT_DOUBLE_EQ(TestLimitsReal("5", 0, 22, 2, 100, 77), 300);
}

// Walks the whole table. Every name must be unique, every real edit needs a format, and every
// selection or check list needs at least one item. Every control except a button must show
// non-empty text in both contexts.
TEST_F(Controls, NamesAreUniqueAndEveryControlShows) {
    std::set<std::string_view> names;
    for (const ParameterControl& control : ParameterControls()) {
        EXPECT_TRUE(names.insert(control.name).second) << control.name;
        if (control.kind == ControlKind::RealEdit) {
            EXPECT_NE(control.format, nullptr) << control.name;
        }
        if (control.kind == ControlKind::Selection || control.kind == ControlKind::CheckList) {
            EXPECT_GT(SplitItems(texts.LangText(control.itemsText)).size(), 0u) << control.name;
        }
        for (const DisplayContext& context : {integer, floating}) {
            EXPECT_FALSE(Shown(control.name, context).empty() &&
                         control.kind != ControlKind::Button)
                << control.name;
        }
    }
}

TEST_F(Controls, CurrentEntries) {
    // "2,5" is stored as 250 and shown back with a decimal point, as "2.50".
    EXPECT_TRUE(Enter("EC1_Test", "2,5", integer));
    EXPECT_EQ(record.C1_Test, 250);
    EXPECT_EQ(Shown("EC1_Test", integer), "2.50");
    EXPECT_FALSE(Enter("EC1_Test", "abc", integer));
    EXPECT_EQ(record.C1_Test, 250);
    // 25 is above the bound of 22, so it is stored as 2200.
    EXPECT_TRUE(Enter("EC1_Test", "25", integer));
    EXPECT_EQ(record.C1_Test, 2200);
    // The same 25 is stored as 2000 through this control, so its upper bound here is 20.
    EXPECT_TRUE(Enter("EC2_Test2", "25", floating));
    EXPECT_EQ(record.C2_Test, 2000);
}

// The forms of a typed number that flowmon takes the same way (see the zero offset test of
// flowmon's service commands).
TEST_F(Controls, AFieldTakesADecimalCommaOrPointWithBlanksAroundWhateverTheLocale) {
    struct Case {
        const char* text;
        std::optional<int> stored; // hundredths of mA; nothing: the entry is not taken
    };
    const Case cases[] = {
        {"2,5", 250},          {"2.5", 250},          {" 2,5 ", 250},
        {"+2,5", 250},         {"1e999", 2200},       {"2,5,1", std::nullopt},
        {"2 5", std::nullopt}, {"abc", std::nullopt},
    };
    // The field is reset to 77 before each case, so an entry that is refused shows as an unchanged
    // 77.
    const auto check = [&] {
        for (const Case& c : cases) {
            record.C1_Test = 77;
            EXPECT_EQ(Enter("EC1_Test", c.text, DisplayContext{kIntegerType}), c.stored.has_value())
                << '"' << c.text << '"';
            EXPECT_EQ(record.C1_Test, c.stored.value_or(77)) << '"' << c.text << '"';
        }
    };
    // The cases run once under the default locale and once under a German one. The second run
    // proves that reading the text does not follow the locale's decimal separator.
    check();
    const test::GermanLocale german;
    FLOW_REQUIRE_GERMAN_LOCALE(german);
    check();
}

TEST_F(Controls, FlowEntriesUseTheFlowUnit) {
    // Tag 4 is the litres-per-minute unit, as the caption test shows with "l/min". Its flow and
    // volume factors scale the typed values.
    const DisplayContext litresPerMinute{kIntegerType, FlowUnitByTag(4).flowFactor,
                                         FlowUnitByTag(4).volumeFactor};
    // -5e9 is far below the limit, so the stored value is bound to -1000000000.
    EXPECT_TRUE(Enter("EC_FlowMin", "-5e9", litresPerMinute));
    EXPECT_EQ(record.C_FlowMin.Integer(), -1000000000);
    EXPECT_TRUE(Enter("EC_FlowMax", "3", litresPerMinute));
    // 3 l/min is stored as 50000 and shown right-aligned as "    3".
    EXPECT_EQ(record.C_FlowMax.Integer(), 50000);
    EXPECT_EQ(Shown("EC_FlowMax", litresPerMinute), "    3");

    // The record is rebuilt for the float type, where C_FlowMax is held as a single. There 1.5 is
    // stored as 25000.0F, and a volume factor of 0.001 turns 2 into 2000.0F.
    record = BuiltInStandardValues(kFloatType);
    const DisplayContext floatLitres{kFloatType, FlowUnitByTag(4).flowFactor, 1};
    EXPECT_TRUE(Enter("EC1_FlowMax2", "1,5", floatLitres));
    EXPECT_EQ(record.C_FlowMax.Single(), 25000.0F);
    EXPECT_TRUE(Enter("ESw_Vol", "2", DisplayContext{kFloatType, 1, 0.001}));
    EXPECT_EQ(record.Sw_Vol, 2000.0F);
}

// ShownTexts gives the present text first and then the other texts the field can show, among them
// its bounds.
TEST_F(Controls, ShownTextsHoldTheBoundsOfTheEntry) {
    struct Case {
        const char* control;
        std::vector<std::string> among;
    };
    const Case cases[] = {
        {"EM0_trig", {"0", "4095"}},
        {"EM0_gain_add", {"-4095", "4095"}},
        {"EC1_Test", {"0.00", "22.00"}},
        // A short format shows a bound shorter than a value with all its digits.
        {"ET_Coeff2", {"-1e+07", "-9.877e+06"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> shown =
            ShownTexts(Control(c.control), record, integer, texts);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), Shown(c.control, integer)) << c.control << ": the present text";
        for (const std::string& bound : c.among) {
            EXPECT_NE(std::find(shown.begin(), shown.end(), bound), shown.end())
                << c.control << " " << bound;
        }
    }
    // The test flow shows OFF too; a selection only its present item.
    const auto testFlow = ShownTexts(Control("EF_flowtest"), record, integer, texts);
    EXPECT_NE(std::find(testFlow.begin(), testFlow.end(), "OFF"), testFlow.end());
    EXPECT_EQ(ShownTexts(Control("CBF_exponent"), record, integer, texts).size(), 1u);
}

// M_hits is clamped to 1..3 and EC1_Cal0mA to a lower bound of -4095, so these entries are taken,
// not refused.
TEST_F(Controls, IntegerFieldsClampToTheirLimits) {
    EXPECT_TRUE(Enter("EM_hits", "0", integer));
    EXPECT_EQ(record.M_hits, 1);
    EXPECT_TRUE(Enter("EM_hits", "7", integer));
    EXPECT_EQ(record.M_hits, 3);
    EXPECT_TRUE(Enter("EC1_Cal0mA", "-5000", integer));
    EXPECT_EQ(record.C1_Cal0mA, -4095);
}

TEST_F(Controls, EntriesBeyondTheFieldAreBoundToItsLargestValue) {
    // Scaled values that go past the range of the field are stored as the largest std::int32_t,
    // not refused.
    EXPECT_TRUE(Enter("EM1_error_time", "1000000", integer));
    EXPECT_EQ(record.M1_error_time, std::numeric_limits<std::int32_t>::max());
    EXPECT_TRUE(Enter("EF_RefTime", "10000", integer));
    EXPECT_EQ(record.F_RefTime, std::numeric_limits<std::int32_t>::max());
    // C_PulseVol needs a non-zero C_VolTime, so the test sets one first.
    record.C_VolTime = 1;
    EXPECT_TRUE(Enter("EC_PulseVol", "1000", integer));
    EXPECT_EQ(record.C_PulseVol, std::numeric_limits<std::int32_t>::max());
    // 1e9 goes to this control's own cap, 2000000000, not to the int32 maximum.
    EXPECT_TRUE(Enter("EC_PulseVolMax", "1e9", integer));
    EXPECT_EQ(record.C_PulseVolMax, 2000000000);
}

TEST_F(Controls, VolumesNeedAVolumeInterval) {
    // With a volume interval of zero the entry is refused and the field shows "0".
    record.C_VolTime = 0;
    const std::int32_t before = record.C_PulseVol;
    EXPECT_FALSE(Enter("EC_PulseVol", "5", integer));
    EXPECT_EQ(record.C_PulseVol, before);
    EXPECT_EQ(Shown("EC_PulseVol", integer), "0");
    // With an interval of 1250, "10" is stored as 500000 and shown back as "10.000".
    record.C_VolTime = 1250;
    EXPECT_TRUE(Enter("EC_PulseVol", "10", integer));
    EXPECT_EQ(record.C_PulseVol, 500000);
    EXPECT_EQ(Shown("EC_PulseVol", integer), "10.000");
}

TEST_F(Controls, RoundingIsHalfToEven) {
    // 0.02 ms x 62.5 = 1.25 ticks -> 1; 0.04 ms -> 2.5 -> 2; 0.056 ms -> 3.5 -> 4
    for (const auto& [text, ticks] : {std::pair{"0,02", 1}, {"0.04", 2}, {"0.056", 4}}) {
        EXPECT_TRUE(Enter("EM_TimeStartDelay", text, integer));
        EXPECT_EQ(record.M_TimeStartDelay, ticks) << text;
    }
}

TEST_F(Controls, DisplayFormats) {
    // Only T_Ref is set here, to 92, which shows as "23.00". The other lines show the standard
    // values of the integer type in each control's format, including the leading blank of ET_Time.
    record.T_Ref = 92;
    EXPECT_EQ(Shown("ET_Ref", integer), "23.00");
    EXPECT_EQ(Shown("EM_DelVal1", integer), "5.000");
    EXPECT_EQ(Shown("EM0_expec_time", integer), "17.145");
    EXPECT_EQ(Shown("EF_RefTime", integer), "13.0000");
    EXPECT_EQ(Shown("EC_PulseWidth", integer), "40.0");
    EXPECT_EQ(Shown("ET_Time", integer), " 4.0");
    EXPECT_EQ(Shown("EM0_ct", integer), "50");
}

TEST_F(Controls, TestFlowOffTextAndButton) {
    // The standard value shows OFF. A typed 12 replaces it and is stored as an integer.
    EXPECT_EQ(Shown("EF_flowtest", integer), "OFF");
    EXPECT_TRUE(Enter("EF_flowtest", "12", integer));
    EXPECT_EQ(record.F_flowtest.Integer(), 12);
    EXPECT_EQ(Shown("EF_flowtest", integer), "12");
    // The button writes a fixed bit pattern that the float context shows as OFF.
    ApplyClick(Control("BTF_flowtest"), record, kFloatType);
    EXPECT_EQ(record.F_flowtest.bits, 0x58635FA9u);
    EXPECT_EQ(Shown("EF_flowtest", floating), "OFF");
    // Another pattern also shows OFF. Normalisation then rewrites it to the button's pattern.
    record.F_flowtest = Dual32{0x7FFFFFFF};
    EXPECT_EQ(Shown("EF_flowtest", floating), "OFF");
    NormaliseDialogParameters(record, kFloatType, texts);
    EXPECT_EQ(record.F_flowtest.bits, 0x58635FA9u);
}

// Only a real field that holds NaN cannot be shown. The test flow shows OFF for NaN, and a volume
// with no interval shows 0.
TEST_F(Controls, OnlyRealValuesWithoutANumberCannotBeShown) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    record.F_Factor = nan;
    EXPECT_FALSE(Displayable(Control("EF_Factor"), record, floating));
    EXPECT_TRUE(Displayable(Control("EM_hits"), record, floating));
    record.F_flowtest = Dual32::FromSingle(nan);
    EXPECT_TRUE(Displayable(Control("EF_flowtest"), record, floating)) << "shows OFF";
    record.C_VolTime = 0;
    EXPECT_TRUE(Displayable(Control("EC_PulseVol"), record, integer)) << "shows 0";
}

TEST_F(Controls, FlowAndVolumeCaptionsEndInTheirUnit) {
    const FlowUnit& lmin = FlowUnitByTag(4);
    // The flow unit's name ends the caption, and the hint of a volume ends in the volume unit "l".
    // A control without a caption, such as CBC1_Config, gives an empty string.
    EXPECT_EQ(ControlCaption(Control("EC_FlowMax"), texts, lmin), "Flow max. l/min");
    EXPECT_EQ(ControlHint(Control("ESw_Vol"), texts, lmin),
              "Volume threshold of the dosing, 0 .. l");
    EXPECT_EQ(ControlCaption(Control("EM_hits"), texts, lmin), "Hits");
    EXPECT_EQ(ControlCaption(Control("CBC1_Config"), texts, lmin), "");
    // Every control's group must exist among the group boxes.
    for (const ParameterControl& control : ParameterControls()) {
        EXPECT_NE(FindParameterGroupBox(control.place.group), nullptr) << control.name;
    }
}

TEST_F(Controls, SelectionsMapToTheirFields) {
    // An F_exponent outside the list, such as 255, shows item 0, and item 0 writes 255 back. 10
    // shows item 3, and item 5 writes 20.
    record.F_exponent = 255;
    EXPECT_EQ(Shown("CBF_exponent", integer), "0");
    record.F_exponent = 10;
    EXPECT_EQ(Shown("CBF_exponent", integer), "3");
    ApplySelection(Control("CBF_exponent"), record, 0);
    EXPECT_EQ(record.F_exponent, 255);
    ApplySelection(Control("CBF_exponent"), record, 5);
    EXPECT_EQ(record.F_exponent, 20);

    // A value that matches no item shows item 0, but normalisation leaves it as it is.
    record.G_SerialConfig = 9;
    EXPECT_EQ(Shown("CBG_SerialConfig", integer), "0");
    NormaliseDialogParameters(record, kIntegerType, texts);
    EXPECT_EQ(record.G_SerialConfig, 9);
    // In the float context, item 1 stands for 11 and item 0 for 0.
    record.G_SerialConfig = 11;
    EXPECT_EQ(Shown("CBG_SerialConfig2", floating), "1");
    ApplySelection(Control("CBG_SerialConfig2"), record, 0);
    EXPECT_EQ(record.G_SerialConfig, 0);
    ApplySelection(Control("CBG_SerialConfig2"), record, 1);
    EXPECT_EQ(record.G_SerialConfig, 11);

    record.C2_Config = 0x52;
    ApplySelection(Control("CBC2_Config2"), record, 1);
    EXPECT_EQ(record.C2_Config, 0x21);
    // Item 4 turns 0x53 into 0x54: only the low four bits change.
    record.C1_Config = 0x53;
    ApplySelection(Control("CBC1_Config"), record, 4);
    EXPECT_EQ(record.C1_Config, 0x54);
    // Item 2 turns 0xE2 into 0xF2: only the high four bits change.
    record.Sw_Config = 0xE2;
    ApplySelection(Control("CBSwType"), record, 2);
    EXPECT_EQ(record.Sw_Config, 0xF2);
    // 0x41 shows "4", the high four bits. The typed 99 goes in as 0xE1: the high bits take 14 and
    // the low bit stays.
    record.F_FlowAvg = 0x41;
    EXPECT_EQ(Shown("CBF_FlowAvg", integer), "4");
    EXPECT_TRUE(Enter("CBF_FlowAvg", "99", integer));
    EXPECT_EQ(record.F_FlowAvg, 0xE1);
}

TEST_F(Controls, SwitchesAndChecks) {
    // Clearing the check on 0x4F leaves 0x40. Setting it again gives 0x41, so the check owns bit 0
    // and also clears the low bits next to it.
    record.F_FlowAvg = 0x4F;
    ApplyCheck(Control("ChBF_FlowAvg"), record, false);
    EXPECT_EQ(record.F_FlowAvg, 0x40);
    ApplyCheck(Control("ChBF_FlowAvg"), record, true);
    EXPECT_EQ(record.F_FlowAvg, 0x41);
    record.C1_Config = 0x01;
    // Typing "1" into this check sets 0x40 on top of the existing 0x01.
    EXPECT_TRUE(Enter("ChBC1_Test", "1", integer));
    EXPECT_EQ(record.C1_Config, 0x41);
    EXPECT_EQ(Shown("PanC1_4mA2", floating), "0-20mA");
    // The click switches the panel from 0-20mA to 4-20mA. Entering the 4-20mA text adds 0x10,
    // giving 0x51.
    ApplyClick(Control("PanC1_4mA2"), record, kFloatType);
    EXPECT_EQ(Shown("PanC1_4mA2", floating), "4-20mA");
    EXPECT_TRUE(Enter("PanC1_4mA2", "4-20mA", floating));
    EXPECT_EQ(record.C1_Config, 0x51);
    // A check list takes a string of digits, one per item: "0110" gives 0x06. The two-digit "01"
    // is refused.
    EXPECT_TRUE(Enter("CLBM_Channel", "0110", integer));
    EXPECT_EQ(record.M_Channel, 0x06);
    EXPECT_FALSE(Enter("CLBM_Channel", "01", integer));
    record.G_Config1 = 0xFE;
    EXPECT_TRUE(Enter("CLBG_Config1", "1", integer));
    EXPECT_EQ(record.G_Config1, 0xFF);
}

TEST_F(Controls, NormalisationOfTheDialogRecord) {
    record.C1_Config = 0x7F;
    record.F_FlowAvg = 0xFF;
    record.T_Config = 0xFE;
    // With no outputs, the record is cut back to the bits that type allows: 0x7F becomes 0x70,
    // 0xFF becomes 0xF1 and 0xFE becomes 0x02.
    NormaliseDialogParameters(record, kNoOutputs, texts);
    EXPECT_EQ(record.C1_Config, 0x70);
    EXPECT_EQ(record.F_FlowAvg, 0xF1);
    EXPECT_EQ(record.T_Config, 0x02);
    record.C2_Config = 0x0F;
    record.Sw_Config = 0xFF;
    record.In_Config = 0xFF;
    // For the float type, 0x0F becomes 0x22, 0xFF becomes 0xF3, and In_Config goes from 0xFF to 3.
    NormaliseDialogParameters(record, kFloatType, texts);
    EXPECT_EQ(record.C2_Config, 0x22);
    EXPECT_EQ(record.Sw_Config, 0xF3);
    EXPECT_EQ(record.In_Config, 3);
}

TEST_F(Controls, NormalisationNamesTheFieldsItChanged) {
    // Each changed field becomes one string made of the control name, the field name and
    // "before->after" in decimal.
    auto names = [](const std::vector<NormalisedField>& fields) {
        std::vector<std::string> out;
        for (const NormalisedField& f : fields) {
            out.push_back(std::string(f.control) + " " + std::string(f.field) + " " +
                          std::to_string(f.before) + "->" + std::to_string(f.after));
        }
        return out;
    };
    // After one normalisation, a second one finds nothing to change.
    NormaliseDialogParameters(record, kFloatType, texts);
    EXPECT_EQ(names(NormaliseDialogParameters(record, kFloatType, texts)),
              std::vector<std::string>{})
        << "a normal record stays as it is";
    // The changes are listed in the order shown, and only for fields that really changed: 0x10
    // becomes 32 and 5 becomes 1.
    record.C2_Config = 0x10;
    record.T_Config = 0x05;
    EXPECT_EQ(
        names(NormaliseDialogParameters(record, kFloatType, texts)),
        (std::vector<std::string>{"CBC2_Config2 C2_Config 16->32", "CBT_Config T_Config 5->1"}));
    record.C1_Config = 0x8F;
    EXPECT_EQ(names(NormaliseDialogParameters(record, kIntegerType, texts)),
              (std::vector<std::string>{"CBC1_Config C1_Config 143->4"}));
}

TEST_F(Controls, EnablingFollowsTheAssignments) {
    const ParameterControl& timeMin = Control("EC_TimeMin");
    // EC_TimeMin is enabled when either output is set to 0x14. It is disabled when both are 0x10,
    // and also for the type without outputs.
    record.C1_Config = 0x14;
    record.C2_Config = 0x10;
    EXPECT_TRUE(IsEnabled(timeMin, record, kIntegerType));
    record.C1_Config = 0x10;
    record.C2_Config = 0x14;
    EXPECT_TRUE(IsEnabled(timeMin, record, kIntegerType));
    EXPECT_FALSE(IsEnabled(timeMin, record, kNoOutputs));
    record.C2_Config = 0x10;
    EXPECT_FALSE(IsEnabled(timeMin, record, kIntegerType));
    // EF_CreepFlow is enabled only for the float type. HandledFor splits the flow minimum into a
    // control for the integer type and another for the float type.
    EXPECT_FALSE(IsEnabled(Control("EC_DevErr"), record, kIntegerType));
    EXPECT_TRUE(IsEnabled(Control("EF_CreepFlow"), record, kFloatType));
    EXPECT_FALSE(IsEnabled(Control("EF_CreepFlow"), record, kIntegerType));
    EXPECT_TRUE(HandledFor(Control("EC_FlowMin"), kIntegerType));
    EXPECT_FALSE(HandledFor(Control("EC_FlowMin"), kFloatType));
    EXPECT_TRUE(HandledFor(Control("EC1_FlowMin2"), kFloatType));
}

} // namespace
} // namespace flow

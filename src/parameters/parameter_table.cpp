/*
 * Declares, as data, every control of the five parameter pages and the 22 group boxes that hold
 * them. Small row structs, filled by designated initialisers, pass through builder functions that
 * set a ParameterControl's kind, record field, scale, limits, bit range, type scope and enabling
 * condition. Rows() lists the controls in focus-chain order, InRows numbers their grid rows within
 * each group, and ParameterControls builds that list once and hands it out as a span. The page and
 * group-box tables are handed out directly. The two current outputs share builder functions
 * through CurrentOutput, which names each output's own controls and fields.
 */
#include "parameters/parameter_controls.h"

#include "core/main_text_ids.h"

#include <array>
#include <map>
#include <vector>

// The controls of the parameter pages, row by row: what each shows and takes and where it stands.
// How a row is shown and taken lives in parameter_controls.cpp.

namespace flow {

namespace {

using R = ParameterRecord;
using enum Enabling;

// Short names for the type scopes. kAll is the default scope of most row kinds; IntEdit, CheckList
// and Button always use it, and Panel always uses kFloat.
constexpr auto kAll = TypeScope::All;
// Every control placed in a group of page TSOut1 carries this scope, as do EG_VolTime and
// EC_PulseVolMax.
constexpr auto kInt = TypeScope::IntegerTypes;
// Every control placed in a group of page TSOut2 carries this scope, and Panel sets it for all
// panels.
constexpr auto kFloat = TypeScope::FloatTypes;

// The sensor's time unit in seconds.
constexpr double kTimeUnit = 1.905e-12;
// 1 / 62 500, the reciprocal of kTicksPerSecond: one tick shows as 16 µs, so 62 500 ticks show as
// 1 s.
constexpr double kTicksToSeconds = 1.6e-5;
// kTicksToSeconds × 1000. For example, a C_PulseWidth of 62 500 ticks shows as 1000.0 ms, the
// edit's maximum, and that count still fits the field's 16 bits.
constexpr double kTicksToMs = 0.016;
// Reciprocal of kTicksToSeconds, so an entry in seconds converts back to the tick count it was
// shown from, up to rounding.
constexpr double kTicksPerSecond = 62500;
// kTicksPerSecond / 1000, the reciprocal of kTicksToMs. For example, the 4 ms ceiling of
// EM_TimeStartDelay stores as 250, inside the byte M_TimeStartDelay.
constexpr double kTicksPerMs = 62.5;
// 1.905e-6 µs per time unit: a stored 1 000 000 shows as 1.905 µs. The 3000 µs maximum of
// EM0_expec_time stores as about 1.575e9, inside int32.
constexpr double kToMicroseconds = kTimeUnit * 1e6;
// 1.905 ps per unit. The ±40 000 ps range of EM_time_offset stores as about ±20 997, inside its
// int16, and the 60 000 ps of EM0_diff_limit stores as about 31 496.
constexpr double kToPicoseconds = kTimeUnit * 1e12;
// M_DelVal1 and M_DynOff count 1/256 µs.
constexpr double kDelayToMicroseconds = kTimeUnit / 3.81e-12 / 128;
// 4.8768e-10 / 1.905e-12 evaluates to 256, the reciprocal of kDelayToMicroseconds (1.905 / 3.81 /
// 128 = 1/256). For example, the 250 µs maximum of EM_DelVal1 stores as 64 000, inside its uint16.
constexpr double kDelayScale = 4.8768e-10 / kTimeUnit;

// Symmetric bound, given in the flow unit of the moment, for the test flow, output range flow and
// switch-point flow edits.
constexpr double kFlowLimit = 1e9;

// How a real edit shows its field (display) and stores an entry (entry).
struct Scale {
    // Factor from the stored field to the shown value: a field of 2200 with kHundredths shows as
    // 22.00.
    double display;
    // Factor from an entered value to the stored field. Every Scale below pairs it with the
    // reciprocal of display, so an unchanged entry stores, up to rounding, the value it was shown
    // from.
    double entry;
};

// Shows the field as stored. Used by F_Factor, F_geo_factor, the pulse and switch volumes and
// every FlowEdit, which name a DisplayUnit instead.
constexpr Scale kUnscaled{1, 1};
// Temperature coefficients: a stored 0.0002 shows as 200, and an entry of 200 stores 0.0002.
constexpr Scale kPpm{1e6, 1e-6};
// Temperatures in quarter degrees: a stored 100 shows as 25.00, and the −40 .. 80 edits store −160
// .. 320.
constexpr Scale kQuarterDegrees{0.25, 4};
// Used by the error, interval, init and adjust times. For example, an F_error_time of 32 000 s,
// the edit's top, stores as 2e9 ticks, just inside int32.
constexpr Scale kTicksAsSeconds{kTicksToSeconds, kTicksPerSecond};
// Used by the pulse width, volume time, start delay, external input time and the two serial
// intervals; for example, 0.8 ms stores as 50.
constexpr Scale kTicksAsMs{kTicksToMs, kTicksPerMs};
// Steps of 1/256 µs: a stored 512 shows as 2.000 µs, and EM_DynOff's ±120 µs store as ±30 720.
constexpr Scale kDelayAsMicroseconds{kDelayToMicroseconds, kDelayScale};
// Entry factor is 1 / 1.905e-6, about 524 934 per µs. Used by the M0 and M1 time edits, the output
// time range and F_RefTime.
constexpr Scale kTimeAsMicroseconds{kToMicroseconds, 1 / kToMicroseconds};
// Entry factor is about 0.525 per ps. Used by M_time_offset, M0_diff_limit and M0_PerTol; for
// example, 16 000 ps stores as about 8399 in the int16 M0_PerTol.
constexpr Scale kTimeAsPicoseconds{kToPicoseconds, 1 / kToPicoseconds};
// Currents in mA and frequencies in kHz, stored in hundredths.
constexpr Scale kHundredths{0.01, 100};

// One argument struct per kind of row, filled by name, so that a row says what each number is.

struct IntEditRow {
    // Object name of the control, such as "EM_hits". Every row struct begins with the same name,
    // place and field trio.
    std::string_view name;
    // Group box, caption and hint text ids, and column. The row within the group is filled in
    // later by InRows, so rows leave it out.
    Place place;
    // The ParameterRecord member the control stands for, such as &R::M_hits. Integer edits point
    // at uint8, int16, uint16 and int32 members alike.
    FieldRef field;
    // Bound in the stored integer's own scale, copied to the control's limit as a double; for
    // example, EM_hits allows 1 to 3.
    std::int32_t min;
    // Upper bound. In every integer row it lies within the field's own range, such as 255 for the
    // byte M1_TestCt or 4095 for the int16 calibration values.
    std::int32_t max;
    // Enabling condition. Most integer edits are always on; the two cycle counts and T_err_limit
    // use IntegerTypes, and the calibration values use their output's condition.
    Enabling enabling = Always;
};

// Arguments of a scaled real-number edit. FlowEdit and Hundredths fill one of these too and pass
// it to RealEdit.
struct RealEditRow {
    std::string_view name;
    Place place;
    FieldRef field;
    // Display and entry factor pair. For a flow, volume or VolTime edit it is kUnscaled, and the
    // unit carries the difference.
    Scale scale;
    // printf-style format of the shown value, such as "%3.2f" for the quarter-degree temperatures.
    const char* format;
    // Lower limit as a Limit. A bare {x} sets only the value; the rows written this way leave the
    // unit at its default.
    Limit min;
    // Upper limit. EC_PulseVolMax's 2e9 and ESw_Vol's 1e12 name the VolTime and Volume units; the
    // other rows give a bare number.
    Limit max;
    // Unit of the shown value: DisplayUnit::One for plain numbers, and Flow, Volume or VolTime
    // where a row names one.
    DisplayUnit unit = DisplayUnit::One;
    // Type scope, defaulting to both generations. The output, volume and serial rows narrow it to
    // kInt or kFloat.
    TypeScope scope = kAll;
    // Enabling condition, such as FloatTypes for T_Coeff2, T_Ref2, T_Min, T_Max, G_InitTime and
    // G_ExtInTime.
    Enabling enabling = Always;
};

// An edit in the flow unit of the moment.
struct FlowEditRow {
    std::string_view name;
    Place place;
    FieldRef field;
    const char* format;
    // Limits as plain numbers; FlowEdit tags both with DisplayUnit::Flow.
    double min;
    double max;
    // Narrowed to kInt or kFloat by the output range flow edits, which share C_FlowMin and
    // C_FlowMax across the two generations.
    TypeScope scope = kAll;
    // Enabling condition. FloatTypes applies to the creeping flow and zero-calibration maximum;
    // conditions on assignment or switch function apply on the output pages.
    Enabling enabling = Always;
    // Passed to the control's offText. Only EF_flowtest sets it; it is the edit paired with the
    // BTF_flowtest button on the same F_flowtest field.
    bool offText = false;
};

// A current or frequency in hundredths, with a fixed lower limit of 0 and the format "%2.2f".
// Scope and enabling have no defaults, so every row names them.
struct HundredthsRow {
    std::string_view name;
    Place place;
    FieldRef field;
    // Upper limit: 22 for the current outputs and 20 for the frequency output, stored as 2200 or
    // 2000.
    double max;
    // Scope given per row: kInt on the integer outputs page and kFloat on the float one.
    TypeScope scope;
    // Enabling per row, such as AnyAssigned for the integer error currents and Output2Assign1 for
    // the frequency error values.
    Enabling enabling;
};

// A drop-down list over the bits bit .. bit+width−1 of its field. The defaults 0 and 8 span a
// whole byte, as for T_Config or M_BurstFrq.
struct SelectRow {
    std::string_view name;
    Place place;
    FieldRef field;
    // Text id of the item list, stored as the control's itemsText.
    int items;
    // First bit of the list's range. For example, CBF_FlowAvg uses bits 4..7 of F_FlowAvg, while
    // the check box ChBF_FlowAvg handles bits 0..3.
    int bit = 0;
    // Number of bits. Sw_Config splits into function bits 0..2 (width 3), output type bits 3..4
    // (bit 3, width 2) and three panels on bits 5, 6 and 7.
    int width = 8;
    // Narrowed in the output, switch, input and serial lists.
    TypeScope scope = kAll;
    // Enabling condition, such as RefTime for CBF_exponent or the output's own condition for the
    // assignment lists.
    Enabling enabling = Always;
    // How item positions map to field values. It is Bits unless a row names Exponent,
    // IndexWithBit5, SerialUpTo5 or SerialAuto11.
    ItemMap map = ItemMap::Bits;
};

// A check box sets `bit` when checked and clears `width` bits from `bit` when unchecked.
struct CheckRow {
    std::string_view name;
    Place place;
    FieldRef field;
    // Bit that checking sets. OutputSwitch uses bits 4, 5 and 6 of C1_Config or C2_Config.
    int bit;
    // With 4, as in ChBF_FlowAvg, checking sets bit 0 and unchecking clears bits 0..3 of
    // F_FlowAvg, leaving the averaging list's bits 4..7 alone.
    int width = 1;
    // kInt for the output switches; ChBF_FlowAvg keeps kAll.
    TypeScope scope = kAll;
    Enabling enabling = Always;
};

// A list of check boxes over a whole field, always with scope kAll and always enabled. It is used
// for M_Channel, G_Config0 and G_Config1.
struct CheckListRow {
    std::string_view name;
    Place place;
    FieldRef field;
    // Text id of the check box captions.
    int items;
};

// A panel of the float types' pages: a click toggles `bit`, the caption tells its state.
struct PanelRow {
    std::string_view name;
    Place place;
    FieldRef field;
    // Bit the panel toggles: 4 and 5 of C1_Config, or 5, 6 and 7 of Sw_Config.
    int bit;
    // Caption while the bit is set, such as "4-20mA" for bit 4 of C1_Config.
    std::string_view set;
    // Caption while the bit is clear, such as "0-20mA" for the same bit.
    std::string_view clear;
    // Enabling condition. Panels have no default for it, and their scope is always kFloat.
    Enabling enabling;
};

// A button tied to a field, always with scope kAll and always enabled. BTF_flowtest, in column 1
// beside EF_flowtest, is the only one.
struct ButtonRow {
    std::string_view name;
    Place place;
    FieldRef field;
};

// What every row says: the control's name, kind, field and place, and when it counts.
ParameterControl Control(std::string_view name, ControlKind kind, FieldRef field, Place place,
                         TypeScope scope, Enabling enabling) {
    // Designated initialisers set only these six shared members. Every other ParameterControl
    // member keeps its default member initialiser or is value-initialised, and the builders below
    // overwrite the ones their kind needs.
    return {.name = name,
            .kind = kind,
            .field = field,
            .place = place,
            .scope = scope,
            .enabling = enabling};
}

// Builds an integer edit whose scope is always kAll; the integer bounds become the control's
// limits.
ParameterControl IntEdit(const IntEditRow& row) {
    ParameterControl c =
        Control(row.name, ControlKind::IntegerEdit, row.field, row.place, kAll, row.enabling);
    // Limits are held as doubles. Any int32 converts exactly, so −4095 stays −4095.
    c.min = {static_cast<double>(row.min)};
    // The Limit built from one double leaves its unit at its default.
    c.max = {static_cast<double>(row.max)};
    return c;
}

// Copies every RealEditRow member onto the control; FlowEdit and Hundredths are both built on it.
ParameterControl RealEdit(const RealEditRow& row) {
    ParameterControl c =
        Control(row.name, ControlKind::RealEdit, row.field, row.place, row.scope, row.enabling);
    c.displayFactor = row.scale.display;
    // Entry factor kept beside the display one, such as 62.5 beside 0.016 for kTicksAsMs.
    c.entryScale = row.scale.entry;
    c.unit = row.unit;
    // Only the pointer is kept. Every format in this file is a string literal, which lives for the
    // whole program.
    c.format = row.format;
    // Limits pass through with their units, so FlowEdit's Flow tags reach the control.
    c.min = row.min;
    c.max = row.max;
    return c;
}

// Builds a real edit in the flow unit: scale kUnscaled, unit DisplayUnit::Flow and both limits
// tagged Flow, then adds offText.
ParameterControl FlowEdit(const FlowEditRow& row) {
    ParameterControl c = RealEdit({.name = row.name,
                                   .place = row.place,
                                   .field = row.field,
                                   .scale = kUnscaled,
                                   .format = row.format,
                                   .min = {row.min, DisplayUnit::Flow},
                                   .max = {row.max, DisplayUnit::Flow},
                                   .unit = DisplayUnit::Flow,
                                   .scope = row.scope,
                                   .enabling = row.enabling});
    // Set after RealEdit returns, since RealEditRow has no member for it.
    c.offText = row.offText;
    return c;
}

// Builds a real edit in hundredths: kHundredths, format "%2.2f", lower limit 0 and unit One. A max
// of 22 therefore accepts 0.00 to 22.00 and stores 0 to 2200.
ParameterControl Hundredths(const HundredthsRow& row) {
    return RealEdit({.name = row.name,
                     .place = row.place,
                     .field = row.field,
                     .scale = kHundredths,
                     .format = "%2.2f",
                     .min = {0},
                     .max = {row.max},
                     .scope = row.scope,
                     .enabling = row.enabling});
}

// Builds a selection over the bits bit .. bit+width−1 of the field, with the item list's text id
// and its item map.
ParameterControl Select(const SelectRow& row) {
    ParameterControl c =
        Control(row.name, ControlKind::Selection, row.field, row.place, row.scope, row.enabling);
    c.bit = row.bit;
    c.width = row.width;
    c.itemsText = row.items;
    c.map = row.map;
    return c;
}

// Builds a check box. The width reaches the control so that unchecking can clear more than the one
// bit.
ParameterControl Check(const CheckRow& row) {
    ParameterControl c =
        Control(row.name, ControlKind::CheckBox, row.field, row.place, row.scope, row.enabling);
    c.bit = row.bit;
    c.width = row.width;
    return c;
}

// Builds a check list with scope kAll and always enabled; only the name, place, field and items
// text vary.
ParameterControl CheckList(const CheckListRow& row) {
    ParameterControl c =
        Control(row.name, ControlKind::CheckList, row.field, row.place, kAll, Always);
    c.itemsText = row.items;
    return c;
}

// Builds a panel that counts only for the float types and carries its two captions.
ParameterControl Panel(const PanelRow& row) {
    ParameterControl c =
        Control(row.name, ControlKind::Panel, row.field, row.place, kFloat, row.enabling);
    c.bit = row.bit;
    c.setCaption = row.set;
    c.clearCaption = row.clear;
    return c;
}

// Builds a plain button; it gets no limits, scale or bits.
ParameterControl Button(const ButtonRow& row) {
    return Control(row.name, ControlKind::Button, row.field, row.place, kAll, Always);
}

// The current outputs 1 and 2 have the same controls on fields of their own: the calibration
// values, and on the integer types' outputs page their assignment, range and test.
struct CurrentOutput {
    // Name of the integer page's assignment list, which takes bits 0..3 of config.
    std::string_view assignment;
    // Name of the check box for bit 4 of config.
    std::string_view range4To20mA;
    // Name of the check box for bit 5 of config.
    std::string_view limit20mA;
    // Name of the check box for bit 6 of config.
    std::string_view test;
    // Name of the edit of testValue in hundredths, up to 22.
    std::string_view testCurrent;
    // Name of the calibration edit for cal0mAValue, −4095 .. 4095.
    std::string_view cal0mA;
    // Name of the calibration edit for cal20mAValue, 0 .. 4095.
    std::string_view cal20mA;
    // Group box on TSOut1 that holds the assignment, the three switches and the test current.
    std::string_view group;
    // Group box on TSCal that holds the two calibration edits.
    std::string_view calGroup;
    // Configuration byte shared by the assignment list (bits 0..3) and the switches (bits 4..6).
    FieldRef config;
    // Test current field, stored in hundredths.
    FieldRef testValue;
    FieldRef cal0mAValue;
    FieldRef cal20mAValue;
    // Enabling of every control of the output except the test current.
    Enabling enabling;
    // Enabling of the test current edit only.
    Enabling testEnabling;
};

// Output 1: GBOut1 on TSOut1, GBCalOut1 on TSCal and the C1_ fields. Its calibration fields are
// the ones merge group OutputCal lists for output 1.
const CurrentOutput kOutput1{.assignment = "CBC1_Config",
                             .range4To20mA = "ChBC1_4mA",
                             .limit20mA = "ChBC1_Limit20mA",
                             .test = "ChBC1_Test",
                             .testCurrent = "EC1_Test",
                             .cal0mA = "EC1_Cal0mA",
                             .cal20mA = "EC1_Cal20mA",
                             .group = "GBOut1",
                             .calGroup = "GBCalOut1",
                             .config = &R::C1_Config,
                             .testValue = &R::C1_Test,
                             .cal0mAValue = &R::C1_Cal0mA,
                             .cal20mAValue = &R::C1_Cal20mA,
                             .enabling = Output1,
                             .testEnabling = Output1Test};

// Output 2 mirrors output 1 on the C2_ fields, GBOut2 and GBCalOut2. Rows lists it right after
// output 1, both in the calibration block and in the integer outputs block.
const CurrentOutput kOutput2{.assignment = "CBC2_Config",
                             .range4To20mA = "ChBC2_4mA",
                             .limit20mA = "ChBC2_Limit20mA",
                             .test = "ChBC2_Test",
                             .testCurrent = "EC2_Test",
                             .cal0mA = "EC2_Cal0mA",
                             .cal20mA = "EC2_Cal20mA",
                             .group = "GBOut2",
                             .calGroup = "GBCalOut2",
                             .config = &R::C2_Config,
                             .testValue = &R::C2_Test,
                             .cal0mAValue = &R::C2_Cal0mA,
                             .cal20mAValue = &R::C2_Cal20mA,
                             .enabling = Output2,
                             .testEnabling = Output2Test};

// 0 mA calibration edit. Unlike the 20 mA one, it accepts negative values down to −4095.
ParameterControl OutputCal0mA(const CurrentOutput& output) {
    return IntEdit({.name = output.cal0mA,
                    .place = {.group = output.calGroup,
                              .caption = MainTextId::Cal0Ma,
                              .hint = MainTextId::Cal0MaHint},
                    .field = output.cal0mAValue,
                    .min = -4095,
                    .max = 4095,
                    .enabling = output.enabling});
}

// 20 mA calibration edit, 0 .. 4095, enabled like the rest of its output.
ParameterControl OutputCal20mA(const CurrentOutput& output) {
    return IntEdit({.name = output.cal20mA,
                    .place = {.group = output.calGroup,
                              .caption = MainTextId::Cal20Ma,
                              .hint = MainTextId::Cal20MaHint},
                    .field = output.cal20mAValue,
                    .min = 0,
                    .max = 4095,
                    .enabling = output.enabling});
}

// Assignment list over the low four bits of config (bit 0, width 4), with integer scope only.
ParameterControl OutputAssignment(const CurrentOutput& output) {
    return Select({.name = output.assignment,
                   .place = {.group = output.group, .hint = MainTextId::OutputAssignmentHint},
                   .field = output.config,
                   .items = MainTextId::OutputAssignmentItems,
                   .width = 4,
                   .scope = kInt,
                   .enabling = output.enabling});
}

// The integer types' outputs keep their range, limit and test switches in bits 4 to 6 of the
// configuration.
ParameterControl OutputSwitch(const CurrentOutput& output, std::string_view name, int bit,
                              int caption, int hint) {
    // Width stays 1, so unchecking clears just this bit and leaves the assignment nibble and the
    // other switches alone.
    return Check({.name = name,
                  .place = {.group = output.group, .caption = caption, .hint = hint},
                  .field = output.config,
                  .bit = bit,
                  .scope = kInt,
                  .enabling = output.enabling});
}

// Bit 4 of config. On the float page, PanC1_4mA2 toggles the same bit of C1_Config.
ParameterControl OutputRange4To20mA(const CurrentOutput& output) {
    return OutputSwitch(output, output.range4To20mA, 4, MainTextId::Range4To20Ma,
                        MainTextId::Range4To20MaHint);
}

// Bit 5 of config, the same bit PanC1_Limit20mA2 toggles on the float page.
ParameterControl OutputLimit20mA(const CurrentOutput& output) {
    return OutputSwitch(output, output.limit20mA, 5, MainTextId::Limit20Ma,
                        MainTextId::Limit20MaHint);
}

// Bit 6 of config, the last switch. The float page's panels on C1_Config use only bits 4 and 5.
ParameterControl OutputTest(const CurrentOutput& output) {
    return OutputSwitch(output, output.test, 6, MainTextId::Test, MainTextId::TestHint);
}

// Test current in hundredths up to 22, enabled by testEnabling rather than enabling.
ParameterControl OutputTestCurrent(const CurrentOutput& output) {
    return Hundredths({.name = output.testCurrent,
                       .place = {.group = output.group,
                                 .caption = MainTextId::CurrentTest,
                                 .hint = MainTextId::CurrentTestHint},
                       .field = output.testValue,
                       .max = 22,
                       .scope = kInt,
                       .enabling = output.testEnabling});
}

// Page names and captions. TSOut1 and TSOut2 share the OutputsPage caption; the first holds only
// integer-scope controls and the second only float-scope ones.
constexpr std::array<ParameterPage, 5> kPages{{
    {"TSOut1", MainTextId::OutputsPage},
    {"TSOut2", MainTextId::OutputsPage},
    {"TTFlow", MainTextId::TemperatureFlowPage},
    {"TTSpecial", MainTextId::SpecialPage},
    {"TSCal", MainTextId::CalibrationPage},
}};

// The group boxes; a group's controls stand in its grid in the order of the table.
constexpr std::array<ParameterGroupBox, 22> kGroupBoxes{{
    {.name = "GBOut1", .page = "TSOut1", .caption = MainTextId::Output1, .row = 0, .column = 0},
    {.name = "GBOut2", .page = "TSOut1", .caption = MainTextId::Output2, .row = 1, .column = 0},
    {.name = "GBOutRange",
     .page = "TSOut1",
     .caption = MainTextId::OutputsPage,
     .row = 0,
     .column = 1,
     .rowSpan = 2},
    {.name = "GBSerial",
     .page = "TSOut1",
     .caption = MainTextId::SerialOutputGroup,
     .row = 0,
     .column = 2},
    {.name = "GBCurrOut",
     .page = "TSOut2",
     .caption = MainTextId::CurrentOutput,
     .row = 0,
     .column = 0,
     .rowSpan = 2},
    {.name = "GBFreqOut",
     .page = "TSOut2",
     .caption = MainTextId::FrequencyOutput,
     .row = 0,
     .column = 1},
    {.name = "GBInput",
     .page = "TSOut2",
     .caption = MainTextId::ControlInputGroup,
     .row = 1,
     .column = 1},
    {.name = "GBSwOut",
     .page = "TSOut2",
     .caption = MainTextId::SwitchingOutputGroup,
     .row = 0,
     .column = 2,
     .rowSpan = 2},
    {.name = "GBSerial2",
     .page = "TSOut2",
     .caption = MainTextId::SerialOutputGroup,
     .row = 0,
     .column = 3,
     .rowSpan = 2},
    {.name = "GBTemp",
     .page = "TTFlow",
     .caption = MainTextId::TemperatureGroup,
     .row = 0,
     .column = 0},
    {.name = "GBFlow", .page = "TTFlow", .caption = MainTextId::Flow, .row = 0, .column = 1},
    {.name = "GBMeas",
     .page = "TTSpecial",
     .caption = MainTextId::MeasuringGroup,
     .row = 0,
     .column = 0,
     .rowSpan = 2},
    {.name = "GBM0",
     .page = "TTSpecial",
     .caption = MainTextId::M0SignalSearchGroup,
     .row = 0,
     .column = 1,
     .rowSpan = 2},
    {.name = "GBM1",
     .page = "TTSpecial",
     .caption = MainTextId::M1MeasuringCycleGroup,
     .row = 0,
     .column = 2},
    {.name = "GBTempMeas",
     .page = "TTSpecial",
     .caption = MainTextId::TemperatureMeasurement,
     .row = 1,
     .column = 2},
    {.name = "GBGeneral",
     .page = "TTSpecial",
     .caption = MainTextId::GeneralGroup,
     .row = 0,
     .column = 3},
    {.name = "GBSpecVol",
     .page = "TTSpecial",
     .caption = MainTextId::VolumeGroup,
     .row = 1,
     .column = 3},
    {.name = "GBLin",
     .page = "TSCal",
     .caption = MainTextId::LinearisationGroup,
     .row = 0,
     .column = 0,
     .rowSpan = 4},
    {.name = "GBFlowCal",
     .page = "TSCal",
     .caption = MainTextId::FlowCalibrationGroup,
     .row = 0,
     .column = 1},
    {.name = "GBCalOut1", .page = "TSCal", .caption = MainTextId::Output1, .row = 1, .column = 1},
    {.name = "GBCalOut2", .page = "TSCal", .caption = MainTextId::Output2, .row = 2, .column = 1},
    {.name = "GBOutCal",
     .page = "TSCal",
     .caption = MainTextId::OutputCalibrationGroup,
     .row = 3,
     .column = 1},
}};

// A control of the first column opens the next row of its group; one of a further column stands
// beside the control before it.
std::vector<ParameterControl> InRows(std::vector<ParameterControl> controls) {
    // One counter per group name, starting at 0 on first use. string_view keys compare by content,
    // so groups match by text.
    std::map<std::string_view, int> rows;
    for (ParameterControl& control : controls) {
        // Counters are per group, so a group's controls may interleave with another's in the list,
        // as GBTemp and GBFlow do.
        int& next = rows[control.place.group];
        // Column 0 takes the next row, and any other column reuses the row just taken. Tracing
        // GBFlow: CBF_FlowAvg gets row 0, ChBF_FlowAvg (column 1) row 0, EF_flowtest row 1,
        // BTF_flowtest row 1 and EF_Factor row 2. A group whose first control is not in column 0
        // gets row −1.
        control.place.row = control.place.column == 0 ? next++ : next - 1;
    }
    // The numbered parameter is returned, which moves it out.
    return controls;
}

// The rows in the order of the pages' focus chain.
std::vector<ParameterControl> Rows() {
    // Five blocks in focus order: temperature and flow, special measuring, calibration, the
    // integer outputs, then the float outputs, switch and input. C_FlowMin, C_FlowMax, C_DevErr,
    // C_MeasErr, C1_Config, C1_Test, C2_Test, G_SerialConfig and G_SerialTime each appear in two
    // rows with opposite scopes. C_FlowMin is a Dual32, so its integer-scope and float-scope edits
    // show the same four bytes in different codings. The order matters twice: it is the focus
    // chain, and InRows numbers grid rows from it.
    return {
        // Temperature and flow.
        Select({.name = "CBF_FlowAvg",
                .place = {.group = "GBFlow",
                          .caption = MainTextId::Averaging,
                          .hint = MainTextId::AveragingHint},
                .field = &R::F_FlowAvg,
                .items = MainTextId::AveragingItems,
                .bit = 4,
                .width = 4}),
        Check({.name = "ChBF_FlowAvg",
               .place = {.group = "GBFlow",
                         .caption = MainTextId::Floating,
                         .hint = MainTextId::FloatingHint,
                         .column = 1},
               .field = &R::F_FlowAvg,
               .bit = 0,
               .width = 4}),
        Select({.name = "CBT_Config",
                .place = {.group = "GBTemp",
                          .caption = MainTextId::TemperatureMeasurement,
                          .hint = MainTextId::TemperatureMeasurementHint},
                .field = &R::T_Config,
                .items = MainTextId::TemperatureMeasurementItems}),
        RealEdit({.name = "ET_Coeff",
                  .place = {.group = "GBTemp",
                            .caption = MainTextId::TempCoeff,
                            .hint = MainTextId::TempCoeffHint},
                  .field = &R::T_Coeff,
                  .scale = kPpm,
                  .format = "%5.4g",
                  .min = {-1e7},
                  .max = {1e7}}),
        RealEdit({.name = "ET_Ref",
                  .place = {.group = "GBTemp",
                            .caption = MainTextId::RefTemp,
                            .hint = MainTextId::RefTempHint},
                  .field = &R::T_Ref,
                  .scale = kQuarterDegrees,
                  .format = "%3.2f",
                  .min = {-40},
                  .max = {80}}),
        RealEdit({.name = "ET_Coeff2",
                  .place = {.group = "GBTemp",
                            .caption = MainTextId::TempCoeff2,
                            .hint = MainTextId::TempCoeff2Hint},
                  .field = &R::T_Coeff2,
                  .scale = kPpm,
                  .format = "%5.4g",
                  .min = {-1e7},
                  .max = {1e7},
                  .enabling = FloatTypes}),
        RealEdit({.name = "ET_Ref2",
                  .place = {.group = "GBTemp",
                            .caption = MainTextId::RefTemp2,
                            .hint = MainTextId::RefTemp2Hint},
                  .field = &R::T_Ref2,
                  .scale = kQuarterDegrees,
                  .format = "%3.2f",
                  .min = {-40},
                  .max = {80},
                  .enabling = FloatTypes}),
        FlowEdit({.name = "EF_flowtest",
                  .place = {.group = "GBFlow",
                            .caption = MainTextId::TestFlow,
                            .hint = MainTextId::TestFlowHint},
                  .field = &R::F_flowtest,
                  .format = "%1.5g",
                  .min = -kFlowLimit,
                  .max = kFlowLimit,
                  .offText = true}),
        Button({.name = "BTF_flowtest",
                .place = {.group = "GBFlow",
                          .caption = MainTextId::Off,
                          .hint = MainTextId::TestFlowOffHint,
                          .column = 1},
                .field = &R::F_flowtest}),
        RealEdit({.name = "EF_Factor",
                  .place = {.group = "GBFlow",
                            .caption = MainTextId::Factor,
                            .hint = MainTextId::FactorHint},
                  .field = &R::F_Factor,
                  .scale = kUnscaled,
                  .format = "%1.5f",
                  .min = {-1e20},
                  .max = {1e20}}),
        FlowEdit({.name = "EF_Zero",
                  .place = {.group = "GBFlow",
                            .caption = MainTextId::FixZeroAdjust,
                            .hint = MainTextId::FixZeroAdjustHint},
                  .field = &R::F_Zero,
                  .format = "%5.4g",
                  .min = -1e6,
                  .max = 1e6}),
        RealEdit({.name = "EF_error_time",
                  .place = {.group = "GBFlow",
                            .caption = MainTextId::ErrorTime,
                            .hint = MainTextId::ErrorTimeHint},
                  .field = &R::F_error_time,
                  .scale = kTicksAsSeconds,
                  .format = "%5.4g",
                  .min = {0},
                  .max = {32000}}),
        FlowEdit({.name = "EF_CreepFlow",
                  .place = {.group = "GBFlow",
                            .caption = MainTextId::CreepingFlow,
                            .hint = MainTextId::CreepingFlowHint},
                  .field = &R::F_ZeroMute,
                  .format = "%5.4g",
                  .min = 0,
                  .max = 1e6,
                  .enabling = FloatTypes}),
        FlowEdit({.name = "EF_ZeroCalMax",
                  .place = {.group = "GBFlow",
                            .caption = MainTextId::MaxFlow,
                            .hint = MainTextId::MaxFlowHint},
                  .field = &R::F_ZeroCalMax,
                  .format = "%5.4g",
                  .min = 0,
                  .max = 1e6,
                  .enabling = FloatTypes}),
        RealEdit({.name = "EF_ZeroCalAvgTime",
                  .place = {.group = "GBFlow",
                            .caption = MainTextId::AdjustTime,
                            .hint = MainTextId::AdjustTimeHint},
                  .field = &R::F_ZeroCalAvgTime,
                  .scale = kTicksAsSeconds,
                  .format = "%5.4f",
                  .min = {0.01},
                  .max = {1000},
                  .enabling = FloatTypes}),

        // Special measuring parameters.
        CheckList({.name = "CLBM_Channel",
                   .place = {.group = "GBMeas",
                             .caption = MainTextId::Channels,
                             .hint = MainTextId::ChannelsHint},
                   .field = &R::M_Channel,
                   .items = MainTextId::ChannelsItems}),
        Select({.name = "CBM_BurstFrq",
                .place = {.group = "GBMeas",
                          .caption = MainTextId::BurstFrequency,
                          .hint = MainTextId::BurstFrequencyHint},
                .field = &R::M_BurstFrq,
                .items = MainTextId::BurstFrequencyItems}),
        Select({.name = "CBM_TDCTimeOut",
                .place = {.group = "GBMeas",
                          .caption = MainTextId::TdcTimeOut,
                          .hint = MainTextId::TdcTimeOutHint},
                .field = &R::M_TDCTimeOut,
                .items = MainTextId::TdcTimeOutItems}),
        IntEdit({.name = "EM_hits",
                 .place = {.group = "GBMeas",
                           .caption = MainTextId::Hits,
                           .hint = MainTextId::HitsHint},
                 .field = &R::M_hits,
                 .min = 1,
                 .max = 3}),
        IntEdit({.name = "EM_Burst",
                 .place = {.group = "GBMeas",
                           .caption = MainTextId::Burst,
                           .hint = MainTextId::BurstHint},
                 .field = &R::M_Burst,
                 .min = 0,
                 .max = 100}),
        IntEdit({.name = "EM_DynCtHit",
                 .place = {.group = "GBMeas",
                           .caption = MainTextId::InhibitedHits,
                           .hint = MainTextId::InhibitedHitsHint},
                 .field = &R::M_DynCtHit,
                 .min = 0,
                 .max = 100}),
        RealEdit({.name = "EM_TimeStartDelay",
                  .place = {.group = "GBMeas",
                            .caption = MainTextId::StartDelay,
                            .hint = MainTextId::StartDelayHint},
                  .field = &R::M_TimeStartDelay,
                  .scale = kTicksAsMs,
                  .format = "%2.3f",
                  .min = {0},
                  .max = {4}}),
        RealEdit({.name = "EM_DelVal1",
                  .place = {.group = "GBMeas",
                            .caption = MainTextId::TimeWindow,
                            .hint = MainTextId::TimeWindowHint},
                  .field = &R::M_DelVal1,
                  .scale = kDelayAsMicroseconds,
                  .format = "%2.3f",
                  .min = {0},
                  .max = {250}}),
        RealEdit({.name = "EM_DynOff",
                  .place = {.group = "GBMeas",
                            .caption = MainTextId::InhibitOffset,
                            .hint = MainTextId::InhibitOffsetHint},
                  .field = &R::M_DynOff,
                  .scale = kDelayAsMicroseconds,
                  .format = "%2.3f",
                  .min = {-120},
                  .max = {120}}),
        CheckList({.name = "CLBG_Config0",
                   .place = {.group = "GBMeas",
                             .caption = MainTextId::Configuration,
                             .hint = MainTextId::ConfigurationHint},
                   .field = &R::G_Config0,
                   .items = MainTextId::ConfigurationItems}),
        CheckList({.name = "CLBG_Config1",
                   .place = {.group = "GBMeas", .hint = MainTextId::Configuration2Hint},
                   .field = &R::G_Config1,
                   .items = MainTextId::Configuration2Items}),
        IntEdit({.name = "EM0_ct",
                 .place = {.group = "GBM0",
                           .caption = MainTextId::M0Count,
                           .hint = MainTextId::M0CountHint},
                 .field = &R::M0_ct,
                 .min = 0,
                 .max = 10000}),
        IntEdit({.name = "EM0_cycct",
                 .place = {.group = "GBM0",
                           .caption = MainTextId::M0CountPerCycle,
                           .hint = MainTextId::M0CountPerCycleHint},
                 .field = &R::M0_cycct,
                 .min = 0,
                 .max = 1000,
                 .enabling = IntegerTypes}),
        IntEdit({.name = "EM0_trig",
                 .place = {.group = "GBM0",
                           .caption = MainTextId::M0Trigger,
                           .hint = MainTextId::M0TriggerHint},
                 .field = &R::M0_trig,
                 .min = 0,
                 .max = 4095}),
        IntEdit({.name = "EM0_limit_ct_ok",
                 .place = {.group = "GBM0",
                           .caption = MainTextId::M0ValidCount,
                           .hint = MainTextId::M0ValidCountHint},
                 .field = &R::M0_limit_ct_ok,
                 .min = 0,
                 .max = 10000}),
        IntEdit({.name = "EM0_gain_step",
                 .place = {.group = "GBM0",
                           .caption = MainTextId::M0GainStep,
                           .hint = MainTextId::M0GainStepHint},
                 .field = &R::M0_gain_step,
                 .min = 0,
                 .max = 4095}),
        IntEdit({.name = "EM0_min_gain",
                 .place = {.group = "GBM0",
                           .caption = MainTextId::M0MinGain,
                           .hint = MainTextId::M0MinGainHint},
                 .field = &R::M0_min_gain,
                 .min = 0,
                 .max = 4095}),
        IntEdit({.name = "EM0_max_gain",
                 .place = {.group = "GBM0",
                           .caption = MainTextId::M0MaxGain,
                           .hint = MainTextId::M0MaxGainHint},
                 .field = &R::M0_max_gain,
                 .min = 0,
                 .max = 4095}),
        IntEdit({.name = "EM0_err_ct_limit",
                 .place = {.group = "GBM0",
                           .caption = MainTextId::M0ErrorCountLimit,
                           .hint = MainTextId::M0ErrorCountLimitHint},
                 .field = &R::M0_err_ct_limit,
                 .min = 0,
                 .max = 1000}),
        IntEdit({.name = "EM0_chain_min",
                 .place = {.group = "GBM0",
                           .caption = MainTextId::M0MinChain,
                           .hint = MainTextId::M0MinChainHint},
                 .field = &R::M0_chain_min,
                 .min = 0,
                 .max = 4095}),
        IntEdit({.name = "EM0_gain_chain_diff",
                 .place = {.group = "GBM0",
                           .caption = MainTextId::M0ChainDiff,
                           .hint = MainTextId::M0ChainDiffHint},
                 .field = &R::M0_chain_diff,
                 .min = 0,
                 .max = 4095}),
        IntEdit({.name = "EM0_gain_add",
                 .place = {.group = "GBM0",
                           .caption = MainTextId::M0GainAdd,
                           .hint = MainTextId::M0GainAddHint},
                 .field = &R::M0_gain_add,
                 .min = -4095,
                 .max = 4095}),
        RealEdit({.name = "EM0_expec_time",
                  .place = {.group = "GBM0",
                            .caption = MainTextId::M0ExpectedTime,
                            .hint = MainTextId::M0ExpectedTimeHint},
                  .field = &R::M0_expec_time,
                  .scale = kTimeAsMicroseconds,
                  .format = "%4.3f",
                  .min = {0},
                  .max = {3000}}),
        RealEdit({.name = "EM0_tol_time",
                  .place = {.group = "GBM0",
                            .caption = MainTextId::M0Tolerance,
                            .hint = MainTextId::M0ToleranceHint},
                  .field = &R::M0_tol_time,
                  .scale = kTimeAsMicroseconds,
                  .format = "%4.3f",
                  .min = {0.002},
                  .max = {3000}}),
        RealEdit({.name = "EM0_diff_limit",
                  .place = {.group = "GBM0",
                            .caption = MainTextId::M0DiffLimit,
                            .hint = MainTextId::M0DiffLimitHint},
                  .field = &R::M0_diff_limit,
                  .scale = kTimeAsPicoseconds,
                  .format = "%4.2f",
                  .min = {0},
                  .max = {60000}}),
        RealEdit({.name = "EM0_PerTol",
                  .place = {.group = "GBM0",
                            .caption = MainTextId::M0PeriodTol,
                            .hint = MainTextId::M0PeriodTolHint},
                  .field = &R::M0_PerTol,
                  .scale = kTimeAsPicoseconds,
                  .format = "%5.1f",
                  .min = {0},
                  .max = {16000}}),
        IntEdit({.name = "EM1_ct",
                 .place = {.group = "GBM1",
                           .caption = MainTextId::M1Count,
                           .hint = MainTextId::M1CountHint},
                 .field = &R::M1_ct,
                 .min = 0,
                 .max = 10000}),
        IntEdit({.name = "EM1_cycct",
                 .place = {.group = "GBM1",
                           .caption = MainTextId::M1CountPerCycle,
                           .hint = MainTextId::M1CountPerCycleHint},
                 .field = &R::M1_cycct,
                 .min = 0,
                 .max = 1000,
                 .enabling = IntegerTypes}),
        IntEdit({.name = "EM1_limit_ct_ok",
                 .place = {.group = "GBM1",
                           .caption = MainTextId::M1ValidCount,
                           .hint = MainTextId::M1ValidCountHint},
                 .field = &R::M1_limit_ct_ok,
                 .min = 1,
                 .max = 10000}),
        IntEdit({.name = "EM1_TestCt",
                 .place = {.group = "GBM1",
                           .caption = MainTextId::M1TestCycles,
                           .hint = MainTextId::M1TestCyclesHint},
                 .field = &R::M1_TestCt,
                 .min = 1,
                 .max = 255}),
        RealEdit({.name = "EM1_tol_time_min",
                  .place = {.group = "GBM1",
                            .caption = MainTextId::M1TolMin,
                            .hint = MainTextId::M1TolMinHint},
                  .field = &R::M1_tol_time_min,
                  .scale = kTimeAsMicroseconds,
                  .format = "%4.3f",
                  .min = {0.002},
                  .max = {3000}}),
        RealEdit({.name = "EM1_tol_time_max",
                  .place = {.group = "GBM1",
                            .caption = MainTextId::M1TolMax,
                            .hint = MainTextId::M1TolMaxHint},
                  .field = &R::M1_tol_time_max,
                  .scale = kTimeAsMicroseconds,
                  .format = "%4.3f",
                  .min = {0.002},
                  .max = {3000}}),
        RealEdit({.name = "EM1_error_time",
                  .place = {.group = "GBM1",
                            .caption = MainTextId::M1ErrorTime,
                            .hint = MainTextId::M1ErrorTimeHint},
                  .field = &R::M1_error_time,
                  .scale = kTicksAsSeconds,
                  .format = "%3.3f",
                  .min = {0},
                  .max = {1000000}}),
        RealEdit({.name = "ET_Time",
                  .place = {.group = "GBTempMeas",
                            .caption = MainTextId::TempInterval,
                            .hint = MainTextId::TempIntervalHint},
                  .field = &R::T_Time,
                  .scale = kTicksAsSeconds,
                  .format = "%4.1f",
                  .min = {1},
                  .max = {100}}),
        IntEdit({.name = "ET_err_limit",
                 .place = {.group = "GBTempMeas",
                           .caption = MainTextId::TempErrorLimit,
                           .hint = MainTextId::TempErrorLimitHint},
                 .field = &R::T_err_limit,
                 .min = 0,
                 .max = 100,
                 .enabling = IntegerTypes}),
        Select({.name = "CBT_avg",
                .place = {.group = "GBTempMeas", .caption = MainTextId::TempAveraging},
                .field = &R::T_avg,
                .items = MainTextId::TempAveragingItems}),
        RealEdit({.name = "ET_Min",
                  .place = {.group = "GBTempMeas",
                            .caption = MainTextId::TempMin,
                            .hint = MainTextId::TempMinHint},
                  .field = &R::T_Min,
                  .scale = kQuarterDegrees,
                  .format = "%3.2f",
                  .min = {-40},
                  .max = {80},
                  .enabling = FloatTypes}),
        RealEdit({.name = "ET_Max",
                  .place = {.group = "GBTempMeas",
                            .caption = MainTextId::TempMax,
                            .hint = MainTextId::TempMaxHint},
                  .field = &R::T_Max,
                  .scale = kQuarterDegrees,
                  .format = "%3.2f",
                  .min = {-40},
                  .max = {80},
                  .enabling = FloatTypes}),
        RealEdit({.name = "EG_VolTime",
                  .place = {.group = "GBSpecVol",
                            .caption = MainTextId::VolumeTime,
                            .hint = MainTextId::VolumeTimeHint},
                  .field = &R::C_VolTime,
                  .scale = kTicksAsMs,
                  .format = "%3.2f",
                  .min = {0.8},
                  .max = {80},
                  .scope = kInt,
                  .enabling = IntegerTypes}),
        RealEdit({.name = "EC_PulseVolMax",
                  .place = {.group = "GBSpecVol",
                            .caption = MainTextId::MaxSurplusVolume,
                            .hint = MainTextId::MaxSurplusVolumeHint},
                  .field = &R::C_PulseVolMax,
                  .scale = kUnscaled,
                  .format = "%4.3f",
                  .min = {0.005},
                  .max = {.value = 2e9, .unit = DisplayUnit::VolTime},
                  .unit = DisplayUnit::VolTime,
                  .scope = kInt,
                  .enabling = IntegerTypes}),
        RealEdit({.name = "EG_InitTime",
                  .place = {.group = "GBGeneral",
                            .caption = MainTextId::InitTime,
                            .hint = MainTextId::InitTimeHint},
                  .field = &R::G_InitTime,
                  .scale = kTicksAsSeconds,
                  .format = "%5.4g",
                  .min = {0},
                  .max = {1000},
                  .enabling = FloatTypes}),
        RealEdit({.name = "EG_ExtInTime",
                  .place = {.group = "GBGeneral",
                            .caption = MainTextId::InputTime,
                            .hint = MainTextId::InputTimeHint},
                  .field = &R::G_ExtInTime,
                  .scale = kTicksAsMs,
                  .format = "%5.4g",
                  .min = {1},
                  .max = {10000},
                  .enabling = FloatTypes}),

        // Calibration.
        RealEdit({.name = "EF_geo_factor",
                  .place = {.group = "GBFlowCal",
                            .caption = MainTextId::GeoFactor,
                            .hint = MainTextId::GeoFactorHint},
                  .field = &R::F_geo_factor,
                  .scale = kUnscaled,
                  .format = "%3.4g",
                  .min = {-1e20},
                  .max = {1e20}}),
        RealEdit({.name = "EF_RefTime",
                  .place = {.group = "GBFlowCal",
                            .caption = MainTextId::RefTime,
                            .hint = MainTextId::RefTimeHint},
                  .field = &R::F_RefTime,
                  .scale = kTimeAsMicroseconds,
                  .format = "%3.4f",
                  .min = {1},
                  .max = {10000},
                  .enabling = RefTime}),
        Select({.name = "CBF_exponent",
                .place = {.group = "GBFlowCal",
                          .caption = MainTextId::Exponent,
                          .hint = MainTextId::ExponentHint},
                .field = &R::F_exponent,
                .items = MainTextId::ExponentItems,
                .enabling = RefTime,
                .map = ItemMap::Exponent}),
        RealEdit({.name = "EM_time_offset",
                  .place = {.group = "GBFlowCal",
                            .caption = MainTextId::TimeOffset,
                            .hint = MainTextId::TimeOffsetHint},
                  .field = &R::M_time_offset,
                  .scale = kTimeAsPicoseconds,
                  .format = "%5.4g",
                  .min = {-40000},
                  .max = {40000}}),
        OutputCal0mA(kOutput1),
        OutputCal20mA(kOutput1),
        OutputCal0mA(kOutput2),
        OutputCal20mA(kOutput2),

        // Outputs of the integer generation.
        OutputAssignment(kOutput1),
        OutputRange4To20mA(kOutput1),
        OutputLimit20mA(kOutput1),
        OutputTest(kOutput1),
        OutputTestCurrent(kOutput1),
        OutputAssignment(kOutput2),
        OutputRange4To20mA(kOutput2),
        OutputLimit20mA(kOutput2),
        OutputTest(kOutput2),
        OutputTestCurrent(kOutput2),
        FlowEdit({.name = "EC_FlowMin",
                  .place = {.group = "GBOutRange",
                            .caption = MainTextId::FlowMin,
                            .hint = MainTextId::FlowMinHint},
                  .field = &R::C_FlowMin,
                  .format = "%5.4g",
                  .min = -kFlowLimit,
                  .max = kFlowLimit,
                  .scope = kInt,
                  .enabling = EitherAssign1}),
        FlowEdit({.name = "EC_FlowMax",
                  .place = {.group = "GBOutRange",
                            .caption = MainTextId::FlowMax,
                            .hint = MainTextId::FlowMaxHint},
                  .field = &R::C_FlowMax,
                  .format = "%5.4g",
                  .min = -kFlowLimit,
                  .max = kFlowLimit,
                  .scope = kInt,
                  .enabling = EitherAssign1}),
        Hundredths({.name = "EC_DevErr",
                    .place = {.group = "GBOutRange",
                              .caption = MainTextId::CurrentDeviceError,
                              .hint = MainTextId::CurrentDeviceErrorHint},
                    .field = &R::C_DevErr,
                    .max = 22,
                    .scope = kInt,
                    .enabling = AnyAssigned}),
        Hundredths({.name = "EC_MeasErr",
                    .place = {.group = "GBOutRange",
                              .caption = MainTextId::CurrentMeasError,
                              .hint = MainTextId::CurrentMeasErrorHint},
                    .field = &R::C_MeasErr,
                    .max = 22,
                    .scope = kInt,
                    .enabling = AnyAssigned}),
        RealEdit({.name = "EC_PulseVol",
                  .place = {.group = "GBOutRange",
                            .caption = MainTextId::PulseVolume,
                            .hint = MainTextId::PulseVolumeHint},
                  .field = &R::C_PulseVol,
                  .scale = kUnscaled,
                  .format = "%4.3f",
                  .min = {0.005},
                  .max = {1000},
                  .unit = DisplayUnit::VolTime,
                  .scope = kInt,
                  .enabling = EitherAssign2}),
        RealEdit({.name = "EC_PulseWidth",
                  .place = {.group = "GBOutRange",
                            .caption = MainTextId::PulseWidth,
                            .hint = MainTextId::PulseWidthHint},
                  .field = &R::C_PulseWidth,
                  .scale = kTicksAsMs,
                  .format = "%4.1f",
                  .min = {1},
                  .max = {1000},
                  .scope = kInt,
                  .enabling = EitherAssign2}),
        RealEdit({.name = "EC_TempMin",
                  .place = {.group = "GBOutRange",
                            .caption = MainTextId::OutputTempMin,
                            .hint = MainTextId::OutputTempMinHint},
                  .field = &R::C_TempMin,
                  .scale = kQuarterDegrees,
                  .format = "%4.2f",
                  .min = {-20},
                  .max = {100},
                  .scope = kInt,
                  .enabling = EitherAssign3}),
        RealEdit({.name = "EC_TempMax",
                  .place = {.group = "GBOutRange",
                            .caption = MainTextId::OutputTempMax,
                            .hint = MainTextId::OutputTempMaxHint},
                  .field = &R::C_TempMax,
                  .scale = kQuarterDegrees,
                  .format = "%4.2f",
                  .min = {-20},
                  .max = {100},
                  .scope = kInt,
                  .enabling = EitherAssign3}),
        RealEdit({.name = "EC_TimeMin",
                  .place = {.group = "GBOutRange",
                            .caption = MainTextId::TimeMin,
                            .hint = MainTextId::TimeMinHint},
                  .field = &R::C_TimeMin,
                  .scale = kTimeAsMicroseconds,
                  .format = "%5.4g",
                  .min = {0},
                  .max = {100},
                  .scope = kInt,
                  .enabling = EitherAssign4}),
        RealEdit({.name = "EC_TimeMax",
                  .place = {.group = "GBOutRange",
                            .caption = MainTextId::TimeMax,
                            .hint = MainTextId::TimeMaxHint},
                  .field = &R::C_TimeMax,
                  .scale = kTimeAsMicroseconds,
                  .format = "%5.4g",
                  .min = {0},
                  .max = {100},
                  .scope = kInt,
                  .enabling = EitherAssign4}),
        Select({.name = "CBG_SerialConfig",
                .place = {.group = "GBSerial", .hint = MainTextId::SerialProtocolHint},
                .field = &R::G_SerialConfig,
                .items = MainTextId::SerialProtocolItems,
                .scope = kInt,
                .map = ItemMap::SerialUpTo5}),
        RealEdit({.name = "EG_SerialTime",
                  .place = {.group = "GBSerial",
                            .caption = MainTextId::Interval,
                            .hint = MainTextId::IntervalHint},
                  .field = &R::G_SerialTime,
                  .scale = kTicksAsMs,
                  .format = "%4.1f",
                  .min = {1},
                  .max = {1000},
                  .scope = kInt,
                  .enabling = SerialAuto}),

        // Outputs, switch and input of the float generation.
        Select({.name = "CBC1_Config2",
                .place = {.group = "GBCurrOut", .hint = MainTextId::CurrentAssignmentHint},
                .field = &R::C1_Config,
                .items = MainTextId::CurrentAssignmentItems,
                .width = 4,
                .scope = kFloat}),
        Panel({.name = "PanC1_4mA2",
               .place = {.group = "GBCurrOut", .hint = MainTextId::CurrentRangeHint},
               .field = &R::C1_Config,
               .bit = 4,
               .set = "4-20mA",
               .clear = "0-20mA",
               .enabling = Output1Assign1}),
        Panel({.name = "PanC1_Limit20mA2",
               .place = {.group = "GBCurrOut", .hint = MainTextId::CurrentLimitHint},
               .field = &R::C1_Config,
               .bit = 5,
               .set = "<=20mA",
               .clear = "> 20mA",
               .enabling = Output1Assign1}),
        FlowEdit({.name = "EC1_FlowMin2",
                  .place = {.group = "GBCurrOut",
                            .caption = MainTextId::FlowMin,
                            .hint = MainTextId::FlowMinHint},
                  .field = &R::C_FlowMin,
                  .format = "%5.4g",
                  .min = -kFlowLimit,
                  .max = kFlowLimit,
                  .scope = kFloat,
                  .enabling = Output1Assign1}),
        FlowEdit({.name = "EC1_FlowMax2",
                  .place = {.group = "GBCurrOut",
                            .caption = MainTextId::FlowMax,
                            .hint = MainTextId::FlowMaxHint},
                  .field = &R::C_FlowMax,
                  .format = "%5.4g",
                  .min = -kFlowLimit,
                  .max = kFlowLimit,
                  .scope = kFloat,
                  .enabling = Output1Assign1}),
        Hundredths({.name = "EC1_DevErr2",
                    .place = {.group = "GBCurrOut",
                              .caption = MainTextId::CurrentDeviceError,
                              .hint = MainTextId::CurrentDeviceErrorHint},
                    .field = &R::C_DevErr,
                    .max = 22,
                    .scope = kFloat,
                    .enabling = Output1Assign1}),
        Hundredths({.name = "EC1_MeasErr2",
                    .place = {.group = "GBCurrOut",
                              .caption = MainTextId::CurrentMeasError,
                              .hint = MainTextId::CurrentMeasErrorHint},
                    .field = &R::C_MeasErr,
                    .max = 22,
                    .scope = kFloat,
                    .enabling = Output1Assign1}),
        Hundredths({.name = "EC1_Test2",
                    .place = {.group = "GBCurrOut",
                              .caption = MainTextId::CurrentTest,
                              .hint = MainTextId::CurrentTestHint},
                    .field = &R::C1_Test,
                    .max = 22,
                    .scope = kFloat,
                    .enabling = Output1Assign2}),
        Select({.name = "CBC2_Config2",
                .place = {.group = "GBFreqOut", .hint = MainTextId::FrequencyAssignmentHint},
                .field = &R::C2_Config,
                .items = MainTextId::FrequencyAssignmentItems,
                .width = 4,
                .scope = kFloat,
                .map = ItemMap::IndexWithBit5}),
        FlowEdit({.name = "EC2_FlowMin2",
                  .place = {.group = "GBFreqOut",
                            .caption = MainTextId::FlowMin,
                            .hint = MainTextId::FrequencyFlowMinHint},
                  .field = &R::C2_FlowMin,
                  .format = "%5.4g",
                  .min = -kFlowLimit,
                  .max = kFlowLimit,
                  .scope = kFloat,
                  .enabling = Output2Assign1}),
        FlowEdit({.name = "EC2_FlowMax2",
                  .place = {.group = "GBFreqOut",
                            .caption = MainTextId::FlowMax,
                            .hint = MainTextId::FrequencyFlowMaxHint},
                  .field = &R::C2_FlowMax,
                  .format = "%5.4g",
                  .min = -kFlowLimit,
                  .max = kFlowLimit,
                  .scope = kFloat,
                  .enabling = Output2Assign1}),
        Hundredths({.name = "EC2_DevErr2",
                    .place = {.group = "GBFreqOut",
                              .caption = MainTextId::FrequencyDeviceError,
                              .hint = MainTextId::FrequencyDeviceErrorHint},
                    .field = &R::C2_DevErr,
                    .max = 20,
                    .scope = kFloat,
                    .enabling = Output2Assign1}),
        Hundredths({.name = "EC2_MeasErr2",
                    .place = {.group = "GBFreqOut",
                              .caption = MainTextId::FrequencyMeasError,
                              .hint = MainTextId::FrequencyMeasErrorHint},
                    .field = &R::C2_MeasErr,
                    .max = 20,
                    .scope = kFloat,
                    .enabling = Output2Assign1}),
        Hundredths({.name = "EC2_Test2",
                    .place = {.group = "GBFreqOut",
                              .caption = MainTextId::FrequencyTest,
                              .hint = MainTextId::FrequencyTestHint},
                    .field = &R::C2_Test,
                    .max = 20,
                    .scope = kFloat,
                    .enabling = Output2Assign2}),
        Select({.name = "CBSw_Config",
                .place = {.group = "GBSwOut",
                          .caption = MainTextId::Function,
                          .hint = MainTextId::SwitchFunctionHint},
                .field = &R::Sw_Config,
                .items = MainTextId::SwitchFunctionItems,
                .width = 3,
                .scope = kFloat}),
        Select({.name = "CBSwType",
                .place = {.group = "GBSwOut",
                          .caption = MainTextId::OutputType,
                          .hint = MainTextId::OutputTypeHint},
                .field = &R::Sw_Config,
                .items = MainTextId::OutputTypeItems,
                .bit = 3,
                .width = 2,
                .scope = kFloat}),
        Panel({.name = "PanSw_Invert",
               .place = {.group = "GBSwOut",
                         .caption = MainTextId::LevelOnOff,
                         .hint = MainTextId::LevelOnOffHint},
               .field = &R::Sw_Config,
               .bit = 5,
               .set = "H / L",
               .clear = "L / H",
               .enabling = SwitchAbove1}),
        Panel({.name = "PanSw_MeasErr",
               .place = {.group = "GBSwOut",
                         .caption = MainTextId::SwitchMeasError,
                         .hint = MainTextId::SwitchMeasErrorHint},
               .field = &R::Sw_Config,
               .bit = 6,
               .set = "H",
               .clear = "L",
               .enabling = SwitchAbove1}),
        Panel({.name = "PanSw_DevErr",
               .place = {.group = "GBSwOut",
                         .caption = MainTextId::SwitchDeviceError,
                         .hint = MainTextId::SwitchDeviceErrorHint},
               .field = &R::Sw_Config,
               .bit = 7,
               .set = "H",
               .clear = "L",
               .enabling = SwitchAbove1}),
        FlowEdit({.name = "ESw_FlowUp",
                  .place = {.group = "GBSwOut",
                            .caption = MainTextId::FlowOn,
                            .hint = MainTextId::FlowOnHint},
                  .field = &R::Sw_FlowUp,
                  .format = "%5.4g",
                  .min = -kFlowLimit,
                  .max = kFlowLimit,
                  .scope = kFloat,
                  .enabling = SwitchFlow}),
        FlowEdit({.name = "ESw_FlowDn",
                  .place = {.group = "GBSwOut",
                            .caption = MainTextId::FlowOff,
                            .hint = MainTextId::FlowOffHint},
                  .field = &R::Sw_FlowDn,
                  .format = "%5.4g",
                  .min = -kFlowLimit,
                  .max = kFlowLimit,
                  .scope = kFloat,
                  .enabling = SwitchFlow}),
        RealEdit({.name = "ESw_Vol",
                  .place = {.group = "GBSwOut",
                            .caption = MainTextId::Volume,
                            .hint = MainTextId::VolumeHint},
                  .field = &R::Sw_Vol,
                  .scale = kUnscaled,
                  .format = "%5.4g",
                  .min = {0},
                  .max = {.value = 1e12, .unit = DisplayUnit::Volume},
                  .unit = DisplayUnit::Volume,
                  .scope = kFloat,
                  .enabling = SwitchVolume}),
        Select({.name = "CBIn_Config",
                .place = {.group = "GBInput",
                          .caption = MainTextId::Function,
                          .hint = MainTextId::ControlInputFunctionHint},
                .field = &R::In_Config,
                .items = MainTextId::ControlInputFunctionItems,
                .scope = kFloat}),
        Select({.name = "CBG_SerialConfig2",
                .place = {.group = "GBSerial2", .hint = MainTextId::SerialProtocol11Hint},
                .field = &R::G_SerialConfig,
                .items = MainTextId::SerialProtocol11Items,
                .scope = kFloat,
                .map = ItemMap::SerialAuto11}),
        RealEdit({.name = "EG_SerialTime2",
                  .place = {.group = "GBSerial2",
                            .caption = MainTextId::Interval,
                            .hint = MainTextId::IntervalHint},
                  .field = &R::G_SerialTime,
                  .scale = kTicksAsMs,
                  .format = "%4.1f",
                  .min = {1},
                  .max = {1000},
                  .scope = kFloat,
                  .enabling = SerialAuto}),
    };
}

} // namespace

// Built on the first call as a function-local static, whose initialisation runs once even across
// threads. The span stays valid for the life of the program.
std::span<const ParameterControl> ParameterControls() {
    // InRows runs on the finished list, so grid rows follow the order of Rows.
    static const std::vector<ParameterControl> controls = InRows(Rows());
    return controls;
}

// Span over the constexpr kPages; no copy is made.
std::span<const ParameterPage> ParameterPageTable() {
    return kPages;
}

// Span over the 22 group boxes. Each names its page, grid row and column, and some give a rowSpan
// to cover more than one row.
std::span<const ParameterGroupBox> ParameterGroupBoxes() {
    return kGroupBoxes;
}

} // namespace flow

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

constexpr auto kAll = TypeScope::All;
constexpr auto kInt = TypeScope::IntegerTypes;
constexpr auto kFloat = TypeScope::FloatTypes;

// The sensor's time unit in seconds.
constexpr double kTimeUnit = 1.905e-12;
constexpr double kTicksToSeconds = 1.6e-5;
constexpr double kTicksToMs = 0.016;
constexpr double kTicksPerSecond = 62500;
constexpr double kTicksPerMs = 62.5;
constexpr double kToMicroseconds = kTimeUnit * 1e6;
constexpr double kToPicoseconds = kTimeUnit * 1e12;
// M_DelVal1 and M_DynOff count 1/256 µs.
constexpr double kDelayToMicroseconds = kTimeUnit / 3.81e-12 / 128;
constexpr double kDelayScale = 4.8768e-10 / kTimeUnit;

constexpr double kFlowLimit = 1e9;

// How a real edit shows its field (display) and stores an entry (entry).
struct Scale {
    double display;
    double entry;
};

constexpr Scale kUnscaled{1, 1};
constexpr Scale kPpm{1e6, 1e-6};
constexpr Scale kQuarterDegrees{0.25, 4};
constexpr Scale kTicksAsSeconds{kTicksToSeconds, kTicksPerSecond};
constexpr Scale kTicksAsMs{kTicksToMs, kTicksPerMs};
constexpr Scale kDelayAsMicroseconds{kDelayToMicroseconds, kDelayScale};
constexpr Scale kTimeAsMicroseconds{kToMicroseconds, 1 / kToMicroseconds};
constexpr Scale kTimeAsPicoseconds{kToPicoseconds, 1 / kToPicoseconds};
// Currents in mA and frequencies in kHz, stored in hundredths.
constexpr Scale kHundredths{0.01, 100};

// One argument struct per kind of row, filled by name, so that a row says what each number is.

struct IntEditRow {
    std::string_view name;
    Place place;
    FieldRef field;
    std::int32_t min;
    std::int32_t max;
    Enabling enabling = Always;
};

struct RealEditRow {
    std::string_view name;
    Place place;
    FieldRef field;
    Scale scale;
    const char* format;
    Limit min;
    Limit max;
    DisplayUnit unit = DisplayUnit::One;
    TypeScope scope = kAll;
    Enabling enabling = Always;
};

// An edit in the flow unit of the moment.
struct FlowEditRow {
    std::string_view name;
    Place place;
    FieldRef field;
    const char* format;
    double min;
    double max;
    TypeScope scope = kAll;
    Enabling enabling = Always;
    bool offText = false;
};

struct HundredthsRow {
    std::string_view name;
    Place place;
    FieldRef field;
    double max;
    TypeScope scope;
    Enabling enabling;
};

struct SelectRow {
    std::string_view name;
    Place place;
    FieldRef field;
    int items;
    int bit = 0;
    int width = 8;
    TypeScope scope = kAll;
    Enabling enabling = Always;
    ItemMap map = ItemMap::Bits;
};

// A check box sets `bit` when checked and clears `width` bits from `bit` when unchecked.
struct CheckRow {
    std::string_view name;
    Place place;
    FieldRef field;
    int bit;
    int width = 1;
    TypeScope scope = kAll;
    Enabling enabling = Always;
};

struct CheckListRow {
    std::string_view name;
    Place place;
    FieldRef field;
    int items;
};

// A panel of the float types' pages: a click toggles `bit`, the caption tells its state.
struct PanelRow {
    std::string_view name;
    Place place;
    FieldRef field;
    int bit;
    std::string_view set;
    std::string_view clear;
    Enabling enabling;
};

struct ButtonRow {
    std::string_view name;
    Place place;
    FieldRef field;
};

// What every row says: the control's name, kind, field and place, and when it counts.
ParameterControl Control(std::string_view name, ControlKind kind, FieldRef field, Place place,
                         TypeScope scope, Enabling enabling) {
    return {.name = name,
            .kind = kind,
            .field = field,
            .place = place,
            .scope = scope,
            .enabling = enabling};
}

ParameterControl IntEdit(const IntEditRow& row) {
    ParameterControl c =
        Control(row.name, ControlKind::IntegerEdit, row.field, row.place, kAll, row.enabling);
    c.min = {static_cast<double>(row.min)};
    c.max = {static_cast<double>(row.max)};
    return c;
}

ParameterControl RealEdit(const RealEditRow& row) {
    ParameterControl c =
        Control(row.name, ControlKind::RealEdit, row.field, row.place, row.scope, row.enabling);
    c.displayFactor = row.scale.display;
    c.entryScale = row.scale.entry;
    c.unit = row.unit;
    c.format = row.format;
    c.min = row.min;
    c.max = row.max;
    return c;
}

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
    c.offText = row.offText;
    return c;
}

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

ParameterControl Select(const SelectRow& row) {
    ParameterControl c =
        Control(row.name, ControlKind::Selection, row.field, row.place, row.scope, row.enabling);
    c.bit = row.bit;
    c.width = row.width;
    c.itemsText = row.items;
    c.map = row.map;
    return c;
}

ParameterControl Check(const CheckRow& row) {
    ParameterControl c =
        Control(row.name, ControlKind::CheckBox, row.field, row.place, row.scope, row.enabling);
    c.bit = row.bit;
    c.width = row.width;
    return c;
}

ParameterControl CheckList(const CheckListRow& row) {
    ParameterControl c =
        Control(row.name, ControlKind::CheckList, row.field, row.place, kAll, Always);
    c.itemsText = row.items;
    return c;
}

ParameterControl Panel(const PanelRow& row) {
    ParameterControl c =
        Control(row.name, ControlKind::Panel, row.field, row.place, kFloat, row.enabling);
    c.bit = row.bit;
    c.setCaption = row.set;
    c.clearCaption = row.clear;
    return c;
}

ParameterControl Button(const ButtonRow& row) {
    return Control(row.name, ControlKind::Button, row.field, row.place, kAll, Always);
}

// The group boxes; a group's controls stand in its grid in the order of the table.
constexpr std::array<ParameterGroupBox, 22> kGroupBoxes{{
    {.name = "GBOut1", .page = "TSOut1", .caption = 484, .row = 0, .column = 0},
    {.name = "GBOut2", .page = "TSOut1", .caption = 485, .row = 1, .column = 0},
    {.name = "GBOutRange", .page = "TSOut1", .caption = 128, .row = 0, .column = 1, .rowSpan = 2},
    {.name = "GBSerial", .page = "TSOut1", .caption = 512, .row = 0, .column = 2},
    {.name = "GBCurrOut", .page = "TSOut2", .caption = 539, .row = 0, .column = 0, .rowSpan = 2},
    {.name = "GBFreqOut", .page = "TSOut2", .caption = 540, .row = 0, .column = 1},
    {.name = "GBInput", .page = "TSOut2", .caption = 579, .row = 1, .column = 1},
    {.name = "GBSwOut", .page = "TSOut2", .caption = 549, .row = 0, .column = 2, .rowSpan = 2},
    {.name = "GBSerial2", .page = "TSOut2", .caption = 512, .row = 0, .column = 3, .rowSpan = 2},
    {.name = "GBTemp", .page = "TTFlow", .caption = 486, .row = 0, .column = 0},
    {.name = "GBFlow", .page = "TTFlow", .caption = 104, .row = 0, .column = 1},
    {.name = "GBMeas", .page = "TTSpecial", .caption = 407, .row = 0, .column = 0, .rowSpan = 2},
    {.name = "GBM0", .page = "TTSpecial", .caption = 349, .row = 0, .column = 1, .rowSpan = 2},
    {.name = "GBM1", .page = "TTSpecial", .caption = 406, .row = 0, .column = 2},
    {.name = "GBTempMeas", .page = "TTSpecial", .caption = 498, .row = 1, .column = 2},
    {.name = "GBGeneral", .page = "TTSpecial", .caption = 502, .row = 0, .column = 3},
    {.name = "GBSpecVol", .page = "TTSpecial", .caption = 503, .row = 1, .column = 3},
    {.name = "GBLin", .page = "TSCal", .caption = 531, .row = 0, .column = 0, .rowSpan = 4},
    {.name = "GBFlowCal", .page = "TSCal", .caption = 577, .row = 0, .column = 1},
    {.name = "GBCalOut1", .page = "TSCal", .caption = 484, .row = 1, .column = 1},
    {.name = "GBCalOut2", .page = "TSCal", .caption = 485, .row = 2, .column = 1},
    {.name = "GBOutCal", .page = "TSCal", .caption = 576, .row = 3, .column = 1},
}};

// A control of the first column opens the next row of its group; one of a further column stands
// beside the control before it.
std::vector<ParameterControl> InRows(std::vector<ParameterControl> controls) {
    std::map<std::string_view, int> rows;
    for (ParameterControl& control : controls) {
        int& next = rows[control.place.group];
        control.place.row = control.place.column == 0 ? next++ : next - 1;
    }
    return controls;
}

// The rows in the order of the pages' focus chain.
std::vector<ParameterControl> Rows() {
    return {
        // Temperature and flow.
        Select({.name = "CBF_FlowAvg",
                .place = {.group = "GBFlow", .caption = 156, .hint = 157},
                .field = &R::F_FlowAvg,
                .items = 155,
                .bit = 4,
                .width = 4}),
        Check({.name = "ChBF_FlowAvg",
               .place = {.group = "GBFlow", .caption = 158, .hint = 159, .column = 1},
               .field = &R::F_FlowAvg,
               .bit = 0,
               .width = 4}),
        Select({.name = "CBT_Config",
                .place = {.group = "GBTemp", .caption = 498, .hint = 499},
                .field = &R::T_Config,
                .items = 496}),
        RealEdit({.name = "ET_Coeff",
                  .place = {.group = "GBTemp", .caption = 448, .hint = 449},
                  .field = &R::T_Coeff,
                  .scale = kPpm,
                  .format = "%5.4g",
                  .min = {-1e7},
                  .max = {1e7}}),
        RealEdit({.name = "ET_Ref",
                  .place = {.group = "GBTemp", .caption = 450, .hint = 451},
                  .field = &R::T_Ref,
                  .scale = kQuarterDegrees,
                  .format = "%3.2f",
                  .min = {-40},
                  .max = {80}}),
        RealEdit({.name = "ET_Coeff2",
                  .place = {.group = "GBTemp", .caption = 452, .hint = 453},
                  .field = &R::T_Coeff2,
                  .scale = kPpm,
                  .format = "%5.4g",
                  .min = {-1e7},
                  .max = {1e7},
                  .enabling = FloatTypes}),
        RealEdit({.name = "ET_Ref2",
                  .place = {.group = "GBTemp", .caption = 454, .hint = 455},
                  .field = &R::T_Ref2,
                  .scale = kQuarterDegrees,
                  .format = "%3.2f",
                  .min = {-40},
                  .max = {80},
                  .enabling = FloatTypes}),
        FlowEdit({.name = "EF_flowtest",
                  .place = {.group = "GBFlow", .caption = 444, .hint = 445},
                  .field = &R::F_flowtest,
                  .format = "%1.5g",
                  .min = -kFlowLimit,
                  .max = kFlowLimit,
                  .offText = true}),
        Button({.name = "BTF_flowtest",
                .place = {.group = "GBFlow", .caption = MainTextId::Off, .hint = 446, .column = 1},
                .field = &R::F_flowtest}),
        RealEdit({.name = "EF_Factor",
                  .place = {.group = "GBFlow", .caption = 460, .hint = 461},
                  .field = &R::F_Factor,
                  .scale = kUnscaled,
                  .format = "%1.5f",
                  .min = {-1e20},
                  .max = {1e20}}),
        FlowEdit({.name = "EF_Zero",
                  .place = {.group = "GBFlow", .caption = 532, .hint = 533},
                  .field = &R::F_Zero,
                  .format = "%5.4g",
                  .min = -1e6,
                  .max = 1e6}),
        RealEdit({.name = "EF_error_time",
                  .place = {.group = "GBFlow", .caption = 462, .hint = 463},
                  .field = &R::F_error_time,
                  .scale = kTicksAsSeconds,
                  .format = "%5.4g",
                  .min = {0},
                  .max = {32000}}),
        FlowEdit({.name = "EF_CreepFlow",
                  .place = {.group = "GBFlow", .caption = 621, .hint = 622},
                  .field = &R::F_ZeroMute,
                  .format = "%5.4g",
                  .min = 0,
                  .max = 1e6,
                  .enabling = FloatTypes}),
        FlowEdit({.name = "EF_ZeroCalMax",
                  .place = {.group = "GBFlow", .caption = 590, .hint = 591},
                  .field = &R::F_ZeroCalMax,
                  .format = "%5.4g",
                  .min = 0,
                  .max = 1e6,
                  .enabling = FloatTypes}),
        RealEdit({.name = "EF_ZeroCalAvgTime",
                  .place = {.group = "GBFlow", .caption = 464, .hint = 465},
                  .field = &R::F_ZeroCalAvgTime,
                  .scale = kTicksAsSeconds,
                  .format = "%5.4f",
                  .min = {0.01},
                  .max = {1000},
                  .enabling = FloatTypes}),

        // Special measuring parameters.
        CheckList({.name = "CLBM_Channel",
                   .place = {.group = "GBMeas", .caption = 500, .hint = 491},
                   .field = &R::M_Channel,
                   .items = 509}),
        Select({.name = "CBM_BurstFrq",
                .place = {.group = "GBMeas", .caption = 492, .hint = 493},
                .field = &R::M_BurstFrq,
                .items = 506}),
        Select({.name = "CBM_TDCTimeOut",
                .place = {.group = "GBMeas", .caption = 494, .hint = 495},
                .field = &R::M_TDCTimeOut,
                .items = 515}),
        IntEdit({.name = "EM_hits",
                 .place = {.group = "GBMeas", .caption = 394, .hint = 395},
                 .field = &R::M_hits,
                 .min = 1,
                 .max = 3}),
        IntEdit({.name = "EM_Burst",
                 .place = {.group = "GBMeas", .caption = 396, .hint = 397},
                 .field = &R::M_Burst,
                 .min = 0,
                 .max = 100}),
        IntEdit({.name = "EM_DynCtHit",
                 .place = {.group = "GBMeas", .caption = 398, .hint = 399},
                 .field = &R::M_DynCtHit,
                 .min = 0,
                 .max = 100}),
        RealEdit({.name = "EM_TimeStartDelay",
                  .place = {.group = "GBMeas", .caption = 400, .hint = 401},
                  .field = &R::M_TimeStartDelay,
                  .scale = kTicksAsMs,
                  .format = "%2.3f",
                  .min = {0},
                  .max = {4}}),
        RealEdit({.name = "EM_DelVal1",
                  .place = {.group = "GBMeas", .caption = 402, .hint = 403},
                  .field = &R::M_DelVal1,
                  .scale = kDelayAsMicroseconds,
                  .format = "%2.3f",
                  .min = {0},
                  .max = {250}}),
        RealEdit({.name = "EM_DynOff",
                  .place = {.group = "GBMeas", .caption = 404, .hint = 405},
                  .field = &R::M_DynOff,
                  .scale = kDelayAsMicroseconds,
                  .format = "%2.3f",
                  .min = {-120},
                  .max = {120}}),
        CheckList({.name = "CLBG_Config0",
                   .place = {.group = "GBMeas", .caption = 488, .hint = 490},
                   .field = &R::G_Config0,
                   .items = 489}),
        CheckList({.name = "CLBG_Config1",
                   .place = {.group = "GBMeas", .hint = 501},
                   .field = &R::G_Config1,
                   .items = 497}),
        IntEdit({.name = "EM0_ct",
                 .place = {.group = "GBM0", .caption = 350, .hint = 351},
                 .field = &R::M0_ct,
                 .min = 0,
                 .max = 10000}),
        IntEdit({.name = "EM0_cycct",
                 .place = {.group = "GBM0", .caption = 352, .hint = 353},
                 .field = &R::M0_cycct,
                 .min = 0,
                 .max = 1000,
                 .enabling = IntegerTypes}),
        IntEdit({.name = "EM0_trig",
                 .place = {.group = "GBM0", .caption = 354, .hint = 355},
                 .field = &R::M0_trig,
                 .min = 0,
                 .max = 4095}),
        IntEdit({.name = "EM0_limit_ct_ok",
                 .place = {.group = "GBM0", .caption = 360, .hint = 361},
                 .field = &R::M0_limit_ct_ok,
                 .min = 0,
                 .max = 10000}),
        IntEdit({.name = "EM0_gain_step",
                 .place = {.group = "GBM0", .caption = 362, .hint = 363},
                 .field = &R::M0_gain_step,
                 .min = 0,
                 .max = 4095}),
        IntEdit({.name = "EM0_min_gain",
                 .place = {.group = "GBM0", .caption = 364, .hint = 365},
                 .field = &R::M0_min_gain,
                 .min = 0,
                 .max = 4095}),
        IntEdit({.name = "EM0_max_gain",
                 .place = {.group = "GBM0", .caption = 366, .hint = 367},
                 .field = &R::M0_max_gain,
                 .min = 0,
                 .max = 4095}),
        IntEdit({.name = "EM0_err_ct_limit",
                 .place = {.group = "GBM0", .caption = 370, .hint = 371},
                 .field = &R::M0_err_ct_limit,
                 .min = 0,
                 .max = 1000}),
        IntEdit({.name = "EM0_chain_min",
                 .place = {.group = "GBM0", .caption = 372, .hint = 373},
                 .field = &R::M0_chain_min,
                 .min = 0,
                 .max = 4095}),
        IntEdit({.name = "EM0_gain_chain_diff",
                 .place = {.group = "GBM0", .caption = 374, .hint = 375},
                 .field = &R::M0_chain_diff,
                 .min = 0,
                 .max = 4095}),
        IntEdit({.name = "EM0_gain_add",
                 .place = {.group = "GBM0", .caption = 378, .hint = 379},
                 .field = &R::M0_gain_add,
                 .min = -4095,
                 .max = 4095}),
        RealEdit({.name = "EM0_expec_time",
                  .place = {.group = "GBM0", .caption = 356, .hint = 357},
                  .field = &R::M0_expec_time,
                  .scale = kTimeAsMicroseconds,
                  .format = "%4.3f",
                  .min = {0},
                  .max = {3000}}),
        RealEdit({.name = "EM0_tol_time",
                  .place = {.group = "GBM0", .caption = 358, .hint = 359},
                  .field = &R::M0_tol_time,
                  .scale = kTimeAsMicroseconds,
                  .format = "%4.3f",
                  .min = {0.002},
                  .max = {3000}}),
        RealEdit({.name = "EM0_diff_limit",
                  .place = {.group = "GBM0", .caption = 368, .hint = 369},
                  .field = &R::M0_diff_limit,
                  .scale = kTimeAsPicoseconds,
                  .format = "%4.2f",
                  .min = {0},
                  .max = {60000}}),
        RealEdit({.name = "EM0_PerTol",
                  .place = {.group = "GBM0", .caption = 376, .hint = 377},
                  .field = &R::M0_PerTol,
                  .scale = kTimeAsPicoseconds,
                  .format = "%5.1f",
                  .min = {0},
                  .max = {16000}}),
        IntEdit({.name = "EM1_ct",
                 .place = {.group = "GBM1", .caption = 380, .hint = 381},
                 .field = &R::M1_ct,
                 .min = 0,
                 .max = 10000}),
        IntEdit({.name = "EM1_cycct",
                 .place = {.group = "GBM1", .caption = 382, .hint = 383},
                 .field = &R::M1_cycct,
                 .min = 0,
                 .max = 1000,
                 .enabling = IntegerTypes}),
        IntEdit({.name = "EM1_limit_ct_ok",
                 .place = {.group = "GBM1", .caption = 388, .hint = 389},
                 .field = &R::M1_limit_ct_ok,
                 .min = 1,
                 .max = 10000}),
        IntEdit({.name = "EM1_TestCt",
                 .place = {.group = "GBM1", .caption = 390, .hint = 391},
                 .field = &R::M1_TestCt,
                 .min = 1,
                 .max = 255}),
        RealEdit({.name = "EM1_tol_time_min",
                  .place = {.group = "GBM1", .caption = 384, .hint = 385},
                  .field = &R::M1_tol_time_min,
                  .scale = kTimeAsMicroseconds,
                  .format = "%4.3f",
                  .min = {0.002},
                  .max = {3000}}),
        RealEdit({.name = "EM1_tol_time_max",
                  .place = {.group = "GBM1", .caption = 386, .hint = 387},
                  .field = &R::M1_tol_time_max,
                  .scale = kTimeAsMicroseconds,
                  .format = "%4.3f",
                  .min = {0.002},
                  .max = {3000}}),
        RealEdit({.name = "EM1_error_time",
                  .place = {.group = "GBM1", .caption = 392, .hint = 393},
                  .field = &R::M1_error_time,
                  .scale = kTicksAsSeconds,
                  .format = "%3.3f",
                  .min = {0},
                  .max = {1000000}}),
        RealEdit({.name = "ET_Time",
                  .place = {.group = "GBTempMeas", .caption = 408, .hint = 409},
                  .field = &R::T_Time,
                  .scale = kTicksAsSeconds,
                  .format = "%4.1f",
                  .min = {1},
                  .max = {100}}),
        IntEdit({.name = "ET_err_limit",
                 .place = {.group = "GBTempMeas", .caption = 410, .hint = 411},
                 .field = &R::T_err_limit,
                 .min = 0,
                 .max = 100,
                 .enabling = IntegerTypes}),
        Select({.name = "CBT_avg",
                .place = {.group = "GBTempMeas", .caption = 482},
                .field = &R::T_avg,
                .items = 483}),
        RealEdit({.name = "ET_Min",
                  .place = {.group = "GBTempMeas", .caption = 456, .hint = 457},
                  .field = &R::T_Min,
                  .scale = kQuarterDegrees,
                  .format = "%3.2f",
                  .min = {-40},
                  .max = {80},
                  .enabling = FloatTypes}),
        RealEdit({.name = "ET_Max",
                  .place = {.group = "GBTempMeas", .caption = 458, .hint = 459},
                  .field = &R::T_Max,
                  .scale = kQuarterDegrees,
                  .format = "%3.2f",
                  .min = {-40},
                  .max = {80},
                  .enabling = FloatTypes}),
        RealEdit({.name = "EG_VolTime",
                  .place = {.group = "GBSpecVol", .caption = 474, .hint = 475},
                  .field = &R::C_VolTime,
                  .scale = kTicksAsMs,
                  .format = "%3.2f",
                  .min = {0.8},
                  .max = {80},
                  .scope = kInt,
                  .enabling = IntegerTypes}),
        RealEdit({.name = "EC_PulseVolMax",
                  .place = {.group = "GBSpecVol", .caption = 476, .hint = 477},
                  .field = &R::C_PulseVolMax,
                  .scale = kUnscaled,
                  .format = "%4.3f",
                  .min = {0.005},
                  .max = {.value = 2e9, .unit = DisplayUnit::VolTime},
                  .unit = DisplayUnit::VolTime,
                  .scope = kInt,
                  .enabling = IntegerTypes}),
        RealEdit({.name = "EG_InitTime",
                  .place = {.group = "GBGeneral", .caption = 478, .hint = 479},
                  .field = &R::G_InitTime,
                  .scale = kTicksAsSeconds,
                  .format = "%5.4g",
                  .min = {0},
                  .max = {1000},
                  .enabling = FloatTypes}),
        RealEdit({.name = "EG_ExtInTime",
                  .place = {.group = "GBGeneral", .caption = 480, .hint = 481},
                  .field = &R::G_ExtInTime,
                  .scale = kTicksAsMs,
                  .format = "%5.4g",
                  .min = {1},
                  .max = {10000},
                  .enabling = FloatTypes}),

        // Calibration.
        RealEdit({.name = "EF_geo_factor",
                  .place = {.group = "GBFlowCal", .caption = 466, .hint = 467},
                  .field = &R::F_geo_factor,
                  .scale = kUnscaled,
                  .format = "%3.4g",
                  .min = {-1e20},
                  .max = {1e20}}),
        RealEdit({.name = "EF_RefTime",
                  .place = {.group = "GBFlowCal", .caption = 468, .hint = 469},
                  .field = &R::F_RefTime,
                  .scale = kTimeAsMicroseconds,
                  .format = "%3.4f",
                  .min = {1},
                  .max = {10000},
                  .enabling = RefTime}),
        Select({.name = "CBF_exponent",
                .place = {.group = "GBFlowCal", .caption = 470, .hint = 471},
                .field = &R::F_exponent,
                .items = 566,
                .enabling = RefTime,
                .map = ItemMap::Exponent}),
        RealEdit({.name = "EM_time_offset",
                  .place = {.group = "GBFlowCal", .caption = 472, .hint = 473},
                  .field = &R::M_time_offset,
                  .scale = kTimeAsPicoseconds,
                  .format = "%5.4g",
                  .min = {-40000},
                  .max = {40000}}),
        IntEdit({.name = "EC1_Cal0mA",
                 .place = {.group = "GBCalOut1", .caption = 523, .hint = 524},
                 .field = &R::C1_Cal0mA,
                 .min = -4095,
                 .max = 4095,
                 .enabling = Output1}),
        IntEdit({.name = "EC1_Cal20mA",
                 .place = {.group = "GBCalOut1", .caption = 525, .hint = 526},
                 .field = &R::C1_Cal20mA,
                 .min = 0,
                 .max = 4095,
                 .enabling = Output1}),
        IntEdit({.name = "EC2_Cal0mA",
                 .place = {.group = "GBCalOut2", .caption = 523, .hint = 524},
                 .field = &R::C2_Cal0mA,
                 .min = -4095,
                 .max = 4095,
                 .enabling = Output2}),
        IntEdit({.name = "EC2_Cal20mA",
                 .place = {.group = "GBCalOut2", .caption = 525, .hint = 526},
                 .field = &R::C2_Cal20mA,
                 .min = 0,
                 .max = 4095,
                 .enabling = Output2}),

        // Outputs of the integer generation.
        Select({.name = "CBC1_Config",
                .place = {.group = "GBOut1", .hint = 413},
                .field = &R::C1_Config,
                .items = 412,
                .width = 4,
                .scope = kInt,
                .enabling = Output1}),
        Check({.name = "ChBC1_4mA",
               .place = {.group = "GBOut1", .caption = 414, .hint = 415},
               .field = &R::C1_Config,
               .bit = 4,
               .scope = kInt,
               .enabling = Output1}),
        Check({.name = "ChBC1_Limit20mA",
               .place = {.group = "GBOut1", .caption = 416, .hint = 417},
               .field = &R::C1_Config,
               .bit = 5,
               .scope = kInt,
               .enabling = Output1}),
        Check({.name = "ChBC1_Test",
               .place = {.group = "GBOut1", .caption = 418, .hint = 419},
               .field = &R::C1_Config,
               .bit = 6,
               .scope = kInt,
               .enabling = Output1}),
        Hundredths({.name = "EC1_Test",
                    .place = {.group = "GBOut1", .caption = 424, .hint = 425},
                    .field = &R::C1_Test,
                    .max = 22,
                    .scope = kInt,
                    .enabling = Output1Test}),
        Select({.name = "CBC2_Config",
                .place = {.group = "GBOut2", .hint = 413},
                .field = &R::C2_Config,
                .items = 412,
                .width = 4,
                .scope = kInt,
                .enabling = Output2}),
        Check({.name = "ChBC2_4mA",
               .place = {.group = "GBOut2", .caption = 414, .hint = 415},
               .field = &R::C2_Config,
               .bit = 4,
               .scope = kInt,
               .enabling = Output2}),
        Check({.name = "ChBC2_Limit20mA",
               .place = {.group = "GBOut2", .caption = 416, .hint = 417},
               .field = &R::C2_Config,
               .bit = 5,
               .scope = kInt,
               .enabling = Output2}),
        Check({.name = "ChBC2_Test",
               .place = {.group = "GBOut2", .caption = 418, .hint = 419},
               .field = &R::C2_Config,
               .bit = 6,
               .scope = kInt,
               .enabling = Output2}),
        Hundredths({.name = "EC2_Test",
                    .place = {.group = "GBOut2", .caption = 424, .hint = 425},
                    .field = &R::C2_Test,
                    .max = 22,
                    .scope = kInt,
                    .enabling = Output2Test}),
        FlowEdit({.name = "EC_FlowMin",
                  .place = {.group = "GBOutRange", .caption = 420, .hint = 421},
                  .field = &R::C_FlowMin,
                  .format = "%5.4g",
                  .min = -kFlowLimit,
                  .max = kFlowLimit,
                  .scope = kInt,
                  .enabling = EitherAssign1}),
        FlowEdit({.name = "EC_FlowMax",
                  .place = {.group = "GBOutRange", .caption = 422, .hint = 423},
                  .field = &R::C_FlowMax,
                  .format = "%5.4g",
                  .min = -kFlowLimit,
                  .max = kFlowLimit,
                  .scope = kInt,
                  .enabling = EitherAssign1}),
        Hundredths({.name = "EC_DevErr",
                    .place = {.group = "GBOutRange", .caption = 426, .hint = 427},
                    .field = &R::C_DevErr,
                    .max = 22,
                    .scope = kInt,
                    .enabling = AnyAssigned}),
        Hundredths({.name = "EC_MeasErr",
                    .place = {.group = "GBOutRange", .caption = 428, .hint = 429},
                    .field = &R::C_MeasErr,
                    .max = 22,
                    .scope = kInt,
                    .enabling = AnyAssigned}),
        RealEdit({.name = "EC_PulseVol",
                  .place = {.group = "GBOutRange", .caption = 430, .hint = 431},
                  .field = &R::C_PulseVol,
                  .scale = kUnscaled,
                  .format = "%4.3f",
                  .min = {0.005},
                  .max = {1000},
                  .unit = DisplayUnit::VolTime,
                  .scope = kInt,
                  .enabling = EitherAssign2}),
        RealEdit({.name = "EC_PulseWidth",
                  .place = {.group = "GBOutRange", .caption = 432, .hint = 433},
                  .field = &R::C_PulseWidth,
                  .scale = kTicksAsMs,
                  .format = "%4.1f",
                  .min = {1},
                  .max = {1000},
                  .scope = kInt,
                  .enabling = EitherAssign2}),
        RealEdit({.name = "EC_TempMin",
                  .place = {.group = "GBOutRange", .caption = 434, .hint = 435},
                  .field = &R::C_TempMin,
                  .scale = kQuarterDegrees,
                  .format = "%4.2f",
                  .min = {-20},
                  .max = {100},
                  .scope = kInt,
                  .enabling = EitherAssign3}),
        RealEdit({.name = "EC_TempMax",
                  .place = {.group = "GBOutRange", .caption = 436, .hint = 437},
                  .field = &R::C_TempMax,
                  .scale = kQuarterDegrees,
                  .format = "%4.2f",
                  .min = {-20},
                  .max = {100},
                  .scope = kInt,
                  .enabling = EitherAssign3}),
        RealEdit({.name = "EC_TimeMin",
                  .place = {.group = "GBOutRange", .caption = 438, .hint = 439},
                  .field = &R::C_TimeMin,
                  .scale = kTimeAsMicroseconds,
                  .format = "%5.4g",
                  .min = {0},
                  .max = {100},
                  .scope = kInt,
                  .enabling = EitherAssign4}),
        RealEdit({.name = "EC_TimeMax",
                  .place = {.group = "GBOutRange", .caption = 440, .hint = 441},
                  .field = &R::C_TimeMax,
                  .scale = kTimeAsMicroseconds,
                  .format = "%5.4g",
                  .min = {0},
                  .max = {100},
                  .scope = kInt,
                  .enabling = EitherAssign4}),
        Select({.name = "CBG_SerialConfig",
                .place = {.group = "GBSerial", .hint = 514},
                .field = &R::G_SerialConfig,
                .items = 513,
                .scope = kInt,
                .map = ItemMap::SerialUpTo5}),
        RealEdit({.name = "EG_SerialTime",
                  .place = {.group = "GBSerial", .caption = 442, .hint = 443},
                  .field = &R::G_SerialTime,
                  .scale = kTicksAsMs,
                  .format = "%4.1f",
                  .min = {1},
                  .max = {1000},
                  .scope = kInt,
                  .enabling = SerialAuto}),

        // Outputs, switch and input of the float generation.
        Select({.name = "CBC1_Config2",
                .place = {.group = "GBCurrOut", .hint = 572},
                .field = &R::C1_Config,
                .items = 511,
                .width = 4,
                .scope = kFloat}),
        Panel({.name = "PanC1_4mA2",
               .place = {.group = "GBCurrOut", .hint = 547},
               .field = &R::C1_Config,
               .bit = 4,
               .set = "4-20mA",
               .clear = "0-20mA",
               .enabling = Output1Assign1}),
        Panel({.name = "PanC1_Limit20mA2",
               .place = {.group = "GBCurrOut", .hint = 548},
               .field = &R::C1_Config,
               .bit = 5,
               .set = "<=20mA",
               .clear = "> 20mA",
               .enabling = Output1Assign1}),
        FlowEdit({.name = "EC1_FlowMin2",
                  .place = {.group = "GBCurrOut", .caption = 420, .hint = 421},
                  .field = &R::C_FlowMin,
                  .format = "%5.4g",
                  .min = -kFlowLimit,
                  .max = kFlowLimit,
                  .scope = kFloat,
                  .enabling = Output1Assign1}),
        FlowEdit({.name = "EC1_FlowMax2",
                  .place = {.group = "GBCurrOut", .caption = 422, .hint = 423},
                  .field = &R::C_FlowMax,
                  .format = "%5.4g",
                  .min = -kFlowLimit,
                  .max = kFlowLimit,
                  .scope = kFloat,
                  .enabling = Output1Assign1}),
        Hundredths({.name = "EC1_DevErr2",
                    .place = {.group = "GBCurrOut", .caption = 426, .hint = 427},
                    .field = &R::C_DevErr,
                    .max = 22,
                    .scope = kFloat,
                    .enabling = Output1Assign1}),
        Hundredths({.name = "EC1_MeasErr2",
                    .place = {.group = "GBCurrOut", .caption = 428, .hint = 429},
                    .field = &R::C_MeasErr,
                    .max = 22,
                    .scope = kFloat,
                    .enabling = Output1Assign1}),
        Hundredths({.name = "EC1_Test2",
                    .place = {.group = "GBCurrOut", .caption = 424, .hint = 425},
                    .field = &R::C1_Test,
                    .max = 22,
                    .scope = kFloat,
                    .enabling = Output1Assign2}),
        Select({.name = "CBC2_Config2",
                .place = {.group = "GBFreqOut", .hint = 571},
                .field = &R::C2_Config,
                .items = 538,
                .width = 4,
                .scope = kFloat,
                .map = ItemMap::IndexWithBit5}),
        FlowEdit({.name = "EC2_FlowMin2",
                  .place = {.group = "GBFreqOut", .caption = 420, .hint = 552},
                  .field = &R::C2_FlowMin,
                  .format = "%5.4g",
                  .min = -kFlowLimit,
                  .max = kFlowLimit,
                  .scope = kFloat,
                  .enabling = Output2Assign1}),
        FlowEdit({.name = "EC2_FlowMax2",
                  .place = {.group = "GBFreqOut", .caption = 422, .hint = 553},
                  .field = &R::C2_FlowMax,
                  .format = "%5.4g",
                  .min = -kFlowLimit,
                  .max = kFlowLimit,
                  .scope = kFloat,
                  .enabling = Output2Assign1}),
        Hundredths({.name = "EC2_DevErr2",
                    .place = {.group = "GBFreqOut", .caption = 543, .hint = 544},
                    .field = &R::C2_DevErr,
                    .max = 20,
                    .scope = kFloat,
                    .enabling = Output2Assign1}),
        Hundredths({.name = "EC2_MeasErr2",
                    .place = {.group = "GBFreqOut", .caption = 545, .hint = 546},
                    .field = &R::C2_MeasErr,
                    .max = 20,
                    .scope = kFloat,
                    .enabling = Output2Assign1}),
        Hundredths({.name = "EC2_Test2",
                    .place = {.group = "GBFreqOut", .caption = 541, .hint = 542},
                    .field = &R::C2_Test,
                    .max = 20,
                    .scope = kFloat,
                    .enabling = Output2Assign2}),
        Select({.name = "CBSw_Config",
                .place = {.group = "GBSwOut", .caption = 550, .hint = 554},
                .field = &R::Sw_Config,
                .items = 555,
                .width = 3,
                .scope = kFloat}),
        Select({.name = "CBSwType",
                .place = {.group = "GBSwOut", .caption = 569, .hint = 570},
                .field = &R::Sw_Config,
                .items = 599,
                .bit = 3,
                .width = 2,
                .scope = kFloat}),
        Panel({.name = "PanSw_Invert",
               .place = {.group = "GBSwOut", .caption = 562, .hint = 563},
               .field = &R::Sw_Config,
               .bit = 5,
               .set = "H / L",
               .clear = "L / H",
               .enabling = SwitchAbove1}),
        Panel({.name = "PanSw_MeasErr",
               .place = {.group = "GBSwOut", .caption = 564, .hint = 565},
               .field = &R::Sw_Config,
               .bit = 6,
               .set = "H",
               .clear = "L",
               .enabling = SwitchAbove1}),
        Panel({.name = "PanSw_DevErr",
               .place = {.group = "GBSwOut", .caption = 567, .hint = 568},
               .field = &R::Sw_Config,
               .bit = 7,
               .set = "H",
               .clear = "L",
               .enabling = SwitchAbove1}),
        FlowEdit({.name = "ESw_FlowUp",
                  .place = {.group = "GBSwOut", .caption = 556, .hint = 557},
                  .field = &R::Sw_FlowUp,
                  .format = "%5.4g",
                  .min = -kFlowLimit,
                  .max = kFlowLimit,
                  .scope = kFloat,
                  .enabling = SwitchFlow}),
        FlowEdit({.name = "ESw_FlowDn",
                  .place = {.group = "GBSwOut", .caption = 558, .hint = 559},
                  .field = &R::Sw_FlowDn,
                  .format = "%5.4g",
                  .min = -kFlowLimit,
                  .max = kFlowLimit,
                  .scope = kFloat,
                  .enabling = SwitchFlow}),
        RealEdit({.name = "ESw_Vol",
                  .place = {.group = "GBSwOut", .caption = 560, .hint = 561},
                  .field = &R::Sw_Vol,
                  .scale = kUnscaled,
                  .format = "%5.4g",
                  .min = {0},
                  .max = {.value = 1e12, .unit = DisplayUnit::Volume},
                  .unit = DisplayUnit::Volume,
                  .scope = kFloat,
                  .enabling = SwitchVolume}),
        Select({.name = "CBIn_Config",
                .place = {.group = "GBInput", .caption = 550, .hint = 551},
                .field = &R::In_Config,
                .items = 578,
                .scope = kFloat}),
        Select({.name = "CBG_SerialConfig2",
                .place = {.group = "GBSerial2", .hint = 573},
                .field = &R::G_SerialConfig,
                .items = 640,
                .scope = kFloat,
                .map = ItemMap::SerialAuto11}),
        RealEdit({.name = "EG_SerialTime2",
                  .place = {.group = "GBSerial2", .caption = 442, .hint = 443},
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

std::span<const ParameterControl> ParameterControls() {
    static const std::vector<ParameterControl> controls = InRows(Rows());
    return controls;
}

std::span<const ParameterGroupBox> ParameterGroupBoxes() {
    return kGroupBoxes;
}

} // namespace flow

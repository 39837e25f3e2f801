#include "parameters/parameter_controls.h"

#include "core/bits.h"
#include "core/format.h"
#include "parameters/input_checks.h"
#include "parameters/standard_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace flow {

namespace {

using R = ParameterRecord;

constexpr int kTextOff = 447;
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
// Volumes per volume interval: ml x 62 500 000 / C_VolTime.
constexpr double kVolTimeDivisor = 62500000;

constexpr double kFlowLimit = 1e9;

ParameterControl Make(std::string_view name, ControlKind kind, FieldRef field, Place place,
                      TypeScope scope, Enabling enabling) {
    ParameterControl c{name, kind, field, place};
    c.scope = scope;
    c.enabling = enabling;
    return c;
}

ParameterControl IntEdit(std::string_view name, Place place, FieldRef field, std::int32_t min,
                         std::int32_t max, Enabling enabling = Enabling::Always) {
    ParameterControl c =
        Make(name, ControlKind::IntegerEdit, field, place, TypeScope::All, enabling);
    c.min = {static_cast<double>(min)};
    c.max = {static_cast<double>(max)};
    return c;
}

// A real edit whose entry scale is the inverse of its display factor.
ParameterControl RealEdit(std::string_view name, Place place, FieldRef field, double displayFactor,
                          double entryScale, const char* format, Limit min, Limit max,
                          DisplayUnit unit = DisplayUnit::One, TypeScope scope = TypeScope::All,
                          Enabling enabling = Enabling::Always) {
    ParameterControl c = Make(name, ControlKind::RealEdit, field, place, scope, enabling);
    c.displayFactor = displayFactor;
    c.entryScale = entryScale;
    c.format = format;
    c.min = min;
    c.max = max;
    c.unit = unit;
    return c;
}

ParameterControl FlowEdit(std::string_view name, Place place, FieldRef field, const char* format,
                          double minFlow, double maxFlow, TypeScope scope, Enabling enabling) {
    return RealEdit(name, place, field, 1, 1, format, {minFlow, DisplayUnit::Flow},
                    {maxFlow, DisplayUnit::Flow}, DisplayUnit::Flow, scope, enabling);
}

// Currents in mA and frequencies in kHz, stored in hundredths.
ParameterControl Hundredths(std::string_view name, Place place, FieldRef field, double max,
                            TypeScope scope, Enabling enabling) {
    return RealEdit(name, place, field, 0.01, 100, "%2.2f", {0}, {max}, DisplayUnit::One, scope,
                    enabling);
}

ParameterControl Select(std::string_view name, Place place, FieldRef field, int itemsText, int bit,
                        int width, TypeScope scope = TypeScope::All,
                        Enabling enabling = Enabling::Always, ItemMap map = ItemMap::Bits) {
    ParameterControl c = Make(name, ControlKind::Selection, field, place, scope, enabling);
    c.itemsText = itemsText;
    c.bit = bit;
    c.width = width;
    c.map = map;
    return c;
}

// A check box sets `bit` when checked and clears `width` bits from `bit` when unchecked.
ParameterControl Check(std::string_view name, Place place, FieldRef field, int bit, TypeScope scope,
                       Enabling enabling, int width = 1) {
    ParameterControl c = Make(name, ControlKind::CheckBox, field, place, scope, enabling);
    c.bit = bit;
    c.width = width;
    return c;
}

ParameterControl CheckList(std::string_view name, Place place, FieldRef field, int itemsText) {
    ParameterControl c =
        Make(name, ControlKind::CheckList, field, place, TypeScope::All, Enabling::Always);
    c.itemsText = itemsText;
    return c;
}

ParameterControl Panel(std::string_view name, Place place, FieldRef field, int bit,
                       std::string_view set, std::string_view clear, Enabling enabling) {
    ParameterControl c =
        Make(name, ControlKind::Panel, field, place, TypeScope::FloatTypes, enabling);
    c.bit = bit;
    c.setCaption = set;
    c.clearCaption = clear;
    return c;
}

// The group boxes; a group's controls stand in its grid by their places.
constexpr std::array<ParameterGroupBox, 22> kGroupBoxes{{
    {"GBOut1", "TSOut1", 484, 0, 0},        {"GBOut2", "TSOut1", 485, 1, 0},
    {"GBOutRange", "TSOut1", 128, 0, 1, 2}, {"GBSerial", "TSOut1", 512, 0, 2},
    {"GBCurrOut", "TSOut2", 539, 0, 0, 2},  {"GBFreqOut", "TSOut2", 540, 0, 1},
    {"GBInput", "TSOut2", 579, 1, 1},       {"GBSwOut", "TSOut2", 549, 0, 2, 2},
    {"GBSerial2", "TSOut2", 512, 0, 3, 2},  {"GBTemp", "TTFlow", 486, 0, 0},
    {"GBFlow", "TTFlow", 104, 0, 1},        {"GBMeas", "TTSpecial", 407, 0, 0, 2},
    {"GBM0", "TTSpecial", 349, 0, 1, 2},    {"GBM1", "TTSpecial", 406, 0, 2},
    {"GBTempMeas", "TTSpecial", 498, 1, 2}, {"GBGeneral", "TTSpecial", 502, 0, 3},
    {"GBSpecVol", "TTSpecial", 503, 1, 3},  {"GBLin", "TSCal", 531, 0, 0, 4},
    {"GBFlowCal", "TSCal", 577, 0, 1},      {"GBCalOut1", "TSCal", 484, 1, 1},
    {"GBCalOut2", "TSCal", 485, 2, 1},      {"GBOutCal", "TSCal", 576, 3, 1},
}};

std::vector<ParameterControl> BuildControls() {
    using enum Enabling;
    constexpr auto kAll = TypeScope::All;
    constexpr auto kInt = TypeScope::IntegerTypes;
    constexpr auto kFloat = TypeScope::FloatTypes;
    constexpr auto kOne = DisplayUnit::One;

    std::vector<ParameterControl> c;
    // Temperature and flow.
    c.push_back(Select("CBF_FlowAvg", {"GBFlow", 0, 0, 156, 157}, &R::F_FlowAvg, 155, 4, 4));
    c.push_back(
        Check("ChBF_FlowAvg", {"GBFlow", 0, 1, 158, 159}, &R::F_FlowAvg, 0, kAll, Always, 4));
    c.push_back(Select("CBT_Config", {"GBTemp", 0, 0, 498, 499}, &R::T_Config, 496, 0, 8));
    c.push_back(RealEdit("ET_Coeff", {"GBTemp", 1, 0, 448, 449}, &R::T_Coeff, 1e6, 1e-6, "%5.4g",
                         {-1e7}, {1e7}));
    c.push_back(
        RealEdit("ET_Ref", {"GBTemp", 2, 0, 450, 451}, &R::T_Ref, 0.25, 4, "%3.2f", {-40}, {80}));
    c.push_back(RealEdit("ET_Coeff2", {"GBTemp", 3, 0, 452, 453}, &R::T_Coeff2, 1e6, 1e-6, "%5.4g",
                         {-1e7}, {1e7}, kOne, kAll, FloatTypes));
    c.push_back(RealEdit("ET_Ref2", {"GBTemp", 4, 0, 454, 455}, &R::T_Ref2, 0.25, 4, "%3.2f", {-40},
                         {80}, kOne, kAll, FloatTypes));
    ParameterControl flowTest = FlowEdit("EF_flowtest", {"GBFlow", 1, 0, 444, 445}, &R::F_flowtest,
                                         "%1.5g", -kFlowLimit, kFlowLimit, kAll, Always);
    flowTest.offText = true;
    c.push_back(flowTest);
    c.push_back(Make("BTF_flowtest", ControlKind::Button, &R::F_flowtest,
                     {"GBFlow", 1, 1, kTextOff, 446}, kAll, Always));
    c.push_back(RealEdit("EF_Factor", {"GBFlow", 2, 0, 460, 461}, &R::F_Factor, 1, 1, "%1.5f",
                         {-1e20}, {1e20}));
    c.push_back(FlowEdit("EF_Zero", {"GBFlow", 3, 0, 532, 533}, &R::F_Zero, "%5.4g", -1e6, 1e6,
                         kAll, Always));
    c.push_back(RealEdit("EF_error_time", {"GBFlow", 4, 0, 462, 463}, &R::F_error_time,
                         kTicksToSeconds, kTicksPerSecond, "%5.4g", {0}, {32000}));
    c.push_back(FlowEdit("EF_CreepFlow", {"GBFlow", 5, 0, 621, 622}, &R::F_ZeroMute, "%5.4g", 0,
                         1e6, kAll, FloatTypes));
    c.push_back(FlowEdit("EF_ZeroCalMax", {"GBFlow", 6, 0, 590, 591}, &R::F_ZeroCalMax, "%5.4g", 0,
                         1e6, kAll, FloatTypes));
    c.push_back(RealEdit("EF_ZeroCalAvgTime", {"GBFlow", 7, 0, 464, 465}, &R::F_ZeroCalAvgTime,
                         kTicksToSeconds, kTicksPerSecond, "%5.4f", {0.01}, {1000}, kOne, kAll,
                         FloatTypes));

    // Special measuring parameters.
    c.push_back(CheckList("CLBM_Channel", {"GBMeas", 0, 0, 500, 491}, &R::M_Channel, 509));
    c.push_back(Select("CBM_BurstFrq", {"GBMeas", 1, 0, 492, 493}, &R::M_BurstFrq, 506, 0, 8));
    c.push_back(Select("CBM_TDCTimeOut", {"GBMeas", 2, 0, 494, 495}, &R::M_TDCTimeOut, 515, 0, 8));
    c.push_back(IntEdit("EM_hits", {"GBMeas", 3, 0, 394, 395}, &R::M_hits, 1, 3));
    c.push_back(IntEdit("EM_Burst", {"GBMeas", 4, 0, 396, 397}, &R::M_Burst, 0, 100));
    c.push_back(IntEdit("EM_DynCtHit", {"GBMeas", 5, 0, 398, 399}, &R::M_DynCtHit, 0, 100));
    c.push_back(RealEdit("EM_TimeStartDelay", {"GBMeas", 6, 0, 400, 401}, &R::M_TimeStartDelay,
                         kTicksToMs, kTicksPerMs, "%2.3f", {0}, {4}));
    c.push_back(RealEdit("EM_DelVal1", {"GBMeas", 7, 0, 402, 403}, &R::M_DelVal1,
                         kDelayToMicroseconds, kDelayScale, "%2.3f", {0}, {250}));
    c.push_back(RealEdit("EM_DynOff", {"GBMeas", 8, 0, 404, 405}, &R::M_DynOff,
                         kDelayToMicroseconds, kDelayScale, "%2.3f", {-120}, {120}));
    c.push_back(CheckList("CLBG_Config0", {"GBMeas", 9, 0, 488, 490}, &R::G_Config0, 489));
    c.push_back(CheckList("CLBG_Config1", {"GBMeas", 10, 0, 0, 501}, &R::G_Config1, 497));
    c.push_back(IntEdit("EM0_ct", {"GBM0", 0, 0, 350, 351}, &R::M0_ct, 0, 10000));
    c.push_back(
        IntEdit("EM0_cycct", {"GBM0", 1, 0, 352, 353}, &R::M0_cycct, 0, 1000, IntegerTypes));
    c.push_back(IntEdit("EM0_trig", {"GBM0", 2, 0, 354, 355}, &R::M0_trig, 0, 4095));
    c.push_back(IntEdit("EM0_limit_ct_ok", {"GBM0", 3, 0, 360, 361}, &R::M0_limit_ct_ok, 0, 10000));
    c.push_back(IntEdit("EM0_gain_step", {"GBM0", 4, 0, 362, 363}, &R::M0_gain_step, 0, 4095));
    c.push_back(IntEdit("EM0_min_gain", {"GBM0", 5, 0, 364, 365}, &R::M0_min_gain, 0, 4095));
    c.push_back(IntEdit("EM0_max_gain", {"GBM0", 6, 0, 366, 367}, &R::M0_max_gain, 0, 4095));
    c.push_back(
        IntEdit("EM0_err_ct_limit", {"GBM0", 7, 0, 370, 371}, &R::M0_err_ct_limit, 0, 1000));
    c.push_back(IntEdit("EM0_chain_min", {"GBM0", 8, 0, 372, 373}, &R::M0_chain_min, 0, 4095));
    c.push_back(
        IntEdit("EM0_gain_chain_diff", {"GBM0", 9, 0, 374, 375}, &R::M0_chain_diff, 0, 4095));
    c.push_back(IntEdit("EM0_gain_add", {"GBM0", 10, 0, 378, 379}, &R::M0_gain_add, -4095, 4095));
    c.push_back(RealEdit("EM0_expec_time", {"GBM0", 11, 0, 356, 357}, &R::M0_expec_time,
                         kToMicroseconds, 1 / kToMicroseconds, "%4.3f", {0}, {3000}));
    c.push_back(RealEdit("EM0_tol_time", {"GBM0", 12, 0, 358, 359}, &R::M0_tol_time,
                         kToMicroseconds, 1 / kToMicroseconds, "%4.3f", {0.002}, {3000}));
    c.push_back(RealEdit("EM0_diff_limit", {"GBM0", 13, 0, 368, 369}, &R::M0_diff_limit,
                         kToPicoseconds, 1 / kToPicoseconds, "%4.2f", {0}, {60000}));
    c.push_back(RealEdit("EM0_PerTol", {"GBM0", 14, 0, 376, 377}, &R::M0_PerTol, kToPicoseconds,
                         1 / kToPicoseconds, "%5.1f", {0}, {16000}));
    c.push_back(IntEdit("EM1_ct", {"GBM1", 0, 0, 380, 381}, &R::M1_ct, 0, 10000));
    c.push_back(
        IntEdit("EM1_cycct", {"GBM1", 1, 0, 382, 383}, &R::M1_cycct, 0, 1000, IntegerTypes));
    c.push_back(IntEdit("EM1_limit_ct_ok", {"GBM1", 2, 0, 388, 389}, &R::M1_limit_ct_ok, 1, 10000));
    c.push_back(IntEdit("EM1_TestCt", {"GBM1", 3, 0, 390, 391}, &R::M1_TestCt, 1, 255));
    c.push_back(RealEdit("EM1_tol_time_min", {"GBM1", 4, 0, 384, 385}, &R::M1_tol_time_min,
                         kToMicroseconds, 1 / kToMicroseconds, "%4.3f", {0.002}, {3000}));
    c.push_back(RealEdit("EM1_tol_time_max", {"GBM1", 5, 0, 386, 387}, &R::M1_tol_time_max,
                         kToMicroseconds, 1 / kToMicroseconds, "%4.3f", {0.002}, {3000}));
    c.push_back(RealEdit("EM1_error_time", {"GBM1", 6, 0, 392, 393}, &R::M1_error_time,
                         kTicksToSeconds, kTicksPerSecond, "%3.3f", {0}, {1000000}));
    c.push_back(RealEdit("ET_Time", {"GBTempMeas", 0, 0, 408, 409}, &R::T_Time, kTicksToSeconds,
                         kTicksPerSecond, "%4.1f", {1}, {100}));
    c.push_back(IntEdit("ET_err_limit", {"GBTempMeas", 1, 0, 410, 411}, &R::T_err_limit, 0, 100,
                        IntegerTypes));
    c.push_back(Select("CBT_avg", {"GBTempMeas", 2, 0, 482, 0}, &R::T_avg, 483, 0, 8));
    c.push_back(RealEdit("ET_Min", {"GBTempMeas", 3, 0, 456, 457}, &R::T_Min, 0.25, 4, "%3.2f",
                         {-40}, {80}, kOne, kAll, FloatTypes));
    c.push_back(RealEdit("ET_Max", {"GBTempMeas", 4, 0, 458, 459}, &R::T_Max, 0.25, 4, "%3.2f",
                         {-40}, {80}, kOne, kAll, FloatTypes));
    c.push_back(RealEdit("EG_VolTime", {"GBSpecVol", 0, 0, 474, 475}, &R::C_VolTime, kTicksToMs,
                         kTicksPerMs, "%3.2f", {0.8}, {80}, kOne, kInt, IntegerTypes));
    c.push_back(RealEdit("EC_PulseVolMax", {"GBSpecVol", 1, 0, 476, 477}, &R::C_PulseVolMax, 1, 1,
                         "%4.3f", {0.005}, {2e9, DisplayUnit::VolTime}, DisplayUnit::VolTime, kInt,
                         IntegerTypes));
    c.push_back(RealEdit("EG_InitTime", {"GBGeneral", 0, 0, 478, 479}, &R::G_InitTime,
                         kTicksToSeconds, kTicksPerSecond, "%5.4g", {0}, {1000}, kOne, kAll,
                         FloatTypes));
    c.push_back(RealEdit("EG_ExtInTime", {"GBGeneral", 1, 0, 480, 481}, &R::G_ExtInTime, kTicksToMs,
                         kTicksPerMs, "%5.4g", {1}, {10000}, kOne, kAll, FloatTypes));

    // Calibration.
    c.push_back(RealEdit("EF_geo_factor", {"GBFlowCal", 0, 0, 466, 467}, &R::F_geo_factor, 1, 1,
                         "%3.4g", {-1e20}, {1e20}));
    c.push_back(RealEdit("EF_RefTime", {"GBFlowCal", 1, 0, 468, 469}, &R::F_RefTime,
                         kToMicroseconds, 1 / kToMicroseconds, "%3.4f", {1}, {10000}, kOne, kAll,
                         RefTime));
    c.push_back(Select("CBF_exponent", {"GBFlowCal", 2, 0, 470, 471}, &R::F_exponent, 566, 0, 8,
                       kAll, RefTime, ItemMap::Exponent));
    c.push_back(RealEdit("EM_time_offset", {"GBFlowCal", 3, 0, 472, 473}, &R::M_time_offset,
                         kToPicoseconds, 1 / kToPicoseconds, "%5.4g", {-40000}, {40000}));
    c.push_back(
        IntEdit("EC1_Cal0mA", {"GBCalOut1", 0, 0, 523, 524}, &R::C1_Cal0mA, -4095, 4095, Output1));
    c.push_back(
        IntEdit("EC1_Cal20mA", {"GBCalOut1", 1, 0, 525, 526}, &R::C1_Cal20mA, 0, 4095, Output1));
    c.push_back(
        IntEdit("EC2_Cal0mA", {"GBCalOut2", 0, 0, 523, 524}, &R::C2_Cal0mA, -4095, 4095, Output2));
    c.push_back(
        IntEdit("EC2_Cal20mA", {"GBCalOut2", 1, 0, 525, 526}, &R::C2_Cal20mA, 0, 4095, Output2));

    // Outputs of the integer generation.
    c.push_back(
        Select("CBC1_Config", {"GBOut1", 0, 0, 0, 413}, &R::C1_Config, 412, 0, 4, kInt, Output1));
    c.push_back(Check("ChBC1_4mA", {"GBOut1", 1, 0, 414, 415}, &R::C1_Config, 4, kInt, Output1));
    c.push_back(
        Check("ChBC1_Limit20mA", {"GBOut1", 2, 0, 416, 417}, &R::C1_Config, 5, kInt, Output1));
    c.push_back(Check("ChBC1_Test", {"GBOut1", 3, 0, 418, 419}, &R::C1_Config, 6, kInt, Output1));
    c.push_back(
        Hundredths("EC1_Test", {"GBOut1", 4, 0, 424, 425}, &R::C1_Test, 22, kInt, Output1Test));
    c.push_back(
        Select("CBC2_Config", {"GBOut2", 0, 0, 0, 413}, &R::C2_Config, 412, 0, 4, kInt, Output2));
    c.push_back(Check("ChBC2_4mA", {"GBOut2", 1, 0, 414, 415}, &R::C2_Config, 4, kInt, Output2));
    c.push_back(
        Check("ChBC2_Limit20mA", {"GBOut2", 2, 0, 416, 417}, &R::C2_Config, 5, kInt, Output2));
    c.push_back(Check("ChBC2_Test", {"GBOut2", 3, 0, 418, 419}, &R::C2_Config, 6, kInt, Output2));
    c.push_back(
        Hundredths("EC2_Test", {"GBOut2", 4, 0, 424, 425}, &R::C2_Test, 22, kInt, Output2Test));
    c.push_back(FlowEdit("EC_FlowMin", {"GBOutRange", 0, 0, 420, 421}, &R::C_FlowMin, "%5.4g",
                         -kFlowLimit, kFlowLimit, kInt, EitherAssign1));
    c.push_back(FlowEdit("EC_FlowMax", {"GBOutRange", 1, 0, 422, 423}, &R::C_FlowMax, "%5.4g",
                         -kFlowLimit, kFlowLimit, kInt, EitherAssign1));
    c.push_back(Hundredths("EC_DevErr", {"GBOutRange", 2, 0, 426, 427}, &R::C_DevErr, 22, kInt,
                           AnyAssigned));
    c.push_back(Hundredths("EC_MeasErr", {"GBOutRange", 3, 0, 428, 429}, &R::C_MeasErr, 22, kInt,
                           AnyAssigned));
    c.push_back(RealEdit("EC_PulseVol", {"GBOutRange", 4, 0, 430, 431}, &R::C_PulseVol, 1, 1,
                         "%4.3f", {0.005}, {1000}, DisplayUnit::VolTime, kInt, EitherAssign2));
    c.push_back(RealEdit("EC_PulseWidth", {"GBOutRange", 5, 0, 432, 433}, &R::C_PulseWidth,
                         kTicksToMs, kTicksPerMs, "%4.1f", {1}, {1000}, kOne, kInt, EitherAssign2));
    c.push_back(RealEdit("EC_TempMin", {"GBOutRange", 6, 0, 434, 435}, &R::C_TempMin, 0.25, 4,
                         "%4.2f", {-20}, {100}, kOne, kInt, EitherAssign3));
    c.push_back(RealEdit("EC_TempMax", {"GBOutRange", 7, 0, 436, 437}, &R::C_TempMax, 0.25, 4,
                         "%4.2f", {-20}, {100}, kOne, kInt, EitherAssign3));
    c.push_back(RealEdit("EC_TimeMin", {"GBOutRange", 8, 0, 438, 439}, &R::C_TimeMin,
                         kToMicroseconds, 1 / kToMicroseconds, "%5.4g", {0}, {100}, kOne, kInt,
                         EitherAssign4));
    c.push_back(RealEdit("EC_TimeMax", {"GBOutRange", 9, 0, 440, 441}, &R::C_TimeMax,
                         kToMicroseconds, 1 / kToMicroseconds, "%5.4g", {0}, {100}, kOne, kInt,
                         EitherAssign4));
    c.push_back(Select("CBG_SerialConfig", {"GBSerial", 0, 0, 0, 514}, &R::G_SerialConfig, 513, 0,
                       8, kInt, Always, ItemMap::SerialUpTo5));
    c.push_back(RealEdit("EG_SerialTime", {"GBSerial", 1, 0, 442, 443}, &R::G_SerialTime,
                         kTicksToMs, kTicksPerMs, "%4.1f", {1}, {1000}, kOne, kInt, SerialAuto));

    // Outputs, switch and input of the float generation.
    c.push_back(
        Select("CBC1_Config2", {"GBCurrOut", 0, 0, 0, 572}, &R::C1_Config, 511, 0, 4, kFloat));
    c.push_back(Panel("PanC1_4mA2", {"GBCurrOut", 1, 0, 0, 547}, &R::C1_Config, 4, "4-20mA",
                      "0-20mA", Output1Assign1));
    c.push_back(Panel("PanC1_Limit20mA2", {"GBCurrOut", 2, 0, 0, 548}, &R::C1_Config, 5, "<=20mA",
                      "> 20mA", Output1Assign1));
    c.push_back(FlowEdit("EC1_FlowMin2", {"GBCurrOut", 3, 0, 420, 421}, &R::C_FlowMin, "%5.4g",
                         -kFlowLimit, kFlowLimit, kFloat, Output1Assign1));
    c.push_back(FlowEdit("EC1_FlowMax2", {"GBCurrOut", 4, 0, 422, 423}, &R::C_FlowMax, "%5.4g",
                         -kFlowLimit, kFlowLimit, kFloat, Output1Assign1));
    c.push_back(Hundredths("EC1_DevErr2", {"GBCurrOut", 5, 0, 426, 427}, &R::C_DevErr, 22, kFloat,
                           Output1Assign1));
    c.push_back(Hundredths("EC1_MeasErr2", {"GBCurrOut", 6, 0, 428, 429}, &R::C_MeasErr, 22, kFloat,
                           Output1Assign1));
    c.push_back(Hundredths("EC1_Test2", {"GBCurrOut", 7, 0, 424, 425}, &R::C1_Test, 22, kFloat,
                           Output1Assign2));
    c.push_back(Select("CBC2_Config2", {"GBFreqOut", 0, 0, 0, 571}, &R::C2_Config, 538, 0, 4,
                       kFloat, Always, ItemMap::IndexWithBit5));
    c.push_back(FlowEdit("EC2_FlowMin2", {"GBFreqOut", 1, 0, 420, 552}, &R::C2_FlowMin, "%5.4g",
                         -kFlowLimit, kFlowLimit, kFloat, Output2Assign1));
    c.push_back(FlowEdit("EC2_FlowMax2", {"GBFreqOut", 2, 0, 422, 553}, &R::C2_FlowMax, "%5.4g",
                         -kFlowLimit, kFlowLimit, kFloat, Output2Assign1));
    c.push_back(Hundredths("EC2_DevErr2", {"GBFreqOut", 3, 0, 543, 544}, &R::C2_DevErr, 20, kFloat,
                           Output2Assign1));
    c.push_back(Hundredths("EC2_MeasErr2", {"GBFreqOut", 4, 0, 545, 546}, &R::C2_MeasErr, 20,
                           kFloat, Output2Assign1));
    c.push_back(Hundredths("EC2_Test2", {"GBFreqOut", 5, 0, 541, 542}, &R::C2_Test, 20, kFloat,
                           Output2Assign2));
    c.push_back(
        Select("CBSw_Config", {"GBSwOut", 0, 0, 550, 554}, &R::Sw_Config, 555, 0, 3, kFloat));
    c.push_back(Select("CBSwType", {"GBSwOut", 1, 0, 569, 570}, &R::Sw_Config, 599, 3, 2, kFloat));
    c.push_back(Panel("PanSw_Invert", {"GBSwOut", 2, 0, 562, 563}, &R::Sw_Config, 5, "H / L",
                      "L / H", SwitchAbove1));
    c.push_back(Panel("PanSw_MeasErr", {"GBSwOut", 3, 0, 564, 565}, &R::Sw_Config, 6, "H", "L",
                      SwitchAbove1));
    c.push_back(Panel("PanSw_DevErr", {"GBSwOut", 4, 0, 567, 568}, &R::Sw_Config, 7, "H", "L",
                      SwitchAbove1));
    c.push_back(FlowEdit("ESw_FlowUp", {"GBSwOut", 5, 0, 556, 557}, &R::Sw_FlowUp, "%5.4g",
                         -kFlowLimit, kFlowLimit, kFloat, SwitchFlow));
    c.push_back(FlowEdit("ESw_FlowDn", {"GBSwOut", 6, 0, 558, 559}, &R::Sw_FlowDn, "%5.4g",
                         -kFlowLimit, kFlowLimit, kFloat, SwitchFlow));
    c.push_back(RealEdit("ESw_Vol", {"GBSwOut", 7, 0, 560, 561}, &R::Sw_Vol, 1, 1, "%5.4g", {0},
                         {1e12, DisplayUnit::Volume}, DisplayUnit::Volume, kFloat, SwitchVolume));
    c.push_back(
        Select("CBIn_Config", {"GBInput", 0, 0, 550, 551}, &R::In_Config, 578, 0, 8, kFloat));
    c.push_back(Select("CBG_SerialConfig2", {"GBSerial2", 0, 0, 0, 573}, &R::G_SerialConfig, 640, 0,
                       8, kFloat, Always, ItemMap::SerialAuto11));
    c.push_back(RealEdit("EG_SerialTime2", {"GBSerial2", 1, 0, 442, 443}, &R::G_SerialTime,
                         kTicksToMs, kTicksPerMs, "%4.1f", {1}, {1000}, kOne, kFloat, SerialAuto));
    return c;
}

double UnitFactor(DisplayUnit unit, const ParameterRecord& record, const DisplayContext& ctx) {
    switch (unit) {
    case DisplayUnit::One:
        return 1;
    case DisplayUnit::Flow:
        return ctx.flowFactor;
    case DisplayUnit::Volume:
        return ctx.volumeFactor;
    case DisplayUnit::VolTime:
        return record.C_VolTime / kVolTimeDivisor;
    }
    return 1;
}

std::uint32_t FieldBits(const ParameterRecord& record, FieldRef field) {
    return std::visit(
        [&](auto member) -> std::uint32_t {
            using T = std::remove_cvref_t<decltype(record.*member)>;
            if constexpr (std::is_same_v<T, Dual32>) {
                return (record.*member).bits;
            } else if constexpr (std::is_same_v<T, float>) {
                return std::bit_cast<std::uint32_t>(record.*member);
            } else {
                return static_cast<std::uint32_t>(record.*member);
            }
        },
        field);
}

// Writes the low bits of an integer field; only byte and word fields carry bits.
void SetFieldBits(ParameterRecord& record, FieldRef field, std::uint32_t bits) {
    std::visit(
        [&](auto member) {
            using T = std::remove_cvref_t<decltype(record.*member)>;
            if constexpr (std::is_integral_v<T>) {
                record.*member = static_cast<T>(bits);
            }
        },
        field);
}

std::uint32_t Mask(int width) {
    return width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u);
}

int ItemCount(const ParameterControl& control, const Texts& texts) {
    return static_cast<int>(SplitItems(texts.LangText(control.itemsText)).size());
}

int Limited(std::uint32_t value, int items) {
    const int last = std::max(items - 1, 0);
    return value > static_cast<std::uint32_t>(last) ? last : static_cast<int>(value);
}

int ConfigAssignment(std::uint8_t config, bool exists) {
    return exists ? (config & 0x0F) : -1;
}

bool EitherAssigned(const ParameterRecord& r, const BlockType& t, int k) {
    return ConfigAssignment(r.C1_Config, t.Output1()) == k ||
           ConfigAssignment(r.C2_Config, t.Output2()) == k;
}

std::string WithUnitText(const ParameterControl& control, int textId, const Texts& texts,
                         const FlowUnit& unit) {
    if (textId == 0) {
        return {};
    }
    std::string text = texts.LangText(textId);
    if (control.unit == DisplayUnit::Flow) {
        text += unit.flowText;
    } else if (control.unit == DisplayUnit::Volume) {
        text += unit.volumeText;
    }
    return text;
}

bool IsTestOff(const ParameterRecord& record, FieldRef field, bool floatType) {
    if (!floatType) {
        return FieldBits(record, field) == kFlowTestOffInteger;
    }
    // NaN is not below the threshold either.
    return !(StoredValue(record, field, true) < 1e12);
}

// The value in its display unit; nothing when the field shows a text instead.
std::optional<double> ShownValue(const ParameterControl& control, const ParameterRecord& record,
                                 const DisplayContext& ctx) {
    const bool fl = ctx.type.FloatValues();
    if ((control.offText && IsTestOff(record, control.field, fl)) ||
        (control.unit == DisplayUnit::VolTime && record.C_VolTime == 0)) {
        return std::nullopt;
    }
    return StoredValue(record, control.field, fl) * control.displayFactor *
           UnitFactor(control.unit, record, ctx);
}

std::string FormatReal(const ParameterControl& control, const ParameterRecord& record,
                       const DisplayContext& ctx, const Texts& texts) {
    if (const auto value = ShownValue(control, record, ctx)) {
        return Format(control.format, *value);
    }
    return control.offText ? texts.LangText(kTextOff) : "0";
}

bool ApplyRealText(const ParameterControl& control, ParameterRecord& record, std::string_view text,
                   const DisplayContext& ctx) {
    if (!ParseEntryReal(text)) {
        return false;
    }
    const double unit = UnitFactor(control.unit, record, ctx);
    const double scale = control.entryScale / unit;
    const double min = control.min.value * UnitFactor(control.min.unit, record, ctx);
    const double max = control.max.value * UnitFactor(control.max.unit, record, ctx);
    const bool fl = ctx.type.FloatValues();
    const double old = StoredValue(record, control.field, fl);
    const double stored = TestLimitsReal(text, min, max, 0, scale, old);
    // Without a volume interval a volume per interval has no stored form.
    if (!std::isfinite(stored)) {
        return false;
    }
    StoreValue(record, control.field, stored, fl);
    return true;
}

std::optional<bool> ParseSwitch(const ParameterControl& control, std::string_view text) {
    if (text == "1" || (control.kind == ControlKind::Panel && text == control.setCaption)) {
        return true;
    }
    if (text == "0" || (control.kind == ControlKind::Panel && text == control.clearCaption)) {
        return false;
    }
    return std::nullopt;
}

} // namespace

std::span<const ParameterControl> ParameterControls() {
    static const std::vector<ParameterControl> controls = BuildControls();
    return controls;
}

std::span<const ParameterGroupBox> ParameterGroupBoxes() {
    return kGroupBoxes;
}

const ParameterGroupBox* FindParameterGroupBox(std::string_view name) {
    const auto found = std::find_if(kGroupBoxes.begin(), kGroupBoxes.end(),
                                    [name](const ParameterGroupBox& g) { return g.name == name; });
    return found == kGroupBoxes.end() ? nullptr : &*found;
}

std::string ControlCaption(const ParameterControl& control, const Texts& texts,
                           const FlowUnit& unit) {
    return WithUnitText(control, control.place.caption, texts, unit);
}

std::string ControlHint(const ParameterControl& control, const Texts& texts, const FlowUnit& unit) {
    return WithUnitText(control, control.place.hint, texts, unit);
}

const ParameterControl* FindParameterControl(std::string_view name) {
    for (const ParameterControl& control : ParameterControls()) {
        if (control.name == name) {
            return &control;
        }
    }
    return nullptr;
}

std::vector<std::string> SplitItems(std::string_view text) {
    std::vector<std::string> items;
    std::size_t i = 0;
    while (i < text.size()) {
        std::string item;
        if (text[i] == '"') {
            ++i;
            while (i < text.size()) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        }
        while (i < text.size() && text[i] != ',') {
            item += text[i++];
        }
        items.push_back(item);
        ++i;
    }
    return items;
}

double StoredValue(const ParameterRecord& record, FieldRef field, bool floatType) {
    return std::visit(
        [&](auto member) -> double {
            using T = std::remove_cvref_t<decltype(record.*member)>;
            if constexpr (std::is_same_v<T, Dual32>) {
                return (record.*member).Value(floatType);
            } else {
                return static_cast<double>(record.*member);
            }
        },
        field);
}

void StoreValue(ParameterRecord& record, FieldRef field, double value, bool floatType) {
    if (!std::isfinite(value)) {
        return;
    }
    auto single = [](double v) {
        constexpr double kMax = std::numeric_limits<float>::max();
        return static_cast<float>(std::clamp(v, -kMax, kMax));
    };
    auto integer = [](double v, double min, double max) {
        return std::clamp(RoundHalfEven(v), min, max);
    };
    std::visit(
        [&](auto member) {
            using T = std::remove_cvref_t<decltype(record.*member)>;
            if constexpr (std::is_same_v<T, Dual32>) {
                record.*member = floatType ? Dual32::FromSingle(single(value))
                                           : Dual32::FromInteger(static_cast<std::int32_t>(integer(
                                                 value, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max())));
            } else if constexpr (std::is_same_v<T, float>) {
                record.*member = single(value);
            } else {
                record.*member = static_cast<T>(
                    integer(value, static_cast<double>(std::numeric_limits<T>::min()),
                            static_cast<double>(std::numeric_limits<T>::max())));
            }
        },
        field);
}

bool HandledFor(const ParameterControl& control, const BlockType& type) {
    switch (control.scope) {
    case TypeScope::All:
        return true;
    case TypeScope::IntegerTypes:
        return !type.FloatValues();
    case TypeScope::FloatTypes:
        return type.FloatValues();
    }
    return true;
}

bool IsEnabled(const ParameterControl& control, const ParameterRecord& r, const BlockType& t) {
    const int out1 = ConfigAssignment(r.C1_Config, t.Output1());
    const int out2 = ConfigAssignment(r.C2_Config, t.Output2());
    const int sw = r.Sw_Config & 0x07;
    switch (control.enabling) {
    case Enabling::Always:
        return true;
    case Enabling::FloatTypes:
        return t.FloatValues();
    case Enabling::IntegerTypes:
        return !t.FloatValues();
    case Enabling::RefTime:
        return t.RefTime();
    case Enabling::Output1:
        return t.Output1();
    case Enabling::Output2:
        return t.Output2();
    case Enabling::Output1Test:
        return t.Output1() && BitIsSet(6, r.C1_Config);
    case Enabling::Output2Test:
        return t.Output2() && BitIsSet(6, r.C2_Config);
    case Enabling::AnyAssigned:
        return out1 > 0 || out2 > 0;
    case Enabling::EitherAssign1:
        return EitherAssigned(r, t, 1);
    case Enabling::EitherAssign2:
        return EitherAssigned(r, t, 2);
    case Enabling::EitherAssign3:
        return EitherAssigned(r, t, 3);
    case Enabling::EitherAssign4:
        return EitherAssigned(r, t, 4);
    case Enabling::Output1Assign1:
        return out1 == 1;
    case Enabling::Output1Assign2:
        return out1 == 2;
    case Enabling::Output2Assign1:
        return out2 == 1;
    case Enabling::Output2Assign2:
        return out2 == 2;
    case Enabling::SerialAuto:
        return r.G_SerialConfig != 0;
    case Enabling::SwitchFlow:
        return sw == 2;
    case Enabling::SwitchVolume:
        return sw == 3;
    case Enabling::SwitchAbove1:
        return sw > 1;
    }
    return true;
}

bool Displayable(const ParameterControl& control, const ParameterRecord& record,
                 const DisplayContext& context) {
    if (control.kind != ControlKind::RealEdit) {
        return true;
    }
    const auto value = ShownValue(control, record, context);
    return !value || std::isfinite(*value);
}

int SelectedItem(const ParameterControl& control, const ParameterRecord& record,
                 const Texts& texts) {
    const std::uint32_t value = FieldBits(record, control.field);
    const int items = ItemCount(control, texts);
    switch (control.map) {
    case ItemMap::Bits:
    case ItemMap::IndexWithBit5:
        return Limited((value >> control.bit) & Mask(control.width), items);
    case ItemMap::SerialUpTo5:
        return value > 5 ? 0 : Limited(value, items);
    case ItemMap::SerialAuto11:
        return value == 11 ? 1 : 0;
    case ItemMap::Exponent:
        return value <= 20 && value % 5 == 0 ? static_cast<int>(value / 5 + 1) : 0;
    }
    return 0;
}

std::string DisplayText(const ParameterControl& control, const ParameterRecord& record,
                        const DisplayContext& context, const Texts& texts) {
    const std::uint32_t bits = FieldBits(record, control.field);
    switch (control.kind) {
    case ControlKind::IntegerEdit:
        return Format("%d", static_cast<int>(StoredValue(record, control.field, false)));
    case ControlKind::RealEdit:
        return FormatReal(control, record, context, texts);
    case ControlKind::Selection:
        return std::to_string(SelectedItem(control, record, texts));
    case ControlKind::CheckBox:
        return BitIsSet(control.bit, bits) ? "1" : "0";
    case ControlKind::Panel:
        return std::string(BitIsSet(control.bit, bits) ? control.setCaption : control.clearCaption);
    case ControlKind::CheckList: {
        std::string out;
        const int items = ItemCount(control, texts);
        for (int i = 0; i < items; ++i) {
            out += BitIsSet(i, bits) ? '1' : '0';
        }
        return out;
    }
    case ControlKind::Button:
        return {};
    }
    return {};
}

std::vector<std::string> ShownTexts(const ParameterControl& control, const ParameterRecord& record,
                                    const DisplayContext& context, const Texts& texts) {
    std::vector<std::string> shown{DisplayText(control, record, context, texts)};
    if (control.kind != ControlKind::IntegerEdit && control.kind != ControlKind::RealEdit) {
        return shown;
    }
    // A short format ("%5.4g") shows a bound ("1e+07") shorter than a value with all its digits.
    constexpr double kAllDigitsInside = 0.987654321;
    for (const Limit& limit : {control.min, control.max}) {
        const double bound = limit.value * UnitFactor(limit.unit, record, context);
        for (const double entered : {bound, bound * kAllDigitsInside}) {
            ParameterRecord value = record;
            if (ApplyText(control, value, Format("%.17g", entered), context, texts)) {
                shown.push_back(DisplayText(control, value, context, texts));
            }
        }
    }
    if (control.offText) {
        shown.push_back(texts.LangText(kTextOff));
    }
    return shown;
}

bool ApplyText(const ParameterControl& control, ParameterRecord& record, std::string_view text,
               const DisplayContext& context, const Texts& texts) {
    switch (control.kind) {
    case ControlKind::IntegerEdit: {
        if (!ParseEntryInteger(text)) {
            return false;
        }
        const auto old = static_cast<std::int32_t>(StoredValue(record, control.field, false));
        StoreValue(record, control.field,
                   TestLimitsInteger(text, static_cast<std::int32_t>(control.min.value),
                                     static_cast<std::int32_t>(control.max.value), old),
                   false);
        return true;
    }
    case ControlKind::RealEdit:
        return ApplyRealText(control, record, text, context);
    case ControlKind::Selection: {
        const auto index = ParseEntryInteger(text);
        if (!index) {
            return false;
        }
        const auto last = static_cast<std::int64_t>(std::max(ItemCount(control, texts) - 1, 0));
        ApplySelection(control, record,
                       static_cast<int>(std::clamp<std::int64_t>(*index, 0, last)));
        return true;
    }
    case ControlKind::CheckBox:
    case ControlKind::Panel: {
        const auto on = ParseSwitch(control, text);
        if (!on) {
            return false;
        }
        if (control.kind == ControlKind::CheckBox) {
            ApplyCheck(control, record, *on);
        } else if (*on != BitIsSet(control.bit, FieldBits(record, control.field))) {
            ApplyClick(control, record, context.type);
        }
        return true;
    }
    case ControlKind::CheckList: {
        const auto items = static_cast<std::size_t>(ItemCount(control, texts));
        if (text.size() != items || text.find_first_not_of("01") != std::string_view::npos) {
            return false;
        }
        std::vector<bool> checked;
        for (char c : text) {
            checked.push_back(c == '1');
        }
        ApplyCheckList(control, record, checked);
        return true;
    }
    case ControlKind::Button:
        ApplyClick(control, record, context.type);
        return true;
    }
    return false;
}

void ApplySelection(const ParameterControl& control, ParameterRecord& record, int index) {
    const auto item = static_cast<std::uint32_t>(std::max(index, 0));
    const std::uint32_t value = FieldBits(record, control.field);
    switch (control.map) {
    case ItemMap::Bits: {
        const std::uint32_t mask = Mask(control.width) << control.bit;
        SetFieldBits(record, control.field, (value & ~mask) | ((item << control.bit) & mask));
        break;
    }
    case ItemMap::SerialUpTo5:
        SetFieldBits(record, control.field, item);
        break;
    case ItemMap::SerialAuto11:
        SetFieldBits(record, control.field, item == 1 ? 11 : 0);
        break;
    case ItemMap::Exponent:
        SetFieldBits(record, control.field, item == 0 ? 255 : 5 * item - 5);
        break;
    case ItemMap::IndexWithBit5:
        SetFieldBits(record, control.field, item | 0x20);
        break;
    }
}

void ApplyCheck(const ParameterControl& control, ParameterRecord& record, bool checked) {
    const std::uint32_t value = FieldBits(record, control.field);
    SetFieldBits(record, control.field,
                 checked ? SetBit(control.bit, value)
                         : value & ~(Mask(control.width) << control.bit));
}

void ApplyCheckList(const ParameterControl& control, ParameterRecord& record,
                    const std::vector<bool>& checked) {
    std::uint32_t value = FieldBits(record, control.field);
    for (std::size_t i = 0; i < checked.size() && i < 8; ++i) {
        const int bit = static_cast<int>(i);
        value = checked[i] ? SetBit(bit, value) : ClearBit(bit, value);
    }
    SetFieldBits(record, control.field, value);
}

void ApplyClick(const ParameterControl& control, ParameterRecord& record, const BlockType& type) {
    if (control.kind == ControlKind::Panel) {
        SetFieldBits(record, control.field,
                     ToggleBit(control.bit, FieldBits(record, control.field)));
    } else if (control.kind == ControlKind::Button) {
        record.F_flowtest = Dual32{type.FloatValues() ? kFlowTestOffSingle : kFlowTestOffInteger};
    }
}

namespace {

// The fields the corrections touch, with the control that shows each on either page of outputs.
struct NormalisedSource {
    std::string_view field;
    std::string_view integerControl;
    std::string_view floatControl;
    std::uint32_t (*value)(const ParameterRecord&);
};

constexpr std::array<NormalisedSource, 8> kNormalisedSources{{
    {"F_FlowAvg", "CBF_FlowAvg", "CBF_FlowAvg",
     [](const ParameterRecord& r) -> std::uint32_t { return r.F_FlowAvg; }},
    {"C1_Config", "CBC1_Config", "CBC1_Config2",
     [](const ParameterRecord& r) -> std::uint32_t { return r.C1_Config; }},
    {"C2_Config", "CBC2_Config", "CBC2_Config2",
     [](const ParameterRecord& r) -> std::uint32_t { return r.C2_Config; }},
    {"Sw_Config", "CBSw_Config", "CBSw_Config",
     [](const ParameterRecord& r) -> std::uint32_t { return r.Sw_Config; }},
    {"In_Config", "CBIn_Config", "CBIn_Config",
     [](const ParameterRecord& r) -> std::uint32_t { return r.In_Config; }},
    {"G_SerialConfig", "CBG_SerialConfig", "CBG_SerialConfig2",
     [](const ParameterRecord& r) -> std::uint32_t { return r.G_SerialConfig; }},
    {"T_Config", "CBT_Config", "CBT_Config",
     [](const ParameterRecord& r) -> std::uint32_t { return r.T_Config; }},
    {"F_flowtest", "EF_flowtest", "EF_flowtest",
     [](const ParameterRecord& r) -> std::uint32_t { return r.F_flowtest.bits; }},
}};

void Normalise(ParameterRecord& r, const BlockType& type, const Texts& texts) {
    auto items = [&](int textId) {
        return static_cast<int>(SplitItems(texts.LangText(textId)).size());
    };
    auto limited = [&](std::uint32_t value, int textId) {
        return static_cast<std::uint8_t>(Limited(value, items(textId)));
    };
    r.F_FlowAvg = static_cast<std::uint8_t>(r.F_FlowAvg & ~0x0E);
    if (!type.Output1()) {
        r.C1_Config &= 0x70;
    }
    if (!type.Output2()) {
        r.C2_Config &= 0x70;
    }
    if (!type.FloatValues()) {
        r.C1_Config =
            static_cast<std::uint8_t>((r.C1_Config & 0x70) | limited(r.C1_Config & 0x0F, 412));
        r.C2_Config =
            static_cast<std::uint8_t>((r.C2_Config & 0x70) | limited(r.C2_Config & 0x0F, 412));
        if (items(513) < 6) {
            r.G_SerialConfig = 0;
        }
    } else {
        r.C1_Config =
            static_cast<std::uint8_t>((r.C1_Config & 0x30) | limited(r.C1_Config & 0x0F, 511));
        r.C2_Config = static_cast<std::uint8_t>(limited(r.C2_Config & 0x0F, 538) | 0x20);
        r.Sw_Config =
            static_cast<std::uint8_t>((r.Sw_Config & 0xE0) | limited(r.Sw_Config & 0x07, 555) |
                                      (limited((r.Sw_Config >> 3) & 0x03, 599) << 3));
        r.In_Config = limited(r.In_Config, 578);
        if (r.F_flowtest.bits == kFlowTestOffInteger) {
            r.F_flowtest.bits = kFlowTestOffSingle;
        }
    }
    r.T_Config &= 0x03;
}

} // namespace

std::vector<NormalisedField> NormaliseDialogParameters(ParameterRecord& record,
                                                       const BlockType& type, const Texts& texts) {
    std::array<std::uint32_t, kNormalisedSources.size()> before{};
    for (std::size_t i = 0; i < before.size(); ++i) {
        before[i] = kNormalisedSources[i].value(record);
    }
    Normalise(record, type, texts);
    std::vector<NormalisedField> changed;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const NormalisedSource& source = kNormalisedSources[i];
        const std::uint32_t after = source.value(record);
        if (after != before[i]) {
            changed.push_back({source.field,
                               type.FloatValues() ? source.floatControl : source.integerControl,
                               before[i], after});
        }
    }
    return changed;
}

} // namespace flow

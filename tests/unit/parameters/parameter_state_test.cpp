/*
 * Checks how ParameterState merges its dialog and sensor records group by group under a mask, and
 * how ClearAbsentFields clears the fields that a block type does not hold. Marked writes one mark
 * into every group: 1 stands for the dialog and 2 for the sensor. OriginsOf reads back one field
 * per group, so each case shows which record supplied each group.
 */
#include "parameters/parameter_state.h"

#include <gtest/gtest.h>

namespace flow {
namespace {

constexpr BlockType kIntegerType{0x00001FFF, 0xFA00, 512};
constexpr BlockType kLongRs485Type{0x007C1FFF, 0xF000, 1024};

// Every field marked with where it came from: 1 dialog, 2 sensor.
ParameterRecord Marked(std::uint8_t mark) {
    ParameterRecord r = FilledRecord();
    r.T_Config = mark;
    r.C_FlowMax = Dual32::FromInteger(mark);
    r.C1_Cal20mA = mark;
    r.C2_Cal20mA = mark;
    r.C1_Cal0mA = mark;
    r.C2_Cal0mA = mark;
    r.M_time_offset = mark;
    r.F_geo_factor = mark;
    r.F_RefTime = mark;
    r.F_exponent = mark;
    r.F_linTabPos.meas.fill(mark);
    r.F_linTabNeg.real.fill(mark);
    return r;
}

struct Origins {
    int rest;
    int outputCal;
    int flowCal;
    int linearisation;
};

// The fields read are, in order, the rest, the output calibration, the flow calibration and the
// linearisation.
Origins OriginsOf(const ParameterRecord& r) {
    return {r.T_Config, r.C2_Cal0mA, r.M_time_offset, r.F_exponent};
}

// In every case the low four bits decide the result. A set bit 0, 1, 2 or 3 keeps the rest, the
// output calibration, the flow calibration or the linearisation from TransferParameters. A clear
// bit takes that group from DialogParameters. For example, 0xFB has only bit 2 clear, so only the
// flow calibration comes from the dialog.
TEST(MergeParameterGroups, MasksPickEachGroup) {
    const struct {
        std::uint8_t mask;
        Origins expected;
    } cases[] = {
        {0x0F, {2, 2, 2, 2}}, // read: everything from the sensor
        {0x01, {2, 1, 1, 1}}, // verify: calibration groups from the dialog
        {0xFD, {2, 1, 2, 2}}, // write of the output calibration alone
        {0x02, {1, 2, 1, 1}}, // everything from the dialog but the output calibration
        {0xFE, {1, 2, 2, 2}}, // write selection 1: all but calibration from the dialog
        {0xF0, {1, 1, 1, 1}}, // write selection 15
        {0xF7, {2, 2, 2, 1}}, // write selection 8: only the linearisation from the dialog
        {0xFB, {2, 2, 1, 2}}, // write selection 4
    };
    for (const auto& c : cases) {
        ParameterState state;
        state.DialogParameters = Marked(1);
        state.TransferParameters = Marked(2);
        state.MergeParameterGroups(c.mask, kIntegerType);
        const Origins got = OriginsOf(state.TransferParameters);
        EXPECT_EQ(got.rest, c.expected.rest) << int{c.mask};
        EXPECT_EQ(got.outputCal, c.expected.outputCal) << int{c.mask};
        EXPECT_EQ(got.flowCal, c.expected.flowCal) << int{c.mask};
        EXPECT_EQ(got.linearisation, c.expected.linearisation) << int{c.mask};
        // The rest of each group follows its first field.
        EXPECT_EQ(state.TransferParameters.C_FlowMax.Integer(), c.expected.rest);
        EXPECT_EQ(state.TransferParameters.C1_Cal20mA, c.expected.outputCal);
        EXPECT_EQ(state.TransferParameters.F_RefTime, c.expected.linearisation);
        EXPECT_EQ(state.TransferParameters.F_linTabPos.meas[9], c.expected.linearisation);
    }
}

// For the integer type, rows 0 to 9 belong to the linearisation and row 10 belongs to the rest. So
// with mask 0xF7, row 9 takes the dialog's 1 and row 10 keeps the sensor's 2. For the long type,
// row 31 is still part of the linearisation.
TEST(MergeParameterGroups, TableRowsBeyondTheLastRowBelongToTheRest) {
    ParameterState state;
    state.DialogParameters = Marked(1);
    state.TransferParameters = Marked(2);
    state.MergeParameterGroups(0xF7, kIntegerType);
    EXPECT_EQ(state.TransferParameters.F_linTabPos.meas[9], 1.0F);
    EXPECT_EQ(state.TransferParameters.F_linTabPos.meas[10], 2.0F);

    state.DialogParameters = Marked(1);
    state.TransferParameters = Marked(2);
    state.MergeParameterGroups(0xF7, kLongRs485Type);
    EXPECT_EQ(state.TransferParameters.F_linTabNeg.real[31], 1.0F);
}

// For the integer type, the RS485 variables, the table rows from 10 on, In_Config, G_InitTime and
// T_Min are zeroed. Row 9 and the cycle count stay.
TEST(ClearAbsentFields, IntegerGenerationLosesTheRs485Fields) {
    ParameterRecord r = Marked(7);
    r.P11_Vars.fill(9);
    r.In_Config = 3;
    r.G_InitTime = 5;
    r.M1_cycct = 50;
    ClearAbsentFields(r, kIntegerType);
    for (auto v : r.P11_Vars) {
        EXPECT_EQ(v, 0);
    }
    for (int row = 10; row < kLinTabRows; ++row) {
        EXPECT_EQ(r.F_linTabPos.meas[static_cast<std::size_t>(row)], 0.0F);
        EXPECT_EQ(r.F_linTabNeg.real[static_cast<std::size_t>(row)], 0.0F);
    }
    EXPECT_EQ(r.F_linTabPos.meas[9], 7.0F);
    EXPECT_EQ(r.In_Config, 0);
    EXPECT_EQ(r.G_InitTime, 0u);
    EXPECT_EQ(r.T_Min, 0);
    EXPECT_EQ(r.M1_cycct, 50);
}

// The long type is the reverse case: both cycle counts are zeroed, while the RS485 variables and
// row 31 stay.
TEST(ClearAbsentFields, Rs485GenerationLosesTheCycleCounts) {
    ParameterRecord r = Marked(7);
    r.P11_Vars.fill(9);
    r.M1_cycct = 50;
    r.M0_cycct = 50;
    ClearAbsentFields(r, kLongRs485Type);
    EXPECT_EQ(r.M1_cycct, 0);
    EXPECT_EQ(r.M0_cycct, 0);
    EXPECT_EQ(r.P11_Vars[0], 9);
    EXPECT_EQ(r.F_linTabPos.meas[31], 7.0F);
}

} // namespace
} // namespace flow

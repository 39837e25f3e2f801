/*
 * Combines the dialog and transfer records group by group, and zeroes the fields a block type
 * lacks. MergeParameterGroups lets mask bit 0 pick which record supplies everything outside groups
 * 1 to 3, then CopyGroup overwrites those groups from the other record as their bits say.
 * ClearAbsentFields works on one record alone.
 */
#include "parameters/parameter_state.h"

#include "core/bits.h"

#include <algorithm>

namespace flow {

namespace {

// Group numbers other than 1 to 3 copy nothing. Group 3 also takes table rows 0..lastRow, capped
// at row 31; a negative lastRow copies no rows.
void CopyGroup(int group, const ParameterRecord& from, ParameterRecord& to, int lastRow) {
    switch (group) {
    case 1:
        to.C1_Cal20mA = from.C1_Cal20mA;
        to.C2_Cal20mA = from.C2_Cal20mA;
        to.C1_Cal0mA = from.C1_Cal0mA;
        to.C2_Cal0mA = from.C2_Cal0mA;
        break;
    case 2:
        to.M_time_offset = from.M_time_offset;
        break;
    case 3:
        to.F_geo_factor = from.F_geo_factor;
        to.F_RefTime = from.F_RefTime;
        to.F_exponent = from.F_exponent;
        for (int row = 0; row <= lastRow && row < kLinTabRows; ++row) {
            const auto i = static_cast<std::size_t>(row);
            to.F_linTabPos.meas[i] = from.F_linTabPos.meas[i];
            to.F_linTabPos.real[i] = from.F_linTabPos.real[i];
            to.F_linTabNeg.meas[i] = from.F_linTabNeg.meas[i];
            to.F_linTabNeg.real[i] = from.F_linTabNeg.real[i];
        }
        break;
    default:
        break;
    }
}

void ClearTableRows(LinTable& table, std::size_t first) {
    std::fill(table.meas.begin() + static_cast<std::ptrdiff_t>(first), table.meas.end(), 0.0F);
    std::fill(table.real.begin() + static_cast<std::ptrdiff_t>(first), table.real.end(), 0.0F);
}

} // namespace

void ParameterState::MergeParameterGroups(std::uint8_t mask, const BlockType& type) {
    const int lastRow = type.LinTabLastRow();
    // Bit 0 set: the transfer record keeps its rest, and each group with a clear bit comes from
    // the dialog; mask 0x05 keeps only M_time_offset among the groups.
    if (BitIsSet(0, mask)) {
        for (int group = 1; group <= 3; ++group) {
            if (!BitIsSet(group, mask)) {
                CopyGroup(group, DialogParameters, TransferParameters, lastRow);
            }
        }
        return;
    }
    // Bit 0 clear: start from the dialog and bring back the set groups. Table rows past lastRow
    // follow bit 0 in both branches.
    ParameterRecord merged = DialogParameters;
    for (int group = 1; group <= 3; ++group) {
        if (BitIsSet(group, mask)) {
            CopyGroup(group, TransferParameters, merged, lastRow);
        }
    }
    TransferParameters = merged;
}

void ClearAbsentFields(ParameterRecord& r, const BlockType& type) {
    // Rs485 blocks lose only the two cycle counts. Other blocks keep those, lose the fields below,
    // and keep only table rows 0..9.
    if (type.Rs485Block()) {
        r.M1_cycct = 0;
        r.M0_cycct = 0;
        return;
    }
    r.T_Min = 0;
    r.T_Max = 0;
    r.C2_DevErr = 0;
    r.C2_MeasErr = 0;
    r.C2_FlowMin = Dual32{};
    r.C2_FlowMax = Dual32{};
    r.In_Config = 0;
    r.Sw_Config = 0;
    r.Sw_FlowUp = 0.0F;
    r.Sw_FlowDn = 0.0F;
    r.Sw_Vol = 0.0F;
    r.T_Ref2 = 0;
    r.T_Coeff2 = 0.0F;
    r.F_ZeroMute = 0.0F;
    r.F_ZeroCalMax = 0.0F;
    r.G_ExtInTime = 0;
    r.F_ZeroCalAvgTime = 0;
    r.G_InitTime = 0;
    r.P11_Vars.fill(0);
    ClearTableRows(r.F_linTabPos, 10);
    ClearTableRows(r.F_linTabNeg, 10);
}

} // namespace flow

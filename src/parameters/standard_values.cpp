/*
 * Builds the built-in parameter record for a block type and installs standard values into the
 * parameter state. BuiltInStandardValues chooses the number coding and the table length from the
 * BlockType. SetStandardValues stores that record as StandardParameters. ALSetStandardExecute can
 * replace it with values unpacked from an imported default file, then copies the standard values
 * into the transfer and dialog sets. When no file is named, ALSetStandardExecute uses
 * StandardParameters as it stands, so SetStandardValues or an earlier import must already have
 * filled it.
 */
#include "parameters/standard_values.h"

#include "core/main_text_ids.h"
#include "core/paths.h"
#include "parameters/block_layout.h"

#include <array>
#include <string>

namespace flow {

namespace {

constexpr std::array<float, 32> kLongTableRows{
    12,  16,  20,  25,   31,   40,   50,   63,   80,   100,  120,  160,  200,  250,   310,   400,
    500, 630, 800, 1000, 1200, 1600, 2000, 2500, 3100, 4000, 5000, 6300, 8000, 10000, 12000, 16000};
constexpr std::array<float, 10> kShortTableRows{100,  200,   500,   1000,  2000,
                                                5000, 10000, 20000, 50000, kStandardLinRow9};

// Codes a standard number in the block's number format: on a float block 50000 becomes
// FromSingle(50000.0F), otherwise FromInteger(50000). The integer path drops any fraction through
// the cast.
Dual32 DualOf(double value, bool floatType) {
    return floatType ? Dual32::FromSingle(static_cast<float>(value))
                     : Dual32::FromInteger(static_cast<std::int32_t>(value));
}

// Writes the first N rows into the measured and real columns of both the positive and negative
// linearisation tables, with equal values in each pair, so each table maps a row onto itself.
// Entries beyond N keep what FilledRecord gave them, and each table array must hold at least N
// entries.
template <std::size_t N> void FillTables(ParameterRecord& r, const std::array<float, N>& rows) {
    for (std::size_t i = 0; i < N; ++i) {
        r.F_linTabPos.meas[i] = rows[i];
        r.F_linTabPos.real[i] = rows[i];
        r.F_linTabNeg.meas[i] = rows[i];
        r.F_linTabNeg.real[i] = rows[i];
    }
}

} // namespace

ParameterRecord BuiltInStandardValues(const BlockType& type) {
    const bool fl = type.FloatValues();
    // Starts from FilledRecord, so every field not assigned below keeps that record's contents.
    ParameterRecord r = FilledRecord();
    r.ParCheckSum = 0x61;
    r.T_Config = 0;
    r.C1_Config = 0x11;
    r.C2_Config = 0x20;
    r.C_FlowMin = DualOf(0, fl);
    r.C2_FlowMin = DualOf(0, fl);
    r.C_FlowMax = DualOf(50000, fl);
    r.C2_FlowMax = DualOf(50000, fl);
    r.C1_Cal20mA = 3700;
    r.C2_Cal20mA = 3700;
    r.C1_Cal0mA = 0;
    r.C2_Cal0mA = 0;
    r.C1_Test = 0;
    r.C2_Test = 0;
    r.C_DevErr = 0;
    r.C2_DevErr = 0;
    r.C_MeasErr = 200;
    r.C2_MeasErr = 200;
    r.C_PulseVol = 500000;
    r.C_PulseWidth = 2500;
    r.C_VolTime = 1250;
    r.C_TempMin = 0;
    r.C_TempMax = 320;
    r.C_TimeMin = 0;
    r.C_TimeMax = 50000000;
    r.C_PulseVolMax = 5000000;
    r.M0_gain_add = 0;
    r.T_Coeff = 0.0F;
    r.T_Coeff2 = 0.0F;
    r.T_Ref = 92;
    r.T_Min = 20;
    r.T_Max = 200;
    r.T_Ref2 = 40;
    r.F_exponent = 10;
    r.Sw_Config = 2;
    r.Sw_FlowUp = 25000.0F;
    r.Sw_FlowDn = 20000.0F;
    r.Sw_Vol = 200000.0F;
    r.P11_Vars = {129, 136, 139, 65, 28, 29, 0, 0};
    r.F_RefTime = 6824147;
    r.F_ZeroMute = 0.0F;
    r.F_ZeroCalMax = 0.0F;
    r.F_Zero = DualOf(0, fl);
    r.G_SerialTime = 1250;
    r.G_SerialConfig = 1;
    r.F_FlowAvg = 0x41;
    r.M_TimeStartDelay = 0;
    r.M1_ct = 100;
    r.M1_cycct = 50;
    r.M1_tol_time_min = 10000;
    r.M1_tol_time_max = 32800;
    r.M1_limit_ct_ok = 60;
    r.M1_TestCt = 20;
    r.M_hits = 1;
    r.M_Burst = 9;
    r.M_DynCtHit = 0;
    r.M1_error_time = 12500;
    r.M0_ct = 50;
    r.M0_cycct = 50;
    r.M0_trig = 2000;
    r.M0_expec_time = 9000000;
    r.M0_tol_time = 1500000;
    r.M0_limit_ct_ok = 12;
    r.M0_gain_step = 80;
    r.M0_min_gain = 0;
    r.M0_max_gain = 4000;
    r.M0_diff_limit = 16;
    r.M0_err_ct_limit = 10;
    r.M0_chain_min = 400;
    r.M0_chain_diff = 400;
    r.M0_PerTol = 10;
    r.T_Time = 250000;
    r.T_err_limit = 5;
    r.T_avg = 2;
    r.M_DelVal1 = 1280;
    r.M_DynOff = 0;
    r.M_time_offset = 0;
    r.F_error_time = 62500;
    // Takes the raw 32-bit pattern for the chosen coding rather than going through DualOf, because
    // the test-off marker is a fixed pattern, not a number to convert.
    r.F_flowtest = Dual32{fl ? kFlowTestOffSingle : kFlowTestOffInteger};
    r.G_Config0 = 0xFF;
    r.G_Config1 = 0xFF;
    r.M_BurstFrq = 0;
    r.M_Channel = 1;
    r.M_TDCTimeOut = 0;
    // A fixed bit pattern is reinterpreted bit for bit as a float, so the stored field carries
    // exactly this pattern.
    r.F_geo_factor = std::bit_cast<float>(std::uint32_t{0x590B4431});
    r.F_Factor = 1.0F;
    r.G_ExtInTime = 1250;
    r.F_ZeroCalAvgTime = 62500;
    r.G_InitTime = 62500;
    // Long-table blocks get all 32 rows, from 12 to 16000; the others get the ten rows from 100 to
    // kStandardLinRow9.
    if (type.LongTables()) {
        FillTables(r, kLongTableRows);
    } else {
        FillTables(r, kShortTableRows);
    }
    return r;
}

void SetStandardValues(ParameterState& state, const BlockType& type) {
    state.StandardParameters = BuiltInStandardValues(type);
}

void ALSetStandardExecute(ParameterState& state, const BlockType& type, std::string_view parDef,
                          const std::filesystem::path& home, const ParameterFileImport& import,
                          std::span<std::uint8_t> image, const Texts& texts, Reporter& reporter) {
    // With no default file named, the import is skipped and StandardParameters is used as it
    // already is.
    if (!parDef.empty()) {
        // Looks up the PARDEF directory under home, then the named file inside it, both without
        // regard to letter case.
        const std::filesystem::path path = FindFileNoCase(FindFileNoCase(home, "PARDEF"), parDef);
        const std::string label = texts.LangText(MainTextId::ImportParameters);
        // The label and path are shown before the import runs, so any reports the import makes
        // follow the name of the file it tried.
        reporter.ShowStatus(Reporter::kResultPanel, label + path.string());
        // An empty import function counts as a failure, just like an import that returns false;
        // either way StandardParameters is left unchanged.
        if (import && import(path)) {
            reporter.ShowStatus(Reporter::kResultPanel, label + texts.LangText(MainTextId::Okay));
            // Unpacks StandardParameters for this block type from the image the import has just
            // filled.
            MoveMvP(state.StandardParameters, kUnpack, image, type);
        } else {
            reporter.ShowStatus(Reporter::kResultPanel, texts.LangText(MainTextId::NoDefaultFile));
        }
    }
    // Copies the standard values into TransferParameters before merging all groups, and
    // DialogParameters is copied only after the merge, so the dialog sees whatever
    // MergeParameterGroups leaves in the transfer set.
    state.TransferParameters = state.StandardParameters;
    state.MergeParameterGroups(ParameterGroup::All, type);
    state.DialogParameters = state.TransferParameters;
}

} // namespace flow

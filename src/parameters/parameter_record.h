#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace flow {

// A 4-byte field that the integer generation reads as a signed 32-bit integer and the float
// generation (type flag bit 20) as an IEEE single. The bits are kept as they came, so a block
// that is unpacked and packed again is unchanged whichever way it is read.
struct Dual32 {
    std::uint32_t bits;

    static Dual32 FromInteger(std::int32_t value) { return {static_cast<std::uint32_t>(value)}; }
    static Dual32 FromSingle(float value) { return {std::bit_cast<std::uint32_t>(value)}; }

    std::int32_t Integer() const { return static_cast<std::int32_t>(bits); }
    float Single() const { return std::bit_cast<float>(bits); }
    // The value in the coding of the generation.
    double Value(bool floatType) const {
        return floatType ? static_cast<double>(Single()) : static_cast<double>(Integer());
    }

    friend bool operator==(Dual32, Dual32) = default;
};

inline constexpr int kLinTabRows = 32;

// One linearisation table: measured flow and real flow per row, µl/s.
struct LinTable {
    std::array<float, kLinTabRows> meas;
    std::array<float, kLinTabRows> real;
};

// The parameter block as a typed record: the fields of the block head in block order with the
// widths and signedness of the block, and the two linearisation tables. Only the reserved byte
// at 0x40 has a counterpart among the reserved bytes. The record is plain data: it is copied
// whole and may be filled byte by byte.
struct ParameterRecord {
    std::uint8_t ParCheckSum;
    std::uint8_t T_Config;
    std::uint8_t C1_Config;
    std::uint8_t C2_Config;
    Dual32 C_FlowMin;
    Dual32 C_FlowMax;
    std::int16_t C1_Cal20mA;
    std::uint16_t C1_Test;
    std::uint16_t C_DevErr;
    std::uint16_t C_MeasErr;
    std::int32_t C_PulseVol;
    std::uint16_t C_PulseWidth;
    std::uint16_t C_VolTime;
    std::int16_t C_TempMin;
    std::int16_t C_TempMax;
    std::int32_t C_TimeMin;
    std::int32_t C_TimeMax;
    std::int16_t C2_Cal20mA;
    std::uint16_t C2_Test;
    std::int32_t C_PulseVolMax;
    std::int16_t C1_Cal0mA;
    std::int16_t C2_Cal0mA;
    std::int16_t M0_gain_add;
    float T_Coeff;
    std::int16_t T_Ref;
    std::int16_t T_Min;
    std::int16_t T_Max;
    std::uint8_t Reserved40;
    std::uint8_t F_exponent;
    std::uint16_t C2_DevErr;
    std::uint16_t C2_MeasErr;
    Dual32 C2_FlowMin;
    Dual32 C2_FlowMax;
    std::uint8_t In_Config;
    std::uint8_t Sw_Config;
    float Sw_FlowUp;
    float Sw_FlowDn;
    float Sw_Vol;
    std::array<std::uint8_t, 8> P11_Vars;
    std::int32_t F_RefTime;
    std::int16_t T_Ref2;
    float T_Coeff2;
    float F_ZeroMute;
    std::uint16_t G_SerialTime;
    std::uint8_t G_SerialConfig;
    std::uint8_t F_FlowAvg;
    std::uint8_t M_TimeStartDelay;
    std::uint16_t M1_ct;
    std::uint16_t M1_cycct;
    std::int32_t M1_tol_time_min;
    std::int32_t M1_tol_time_max;
    std::uint16_t M1_limit_ct_ok;
    std::uint8_t M1_TestCt;
    std::uint8_t M_hits;
    std::uint8_t M_Burst;
    std::uint8_t M_DynCtHit;
    std::int32_t M1_error_time;
    std::uint16_t M0_ct;
    std::uint16_t M0_cycct;
    std::uint16_t M0_trig;
    std::int32_t M0_expec_time;
    std::int32_t M0_tol_time;
    std::uint16_t M0_limit_ct_ok;
    std::uint16_t M0_gain_step;
    std::uint16_t M0_min_gain;
    std::uint16_t M0_max_gain;
    std::uint16_t M0_diff_limit;
    std::uint16_t M0_err_ct_limit;
    std::uint16_t M0_chain_min;
    std::uint16_t M0_chain_diff;
    std::uint32_t T_Time;
    std::uint8_t T_err_limit;
    std::uint8_t T_avg;
    std::uint16_t M_DelVal1;
    std::int16_t M_DynOff;
    std::int16_t M_time_offset;
    std::int32_t F_error_time;
    Dual32 F_flowtest;
    std::uint8_t G_Config0;
    std::uint8_t G_Config1;
    std::uint8_t M_BurstFrq;
    std::uint8_t M_Channel;
    std::uint8_t M_TDCTimeOut;
    std::int16_t M0_PerTol;
    float F_geo_factor;
    float F_Factor;
    Dual32 F_Zero;
    float F_ZeroCalMax;
    std::uint32_t G_ExtInTime;
    std::uint32_t F_ZeroCalAvgTime;
    std::uint32_t G_InitTime;
    LinTable F_linTabPos;
    LinTable F_linTabNeg;
};

static_assert(std::is_trivially_copyable_v<ParameterRecord>);

// A record whose every byte is 0xFF: what an unpack starts from, and the base of the built-in
// standard values.
inline ParameterRecord FilledRecord() {
    ParameterRecord record;
    std::memset(&record, 0xFF, sizeof record);
    return record;
}

} // namespace flow

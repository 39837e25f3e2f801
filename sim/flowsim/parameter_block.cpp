/*
 * Builds, checks and decodes the sensor's parameter block, a region of flash that starts at the
 * type's acp offset, is psize bytes long, and holds in byte 0 a checksum over the rest.
 * WriteDefaultParameterBlock fills the region from the factory field table, the standard P11
 * variables, the serial settings and identity linearisation tables, then seals it with the
 * checksum. ReadParameterSettings builds the same factory layout in a 1 KiB buffer, overlays the
 * stored block only when its checksum matches, and decodes selected fields. It falls back to
 * defaults where a value is not finite or carries the off marker. The sensor type decides which
 * fields exist and whether the dual fields are encoded as float or as integer.
 */
#include "flowsim/parameter_block.h"

#include "flowsim/bytes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace flowsim {

namespace {

// kDual fields are float or signed integer depending on the type's FloatValues, kSingle is always
// float, and kTestFlowOff writes the off marker instead of its value.
enum class Kind { kU8, kU16, kI16, kU32, kI32, kDual, kSingle, kTestFlowOff };

// Which generation holds a field. The monitor clears the fields a generation lacks before it
// packs a block, so the factory block holds zeros there too and a read-then-verify agrees.
enum class Holder { kAll, kRs485Only, kNotRs485 };

// offset is counted from the block start, where byte 0 is the checksum; value is in the field's
// own units before encoding.
struct Field {
    std::uint16_t offset;
    Kind kind;
    double value;
    Holder holder = Holder::kAll;
};

// Serial time is a little-endian 16-bit value at 0x80, and the serial mode is a single byte at
// 0x82.
constexpr std::uint16_t kSerialTime = 0x80;
constexpr std::uint16_t kSerialConfig = 0x82;
// Eight bytes of P11 variables; only the RS485 generation gets the standard list, and the others
// get zeros.
constexpr std::uint16_t kP11Vars = 0x5C;
constexpr std::array<std::uint8_t, 8> kStandardP11Vars{129, 136, 139, 65, 28, 29, 0, 0};
// Test flow "off" in both generations.
constexpr std::uint32_t kTestOffInt = 0x7FFFFFFF;
constexpr std::uint32_t kTestOffFloat = 0x58635FA9;

// The factory values of the fixed head, in block order.
constexpr Field kFields[] = {
    {0x01, Kind::kU8, 1},                           // T_Config: medium temperature
    {0x02, Kind::kU8, 0x10},                        // C1_Config: 4-20 mA
    {0x03, Kind::kU8, 0x10, Holder::kNotRs485},     // C2_Config: 4-20 mA
    {0x03, Kind::kU8, 0x20, Holder::kRs485Only},    // C2_Config: frequency output, off
    {0x04, Kind::kDual, 0},                         // C_FlowMin
    {0x08, Kind::kDual, 1000},                      // C_FlowMax
    {0x0C, Kind::kI16, 3800},                       // C1_Cal20mA
    {0x0E, Kind::kU16, 1200},                       // C1_Test
    {0x10, Kind::kU16, 2200},                       // C_DevErr
    {0x12, Kind::kU16, 380},                        // C_MeasErr
    {0x14, Kind::kI32, 100000},                     // C_PulseVol: 1 ml
    {0x18, Kind::kU16, 3125},                       // C_PulseWidth: 50 ms
    {0x1A, Kind::kU16, 625},                        // C_VolTime: 10 ms
    {0x1C, Kind::kI16, 0},                          // C_TempMin
    {0x1E, Kind::kI16, 400},                        // C_TempMax: 100 degrees
    {0x20, Kind::kI32, 18000000},                   // C_TimeMin
    {0x24, Kind::kI32, 24000000},                   // C_TimeMax
    {0x28, Kind::kI16, 3800},                       // C2_Cal20mA
    {0x2A, Kind::kU16, 1000},                       // C2_Test
    {0x2C, Kind::kI32, 500000},                     // C_PulseVolMax
    {0x30, Kind::kI16, 0},                          // C1_Cal0mA
    {0x32, Kind::kI16, 0},                          // C2_Cal0mA
    {0x34, Kind::kI16, 0},                          // M0_gain_add
    {0x36, Kind::kSingle, 0},                       // T_Coeff
    {0x3A, Kind::kI16, 80},                         // T_Ref: 20 degrees
    {0x3C, Kind::kI16, 0, Holder::kRs485Only},      // T_Min
    {0x3E, Kind::kI16, 320, Holder::kRs485Only},    // T_Max: 80 degrees
    {0x40, Kind::kU8, 0},                           // reserved, exchanged
    {0x41, Kind::kU8, 10},                          // F_exponent
    {0x42, Kind::kU16, 2200, Holder::kRs485Only},   // C2_DevErr
    {0x44, Kind::kU16, 380, Holder::kRs485Only},    // C2_MeasErr
    {0x46, Kind::kDual, 0, Holder::kRs485Only},     // C2_FlowMin
    {0x4A, Kind::kDual, 1000, Holder::kRs485Only},  // C2_FlowMax
    {0x4E, Kind::kU8, 0, Holder::kRs485Only},       // In_Config: off
    {0x4F, Kind::kU8, 0x02, Holder::kRs485Only},    // Sw_Config: flow switch, PNP
    {0x50, Kind::kSingle, 600, Holder::kRs485Only}, // Sw_FlowUp
    {0x54, Kind::kSingle, 400, Holder::kRs485Only}, // Sw_FlowDn
    {0x58, Kind::kSingle, 1e6, Holder::kRs485Only}, // Sw_Vol
    {0x64, Kind::kI32, 21000000},                   // F_RefTime
    {0x72, Kind::kI16, 80, Holder::kRs485Only},     // T_Ref2
    {0x74, Kind::kSingle, 0, Holder::kRs485Only},   // T_Coeff2
    {0x78, Kind::kSingle, 0.5, Holder::kRs485Only}, // F_ZeroMute
    {0x83, Kind::kU8, 0x20},                        // F_FlowAvg: 4
    {0x84, Kind::kU8, 10},                          // M_TimeStartDelay
    {0x86, Kind::kU16, 16},                         // M1_ct
    {0x88, Kind::kU16, 4, Holder::kNotRs485},       // M1_cycct
    {0x8A, Kind::kI32, -5000},                      // M1_tol_time_min
    {0x8E, Kind::kI32, 5000},                       // M1_tol_time_max
    {0x94, Kind::kU16, 12},                         // M1_limit_ct_ok
    {0x96, Kind::kU8, 100},                         // M1_TestCt
    {0x97, Kind::kU8, 3},                           // M_hits
    {0x98, Kind::kU8, 8},                           // M_Burst
    {0x99, Kind::kU8, 0},                           // M_DynCtHit
    {0x9A, Kind::kI32, 62500},                      // M1_error_time
    {0x9E, Kind::kU16, 8},                          // M0_ct
    {0xA0, Kind::kU16, 2, Holder::kNotRs485},       // M0_cycct
    {0xA2, Kind::kU16, 200},                        // M0_trig
    {0xA4, Kind::kI32, 21000000},                   // M0_expec_time
    {0xA8, Kind::kI32, 500000},                     // M0_tol_time
    {0xAC, Kind::kU16, 6},                          // M0_limit_ct_ok
    {0xB0, Kind::kU16, 30},                         // M0_gain_step
    {0xB2, Kind::kU16, 100},                        // M0_min_gain
    {0xB4, Kind::kU16, 1600},                       // M0_max_gain
    {0xB6, Kind::kU16, 500},                        // M0_diff_limit
    {0xB8, Kind::kU16, 20},                         // M0_err_ct_limit
    {0xBA, Kind::kU16, 5},                          // M0_chain_min
    {0xBC, Kind::kU16, 90},                         // M0_chain_diff
    {0xBE, Kind::kU32, 62500},                      // T_Time
    {0xC2, Kind::kU8, 5},                           // T_err_limit
    {0xC3, Kind::kU8, 3},                           // T_avg
    {0xC4, Kind::kU16, 5120},                       // M_DelVal1
    {0xC6, Kind::kI16, 0},                          // M_DynOff
    {0xD0, Kind::kI16, 0},                          // M_time_offset
    {0xD2, Kind::kI32, 187500},                     // F_error_time
    {0xD6, Kind::kTestFlowOff, 0},                  // F_flowtest: off
    {0xDA, Kind::kU8, 0x07},                        // G_Config0
    {0xDB, Kind::kU8, 0},                           // G_Config1
    {0xDC, Kind::kU8, 0},                           // M_BurstFrq: 2 MHz
    {0xDD, Kind::kU8, 0x03},                        // M_Channel: CH1, CH2
    {0xDE, Kind::kU8, 1},                           // M_TDCTimeOut
    {0xE0, Kind::kI16, 2000},                       // M0_PerTol
    {0xE2, Kind::kSingle, 1.0},                     // F_geo_factor
    {0xE6, Kind::kSingle, 1.0},                     // F_Factor
    {0xEA, Kind::kDual, 0},                         // F_Zero
    {0xEE, Kind::kSingle, 50, Holder::kRs485Only},  // F_ZeroCalMax
    {0xF2, Kind::kU32, 1250, Holder::kRs485Only},   // G_ExtInTime: 20 ms
    {0xF6, Kind::kU32, 62500, Holder::kRs485Only},  // F_ZeroCalAvgTime
    {0xFA, Kind::kU32, 0, Holder::kRs485Only},      // G_InitTime
};

// The block is read through a local copy: 1 KiB holds every field and the long tables.
constexpr std::size_t kLayoutSize = 0x400;

// Every other kind falls to the default width of 4 bytes, including the float, dual and off-marker
// kinds.
std::size_t Width(Kind kind) {
    switch (kind) {
    case Kind::kU8:
        return 1;
    case Kind::kU16:
    case Kind::kI16:
        return 2;
    default:
        return 4;
    }
}

bool Holds(const SensorType& type, Holder holder) {
    switch (holder) {
    case Holder::kAll:
        return true;
    case Holder::kRs485Only:
        return type.Rs485Block();
    case Holder::kNotRs485:
        return !type.Rs485Block();
    }
    return true;
}

void Store(std::span<std::uint8_t> block, const Field& f, double value, const SensorType& type) {
    // Fields past the end of a short block are skipped, e.g. with psize 0x80 the field at 0x83 is
    // not written at all.
    if (f.offset + Width(f.kind) > block.size()) {
        return;
    }
    switch (f.kind) {
    case Kind::kU8:
        block[f.offset] = static_cast<std::uint8_t>(value);
        break;
    case Kind::kU16:
    case Kind::kI16:
        SetLe16(block, f.offset, static_cast<std::uint16_t>(RoundToInt32(value)));
        break;
    case Kind::kU32:
        // kU32 rounds with llround, a 64-bit rounding, before it narrows to 32 bits.
        SetLe32(block, f.offset, static_cast<std::uint32_t>(std::llround(value)));
        break;
    case Kind::kI32:
        SetLe32(block, f.offset, static_cast<std::uint32_t>(RoundToInt32(value)));
        break;
    case Kind::kDual:
        // With float values, 1000 is stored as the bit pattern of the single-precision float 1000;
        // otherwise it is stored as the integer 1000.
        SetLe32(block, f.offset,
                type.FloatValues() ? FloatBits(static_cast<float>(value))
                                   : static_cast<std::uint32_t>(RoundToInt32(value)));
        break;
    case Kind::kSingle:
        SetLe32(block, f.offset, FloatBits(static_cast<float>(value)));
        break;
    case Kind::kTestFlowOff:
        SetLe32(block, f.offset, type.FloatValues() ? kTestOffFloat : kTestOffInt);
        break;
    }
}

void WriteLinearisation(std::span<std::uint8_t> block, const SensorType& type) {
    const bool long_tables = type.LongLinTables();
    // Long tables have 32 rows at 0x200 and short ones 10 rows at 0x100. Each of the four columns
    // is rows*4 bytes long, so with long tables column 2 starts at 0x200 + 2*128 = 0x300, and row
    // 5 of it is at 0x314.
    const std::size_t rows = long_tables ? 32 : 10;
    const std::size_t base = long_tables ? 0x200 : 0x100;
    const std::size_t column = rows * 4;
    for (std::size_t row = 0; row < rows; ++row) {
        // Rows beyond 10 exist only in the RS485 generation's tables.
        const bool used = row < 10 || type.Rs485Block();
        // Row r holds r*200, so rows 0 to 9 run from 0 to 1800; a type with long tables but no
        // RS485 block gets zeros in rows 10 to 31.
        const float flow = used ? static_cast<float>(row * 200) : 0.0F;
        // Measured and real flow agree: the factory tables are the identity.
        for (std::size_t col = 0; col < 4; ++col) {
            const std::size_t at = base + col * column + row * 4;
            // Table cells beyond the block's end are skipped, the same way Store skips fields.
            if (at + 4 <= block.size()) {
                SetLe32(block, at, FloatBits(flow));
            }
        }
    }
}

void FillDefaults(std::span<std::uint8_t> block, const SensorType& type, int serial_mode,
                  std::uint16_t serial_time) {
    // Bytes that no field or table covers stay at the erased value 0xFF.
    std::fill(block.begin(), block.end(), 0xFF);
    // Zeros first: a field may have one entry per generation.
    for (const Field& f : kFields) {
        // For a type without the RS485 block, the RS485-only C2_Config entry writes 0 at 0x03
        // here, and the second pass then writes 0x10 over it, whichever entry comes first in the
        // table.
        if (!Holds(type, f.holder)) {
            Store(block, f, 0.0, type);
        }
    }
    for (const Field& f : kFields) {
        if (Holds(type, f.holder)) {
            Store(block, f, f.value, type);
        }
    }
    for (std::size_t i = 0; i < kStandardP11Vars.size(); ++i) {
        if (kP11Vars + i < block.size()) {
            block[kP11Vars + i] = type.Rs485Block() ? kStandardP11Vars[i] : 0;
        }
    }
    // Both serial fields are written only when the block extends past 0x82.
    if (kSerialConfig < block.size()) {
        SetLe16(block, kSerialTime, serial_time);
        block[kSerialConfig] = static_cast<std::uint8_t>(serial_mode);
    }
    WriteLinearisation(block, type);
}

std::span<const std::uint8_t> BlockOf(std::span<const std::uint8_t> flash, const SensorType& t) {
    // An acp beyond the flash gives an empty span, and psize is cut to what remains, so callers
    // never index past the flash.
    const std::size_t start = std::min<std::size_t>(t.acp, flash.size());
    const std::size_t size = std::min<std::size_t>(t.psize, flash.size() - start);
    return flash.subspan(start, size);
}

// The integer form is read as signed, so the bits 0xFFFFFFFF read as -1.
double Dual(std::span<const std::uint8_t> b, std::size_t at, const SensorType& type) {
    const std::uint32_t bits = GetLe32(b, at);
    return type.FloatValues() ? static_cast<double>(BitsToFloat(bits))
                              : static_cast<double>(static_cast<std::int32_t>(bits));
}

double Single(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<double>(BitsToFloat(GetLe32(b, at)));
}

double FiniteOr(double value, double fallback) {
    return std::isfinite(value) ? value : fallback;
}

} // namespace

void WriteDefaultParameterBlock(std::span<std::uint8_t> flash, const SensorType& type,
                                int serial_mode, std::uint16_t serial_time) {
    // An acp outside the flash leaves it untouched, and a block that runs past the end is cut to
    // fit.
    if (type.acp >= flash.size()) {
        return;
    }
    const std::size_t size = std::min<std::size_t>(type.psize, flash.size() - type.acp);
    FillDefaults(flash.subspan(type.acp, size), type, serial_mode, serial_time);
    // Sealing comes after filling because the checksum covers the bytes just written.
    SealParameterBlock(flash, type);
}

std::uint8_t ParameterCheckSum(std::span<const std::uint8_t> flash, const SensorType& type) {
    const std::span<const std::uint8_t> block = BlockOf(flash, type);
    std::uint8_t sum = 0;
    // Byte 0 is skipped because it holds the checksum itself. The sum wraps modulo 256 and is
    // stored inverted, so body bytes 0x10 and 0x20 sum to 0x30 and give 0xCF.
    for (std::size_t i = 1; i < block.size(); ++i) {
        sum = static_cast<std::uint8_t>(sum + block[i]);
    }
    return static_cast<std::uint8_t>(~sum);
}

bool ParameterBlockValid(std::span<const std::uint8_t> flash, const SensorType& type) {
    const std::span<const std::uint8_t> block = BlockOf(flash, type);
    // An empty block, e.g. one whose acp lies beyond the flash, is never valid.
    return !block.empty() && block[0] == ParameterCheckSum(flash, type);
}

void SealParameterBlock(std::span<std::uint8_t> flash, const SensorType& type) {
    if (type.acp < flash.size()) {
        // flash[acp] is block byte 0, so the checksum lands in the slot that ParameterCheckSum
        // leaves out.
        flash[type.acp] = ParameterCheckSum(flash, type);
    }
}

ParameterSettings ReadParameterSettings(std::span<const std::uint8_t> flash,
                                        const SensorType& type) {
    // Fields the block is too short to hold keep their factory values.
    std::vector<std::uint8_t> layout(kLayoutSize);
    // Serial mode 0 and the default serial time fill the layout, and a valid block overwrites
    // both.
    FillDefaults(layout, type, 0, ParameterSettings{}.serial_time);
    ParameterSettings s;
    // An invalid block still yields a full set of factory values, with valid false.
    s.valid = ParameterBlockValid(flash, type);
    if (s.valid) {
        const std::span<const std::uint8_t> block = BlockOf(flash, type);
        // At most kLayoutSize bytes are copied; layout bytes past the end of a short block keep
        // their factory values.
        std::copy_n(block.begin(), std::min(block.size(), layout.size()), layout.begin());
    }
    const std::span<const std::uint8_t> b(layout);

    s.t_config = b[0x01];
    s.c1_config = b[0x02];
    s.c2_config = b[0x03];
    // Non-finite flow limits, e.g. erased float bits, fall back to 0 and 1000.
    s.c1_flow_min = FiniteOr(Dual(b, 0x04, type), 0.0);
    s.c1_flow_max = FiniteOr(Dual(b, 0x08, type), 1000.0);
    s.c1_cal20 = static_cast<std::int16_t>(GetLe16(b, 0x0C));
    s.c2_cal20 = static_cast<std::int16_t>(GetLe16(b, 0x28));
    s.c1_cal0 = static_cast<std::int16_t>(GetLe16(b, 0x30));
    s.c2_cal0 = static_cast<std::int16_t>(GetLe16(b, 0x32));
    s.c2_flow_min = FiniteOr(Dual(b, 0x46, type), 0.0);
    s.c2_flow_max = FiniteOr(Dual(b, 0x4A, type), 1000.0);
    std::copy_n(b.begin() + kP11Vars, s.p11_vars.size(), s.p11_vars.begin());
    s.serial_time = GetLe16(b, kSerialTime);
    // A mode byte that IsAutoSerialMode rejects reads as 0.
    s.serial_mode = IsAutoSerialMode(b[kSerialConfig]) ? b[kSerialConfig] : 0;
    s.m0_gain_step = GetLe16(b, 0xB0);
    s.m0_max_gain = GetLe16(b, 0xB4);

    const std::uint32_t test_bits = GetLe32(b, 0xD6);
    const double test_flow = Dual(b, 0xD6, type);
    // The off marker is matched on its raw bits for the type's encoding. Any other finite value
    // under 1e9 in magnitude sets the test flow; otherwise flow_test keeps its default.
    if (test_bits != (type.FloatValues() ? kTestOffFloat : kTestOffInt) &&
        std::isfinite(test_flow) && std::fabs(test_flow) < 1e9) {
        s.flow_test = test_flow;
    }
    const double factor = Single(b, 0xE6);
    // A factor that is zero or not finite reads as 1.0, so the stored factor is never 0.
    s.flow_factor = std::isfinite(factor) && factor != 0.0 ? factor : 1.0;
    s.zero = FiniteOr(Dual(b, 0xEA, type), 0.0);
    // These fields are read only for types with the RS485 block; for other types they keep the
    // ParameterSettings defaults.
    if (type.Rs485Block()) {
        s.in_config = b[0x4E];
        const double cal_max = Single(b, 0xEE);
        // A maximum that is zero, negative or not finite reads as 0.
        s.zero_cal_max = std::isfinite(cal_max) && cal_max > 0.0 ? cal_max : 0.0;
        const std::uint32_t ext = GetLe32(b, 0xF2);
        // The erased value 0xFFFFFFFF reads as 0, and any other value is taken as stored.
        s.ext_in_time = ext == 0xFFFFFFFF ? 0 : ext;
    }
    return s;
}

} // namespace flowsim

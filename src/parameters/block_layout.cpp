/*
 * Lays the parameter record over a block of the code flash image: head fields at fixed offsets
 * 0x00 .. 0xFD, then four columns of linearisation values whose start and length depend on the
 * type. MoveHead and MoveTables walk the fields once for any mover: BlockMover copies each into or
 * out of the image at the block address, and FiniteCheck reads the same fields to find a NaN or
 * infinity before a pack. MoveMvP8 fills the block or the record before the walk, and
 * GetParCheckSum8 sums the block bytes after its checksum byte.
 */
#include "parameters/block_layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace flow {

namespace {

// Highest device address a field or checksum may reach.
constexpr std::uint32_t kLastAddress = 0xFFFF;

// The head fields in block order, each with its block offset and the helper of its type. A mover
// is BlockMover or anything else that wants to visit every field with its offset and type.
template <typename Mover> void MoveHead(ParameterRecord& r, Mover& m) {
    // Offsets are not aligned to field width (T_Coeff is a single at 0x36), so BlockMover copies
    // bytes with memcpy, which works at any offset.
    m.MoveByte(0x00, r.ParCheckSum);
    m.MoveByte(0x01, r.T_Config);
    m.MoveByte(0x02, r.C1_Config);
    m.MoveByte(0x03, r.C2_Config);
    m.MoveInteger(0x04, r.C_FlowMin);
    m.MoveInteger(0x08, r.C_FlowMax);
    m.MoveSmallInt(0x0C, r.C1_Cal20mA);
    m.MoveWord(0x0E, r.C1_Test);
    m.MoveWord(0x10, r.C_DevErr);
    m.MoveWord(0x12, r.C_MeasErr);
    m.MoveInteger(0x14, r.C_PulseVol);
    m.MoveWord(0x18, r.C_PulseWidth);
    m.MoveWord(0x1A, r.C_VolTime);
    m.MoveSmallInt(0x1C, r.C_TempMin);
    m.MoveSmallInt(0x1E, r.C_TempMax);
    m.MoveInteger(0x20, r.C_TimeMin);
    m.MoveInteger(0x24, r.C_TimeMax);
    m.MoveSmallInt(0x28, r.C2_Cal20mA);
    m.MoveWord(0x2A, r.C2_Test);
    m.MoveInteger(0x2C, r.C_PulseVolMax);
    m.MoveSmallInt(0x30, r.C1_Cal0mA);
    m.MoveSmallInt(0x32, r.C2_Cal0mA);
    m.MoveSmallInt(0x34, r.M0_gain_add);
    m.MoveSingle(0x36, r.T_Coeff);
    m.MoveSmallInt(0x3A, r.T_Ref);
    m.MoveSmallInt(0x3C, r.T_Min);
    m.MoveSmallInt(0x3E, r.T_Max);
    m.MoveByte(0x40, r.Reserved40);
    m.MoveByte(0x41, r.F_exponent);
    m.MoveWord(0x42, r.C2_DevErr);
    m.MoveWord(0x44, r.C2_MeasErr);
    m.MoveInteger(0x46, r.C2_FlowMin);
    m.MoveInteger(0x4A, r.C2_FlowMax);
    m.MoveByte(0x4E, r.In_Config);
    m.MoveByte(0x4F, r.Sw_Config);
    m.MoveSingle(0x50, r.Sw_FlowUp);
    m.MoveSingle(0x54, r.Sw_FlowDn);
    m.MoveSingle(0x58, r.Sw_Vol);
    // One byte per element from 0x5C; the array's size sets how far this reaches.
    for (std::uint32_t i = 0; i < r.P11_Vars.size(); ++i) {
        m.MoveByte(0x5C + i, r.P11_Vars[i]);
    }
    m.MoveInteger(0x64, r.F_RefTime);
    // Bytes 0x68 .. 0x71 belong to no field, as do other gaps such as 0x7C .. 0x7F and 0xC8 ..
    // 0xCF, so a pack leaves them as the fill left them.
    m.MoveSmallInt(0x72, r.T_Ref2);
    m.MoveSingle(0x74, r.T_Coeff2);
    m.MoveSingle(0x78, r.F_ZeroMute);
    m.MoveWord(0x80, r.G_SerialTime);
    m.MoveByte(0x82, r.G_SerialConfig);
    m.MoveByte(0x83, r.F_FlowAvg);
    m.MoveByte(0x84, r.M_TimeStartDelay);
    m.MoveWord(0x86, r.M1_ct);
    m.MoveWord(0x88, r.M1_cycct);
    m.MoveInteger(0x8A, r.M1_tol_time_min);
    m.MoveInteger(0x8E, r.M1_tol_time_max);
    m.MoveWord(0x94, r.M1_limit_ct_ok);
    m.MoveByte(0x96, r.M1_TestCt);
    m.MoveByte(0x97, r.M_hits);
    m.MoveByte(0x98, r.M_Burst);
    m.MoveByte(0x99, r.M_DynCtHit);
    m.MoveInteger(0x9A, r.M1_error_time);
    m.MoveWord(0x9E, r.M0_ct);
    m.MoveWord(0xA0, r.M0_cycct);
    m.MoveWord(0xA2, r.M0_trig);
    m.MoveInteger(0xA4, r.M0_expec_time);
    m.MoveInteger(0xA8, r.M0_tol_time);
    m.MoveWord(0xAC, r.M0_limit_ct_ok);
    m.MoveWord(0xB0, r.M0_gain_step);
    m.MoveWord(0xB2, r.M0_min_gain);
    m.MoveWord(0xB4, r.M0_max_gain);
    m.MoveWord(0xB6, r.M0_diff_limit);
    m.MoveWord(0xB8, r.M0_err_ct_limit);
    m.MoveWord(0xBA, r.M0_chain_min);
    m.MoveWord(0xBC, r.M0_chain_diff);
    m.MoveLongWord(0xBE, r.T_Time);
    m.MoveByte(0xC2, r.T_err_limit);
    m.MoveByte(0xC3, r.T_avg);
    m.MoveWord(0xC4, r.M_DelVal1);
    m.MoveSmallInt(0xC6, r.M_DynOff);
    m.MoveSmallInt(0xD0, r.M_time_offset);
    m.MoveInteger(0xD2, r.F_error_time);
    m.MoveInteger(0xD6, r.F_flowtest);
    m.MoveByte(0xDA, r.G_Config0);
    m.MoveByte(0xDB, r.G_Config1);
    m.MoveByte(0xDC, r.M_BurstFrq);
    m.MoveByte(0xDD, r.M_Channel);
    m.MoveByte(0xDE, r.M_TDCTimeOut);
    m.MoveSmallInt(0xE0, r.M0_PerTol);
    m.MoveSingle(0xE2, r.F_geo_factor);
    m.MoveSingle(0xE6, r.F_Factor);
    m.MoveInteger(0xEA, r.F_Zero);
    m.MoveSingle(0xEE, r.F_ZeroCalMax);
    m.MoveLongWord(0xF2, r.G_ExtInTime);
    m.MoveLongWord(0xF6, r.F_ZeroCalAvgTime);
    // G_InitTime ends at 0xFD, the last head byte.
    m.MoveLongWord(0xFA, r.G_InitTime);
}

// Stored column after column, each column rows * 4 bytes. Short tables: 10 rows, columns at 0x100,
// 0x128, 0x150, 0x178, ending at 0x19F. Long tables: 32 rows, columns at 0x200, 0x280, 0x300,
// 0x380, ending at 0x3FF.
template <typename Mover> void MoveTables(ParameterRecord& r, Mover& m, bool longTables) {
    const std::uint32_t rows = longTables ? 32 : 10;
    const std::uint32_t start = longTables ? 0x200 : 0x100;
    const std::uint32_t column = rows * 4;
    for (std::uint32_t row = 0; row < rows; ++row) {
        const std::uint32_t at = start + 4 * row;
        // Row 5 of a long table: at = 0x214, so the four values sit at 0x214, 0x294, 0x314 and
        // 0x394.
        m.MoveSingle(at, r.F_linTabPos.meas[row]);
        m.MoveSingle(at + column, r.F_linTabPos.real[row]);
        m.MoveSingle(at + 2 * column, r.F_linTabNeg.meas[row]);
        m.MoveSingle(at + 3 * column, r.F_linTabNeg.real[row]);
    }
}

// Visits the fields as a move would and remembers the first number that is not finite: singles
// always, dual32 fields on types that code them as singles.
class FiniteCheck {
public:
    explicit FiniteCheck(bool floatValues) : floatValues_(floatValues) {}

    // Integer fields cannot hold a non-finite value, so these do nothing.
    void MoveByte(std::uint32_t, std::uint8_t&) {}
    void MoveWord(std::uint32_t, std::uint16_t&) {}
    void MoveSmallInt(std::uint32_t, std::int16_t&) {}
    void MoveInteger(std::uint32_t, std::int32_t&) {}
    void MoveInteger(std::uint32_t offset, Dual32& field) {
        if (floatValues_) {
            Check(offset, field.Single());
        }
    }
    void MoveLongWord(std::uint32_t, std::uint32_t&) {}
    void MoveSingle(std::uint32_t offset, float& field) { Check(offset, field); }

    // First in visiting order, not lowest offset: tables go row by row, so a NaN at 0x178
    // (negative real, row 0) is found before one at 0x10C (positive meas, row 3).
    std::optional<std::uint32_t> first;

private:
    void Check(std::uint32_t offset, float value) {
        if (!first && !std::isfinite(value)) {
            first = offset;
        }
    }

    bool floatValues_;
};

} // namespace

// Taken by value because the walk needs a non-const record, though the check never changes a
// field.
std::optional<std::uint32_t> FindNonFiniteField(ParameterRecord record, const BlockType& type) {
    FiniteCheck check(type.FloatValues());
    MoveHead(record, check);
    MoveTables(record, check, type.LongTables());
    return check.first;
}

BlockMover::BlockMover(std::span<std::uint8_t> image, std::uint32_t base, int direction, bool swap)
    : image_(image), base_(base), direction_(direction), swap_(swap) {}

void BlockMover::MoveBytes(std::uint32_t offset, void* field, std::size_t width) {
    // Computed in 64 bits so base + offset + width cannot wrap; a base made from a negative acp
    // lies above 0xFFFF and every field is skipped.
    const std::uint64_t address = std::uint64_t{base_} + offset;
    const std::uint64_t last = address + width - 1;
    // The whole field must fit: a 4-byte field at 0xFFFE would end at 0x10001 and is skipped, not
    // cut.
    if (last > kLastAddress || last >= image_.size()) {
        return;
    }
    std::uint8_t* bytes = static_cast<std::uint8_t*>(field);
    std::uint8_t* cell = image_.data() + address;
    // Unpack reverses the copied field, pack reverses the bytes written to the image, so one swap
    // setting reads back what it wrote.
    if (direction_ == kUnpack) {
        std::memcpy(bytes, cell, width);
        if (swap_) {
            std::reverse(bytes, bytes + width);
        }
    } else if (direction_ == kPack) {
        std::memcpy(cell, bytes, width);
        if (swap_) {
            std::reverse(cell, cell + width);
        }
    }
}

void BlockMover::MoveByte(std::uint32_t offset, std::uint8_t& field) {
    MoveBytes(offset, &field, 1);
}
void BlockMover::MoveWord(std::uint32_t offset, std::uint16_t& field) {
    MoveBytes(offset, &field, 2);
}
void BlockMover::MoveSmallInt(std::uint32_t offset, std::int16_t& field) {
    MoveBytes(offset, &field, 2);
}
void BlockMover::MoveInteger(std::uint32_t offset, std::int32_t& field) {
    MoveBytes(offset, &field, 4);
}
// Only the raw 32 bits move; whether they read as integer or single is left to Dual32.
void BlockMover::MoveInteger(std::uint32_t offset, Dual32& field) {
    MoveBytes(offset, &field.bits, 4);
}
void BlockMover::MoveLongWord(std::uint32_t offset, std::uint32_t& field) {
    MoveBytes(offset, &field, 4);
}
void BlockMover::MoveSingle(std::uint32_t offset, float& field) {
    MoveBytes(offset, &field, 4);
}

void MoveMvP8(ParameterRecord& record, int direction, bool swap, std::span<std::uint8_t> image,
              const BlockType& type) {
    // The fill is clipped to the image: acp 0xFFF0 with psize 0x400 in a 0x10000-byte image fills
    // 0xFFF0 .. 0xFFFF only. A negative acp or zero psize skips the fill, but the fields are still
    // packed.
    if (direction == kPack && type.acp >= 0 && type.psize > 0) {
        const auto start = std::min<std::size_t>(static_cast<std::size_t>(type.acp), image.size());
        const auto end =
            std::min<std::size_t>(start + static_cast<std::size_t>(type.psize), image.size());
        std::fill(image.begin() + static_cast<std::ptrdiff_t>(start),
                  image.begin() + static_cast<std::ptrdiff_t>(end), std::uint8_t{0xFF});
    } else if (direction == kUnpack) {
        // Reset so that fields the walk skips, such as rows a short type does not move or fields
        // past 0xFFFF, keep no earlier values.
        record = FilledRecord();
    }
    BlockMover mover(image, static_cast<std::uint32_t>(type.acp), direction, swap);
    MoveHead(record, mover);
    MoveTables(record, mover, type.LongTables());
}

void MoveMvP(ParameterRecord& record, int direction, std::span<std::uint8_t> image,
             const BlockType& type) {
    MoveMvP8(record, direction, false, image, type);
}

std::uint8_t GetParCheckSum8(std::span<const std::uint8_t> image, std::int32_t start,
                             std::int32_t size) {
    const std::int64_t last = std::int64_t{start} + size - 1;
    if (start < 0 || last > static_cast<std::int64_t>(kLastAddress) ||
        last >= static_cast<std::int64_t>(image.size())) {
        return 0;
    }
    std::uint8_t sum = 0;
    // Starts at 1, passing over the checksum byte MoveHead places at offset 0x00. Bytes 0x01 and
    // 0x02 after start (size 3) sum to 3, complement 0xFC; a size of 1 or less sums nothing and
    // gives 0xFF.
    for (std::int32_t i = 1; i < size; ++i) {
        // The cast keeps the sum modulo 256 at each step.
        sum = static_cast<std::uint8_t>(sum + image[static_cast<std::size_t>(start + i)]);
    }
    return static_cast<std::uint8_t>(~sum);
}

} // namespace flow

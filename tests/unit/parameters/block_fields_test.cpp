// Pins where every field of the parameter block lies, how wide it is and whether it is signed,
// against the sensor's published block layout typed in here as data. Round trips cannot see two
// same-size fields that swapped places; these known answers can.

#include "parameters/block_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

namespace flow {
namespace {

// The codings of the block layout.
enum class Coding { U8, U16, I16, U32, I32, Single, Dual32 };

using Member = std::variant<std::uint8_t ParameterRecord::*, std::uint16_t ParameterRecord::*,
                            std::int16_t ParameterRecord::*, std::uint32_t ParameterRecord::*,
                            std::int32_t ParameterRecord::*, float ParameterRecord::*,
                            Dual32 ParameterRecord::*>;

// One documented row: the byte offset from the block start, the coding there, and a pointer to the
// ParameterRecord member holding it, so a test can find both the image bytes and the matching
// member.
struct Field {
    const char* name;
    std::uint32_t offset;
    Coding coding;
    Member member;
};

// The name is stringized for the trace and also forms &ParameterRecord::name, so a row naming a
// member the record lacks does not compile, and the pointer's type picks the Member alternative.
#define FIELD(offset, coding, name)                                                                \
    Field {                                                                                        \
#name, offset, Coding::coding, &ParameterRecord::name                                      \
    }

// The head of the block as the sensor's documentation lists it.
const Field kHead[] = {
    FIELD(0x00, U8, ParCheckSum),
    FIELD(0x01, U8, T_Config),
    FIELD(0x02, U8, C1_Config),
    FIELD(0x03, U8, C2_Config),
    FIELD(0x04, Dual32, C_FlowMin),
    FIELD(0x08, Dual32, C_FlowMax),
    FIELD(0x0C, I16, C1_Cal20mA),
    FIELD(0x0E, U16, C1_Test),
    FIELD(0x10, U16, C_DevErr),
    FIELD(0x12, U16, C_MeasErr),
    FIELD(0x14, I32, C_PulseVol),
    FIELD(0x18, U16, C_PulseWidth),
    FIELD(0x1A, U16, C_VolTime),
    FIELD(0x1C, I16, C_TempMin),
    FIELD(0x1E, I16, C_TempMax),
    FIELD(0x20, I32, C_TimeMin),
    FIELD(0x24, I32, C_TimeMax),
    FIELD(0x28, I16, C2_Cal20mA),
    FIELD(0x2A, U16, C2_Test),
    FIELD(0x2C, I32, C_PulseVolMax),
    FIELD(0x30, I16, C1_Cal0mA),
    FIELD(0x32, I16, C2_Cal0mA),
    FIELD(0x34, I16, M0_gain_add),
    FIELD(0x36, Single, T_Coeff),
    FIELD(0x3A, I16, T_Ref),
    FIELD(0x3C, I16, T_Min),
    FIELD(0x3E, I16, T_Max),
    FIELD(0x40, U8, Reserved40),
    FIELD(0x41, U8, F_exponent),
    FIELD(0x42, U16, C2_DevErr),
    FIELD(0x44, U16, C2_MeasErr),
    FIELD(0x46, Dual32, C2_FlowMin),
    FIELD(0x4A, Dual32, C2_FlowMax),
    FIELD(0x4E, U8, In_Config),
    FIELD(0x4F, U8, Sw_Config),
    FIELD(0x50, Single, Sw_FlowUp),
    FIELD(0x54, Single, Sw_FlowDn),
    FIELD(0x58, Single, Sw_Vol),
    FIELD(0x64, I32, F_RefTime),
    FIELD(0x72, I16, T_Ref2),
    FIELD(0x74, Single, T_Coeff2),
    FIELD(0x78, Single, F_ZeroMute),
    FIELD(0x80, U16, G_SerialTime),
    FIELD(0x82, U8, G_SerialConfig),
    FIELD(0x83, U8, F_FlowAvg),
    FIELD(0x84, U8, M_TimeStartDelay),
    FIELD(0x86, U16, M1_ct),
    FIELD(0x88, U16, M1_cycct),
    FIELD(0x8A, I32, M1_tol_time_min),
    FIELD(0x8E, I32, M1_tol_time_max),
    FIELD(0x94, U16, M1_limit_ct_ok),
    FIELD(0x96, U8, M1_TestCt),
    FIELD(0x97, U8, M_hits),
    FIELD(0x98, U8, M_Burst),
    FIELD(0x99, U8, M_DynCtHit),
    FIELD(0x9A, I32, M1_error_time),
    FIELD(0x9E, U16, M0_ct),
    FIELD(0xA0, U16, M0_cycct),
    FIELD(0xA2, U16, M0_trig),
    FIELD(0xA4, I32, M0_expec_time),
    FIELD(0xA8, I32, M0_tol_time),
    FIELD(0xAC, U16, M0_limit_ct_ok),
    FIELD(0xB0, U16, M0_gain_step),
    FIELD(0xB2, U16, M0_min_gain),
    FIELD(0xB4, U16, M0_max_gain),
    FIELD(0xB6, U16, M0_diff_limit),
    FIELD(0xB8, U16, M0_err_ct_limit),
    FIELD(0xBA, U16, M0_chain_min),
    FIELD(0xBC, U16, M0_chain_diff),
    FIELD(0xBE, U32, T_Time),
    FIELD(0xC2, U8, T_err_limit),
    FIELD(0xC3, U8, T_avg),
    FIELD(0xC4, U16, M_DelVal1),
    FIELD(0xC6, I16, M_DynOff),
    FIELD(0xD0, I16, M_time_offset),
    FIELD(0xD2, I32, F_error_time),
    FIELD(0xD6, Dual32, F_flowtest),
    FIELD(0xDA, U8, G_Config0),
    FIELD(0xDB, U8, G_Config1),
    FIELD(0xDC, U8, M_BurstFrq),
    FIELD(0xDD, U8, M_Channel),
    FIELD(0xDE, U8, M_TDCTimeOut),
    FIELD(0xE0, I16, M0_PerTol),
    FIELD(0xE2, Single, F_geo_factor),
    FIELD(0xE6, Single, F_Factor),
    FIELD(0xEA, Dual32, F_Zero),
    FIELD(0xEE, Single, F_ZeroCalMax),
    FIELD(0xF2, U32, G_ExtInTime),
    FIELD(0xF6, U32, F_ZeroCalAvgTime),
    FIELD(0xFA, U32, G_InitTime),
};

#undef FIELD

constexpr std::uint32_t kP11VarsOffset = 0x5C;

// The member the documentation's coding calls for: same width, same signedness.
std::size_t ExpectedMemberKind(Coding coding) {
    // The results are positions in Member's alternative list, which lists the types in the same
    // order as Coding lists the codings: U8 gives index 0 (std::uint8_t), Dual32 index 6.
    // Reordering one list without the other breaks the mapping.
    switch (coding) {
    case Coding::U8:
        return 0;
    case Coding::U16:
        return 1;
    case Coding::I16:
        return 2;
    case Coding::U32:
        return 3;
    case Coding::I32:
        return 4;
    case Coding::Single:
        return 5;
    case Coding::Dual32:
        return 6;
    }
    // Reached only for a value outside the enumerators; variant_npos never equals the index of a
    // variant holding a value, so such a field fails.
    return std::variant_npos;
}

// Bytes in the block: 1 for U8, 2 for both 16-bit codings, 4 for the 32-bit integers, Single and
// Dual32.
std::size_t Width(Coding coding) {
    switch (coding) {
    case Coding::U8:
        return 1;
    case Coding::U16:
    case Coding::I16:
        return 2;
    default:
        return 4;
    }
}

// The bytes of the field inside a record.
std::span<std::uint8_t> FieldBytes(ParameterRecord& record, const Member& member) {
    // std::visit unwraps whichever member pointer the variant holds; the span covers sizeof that
    // member, which the test compares with the documented width.
    return std::visit(
        [&record](auto pointer) {
            auto& field = record.*pointer;
            return std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(&field), sizeof field);
        },
        member);
}

ParameterRecord ZeroRecord() {
    ParameterRecord record;
    // memset clears padding as well as every member, so a packed zero record adds only 0x00 bytes
    // and any other byte comes from the field under test or from bytes the packer fills itself.
    std::memset(&record, 0, sizeof record);
    return record;
}

// Short tables at 0x100, long ones at 0x200; both generations of the number coding.
constexpr BlockType kShortTables{0x00001FFF, 0xFA00, 512};
// The second value is the block start (acp): 0xFA00 for short tables, 0xF000 for long ones.
constexpr BlockType kLongTables{0x007C1FFF, 0xF000, 1024};

// Each field is checked three ways: its member type matches the coding, a pattern in the member
// packs to exactly its documented bytes, and bytes at its offset unpack into the member, the last
// two under both table generations.
TEST(BlockFields, EveryHeadFieldHasTheDocumentedOffsetWidthAndSignedness) {
    for (const Field& field : kHead) {
        SCOPED_TRACE(field.name);
        // Width and signedness: the record holds the field in the documented coding.
        EXPECT_EQ(field.member.index(), ExpectedMemberKind(field.coding));

        for (const BlockType& type : {kShortTables, kLongTables}) {
            // Offset: a field that alone holds a pattern packs it, low byte first, at its offset
            // and nowhere else in the head.
            ParameterRecord record = ZeroRecord();
            const std::span<std::uint8_t> bytes = FieldBytes(record, field.member);
            // ASSERT returns from the whole test body, so a width mismatch ends the run for all
            // later fields too.
            ASSERT_EQ(bytes.size(), Width(field.coding));
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                // Distinct bytes 0xA1, 0xA2, ... make a reversed or shifted copy visible; a 4-byte
                // field must show A1 A2 A3 A4 at offset, offset+1, and so on.
                bytes[i] = static_cast<std::uint8_t>(0xA1 + i);
            }
            std::vector<std::uint8_t> image(0x10000, 0x00);
            MoveMvP(record, kPack, image, type);
            const std::uint8_t* block = image.data() + type.acp;
            // Only the 0x100-byte head is scanned; the table areas are checked in the last test.
            for (std::uint32_t at = 0; at < 0x100; ++at) {
                const bool inField = at >= field.offset && at < field.offset + bytes.size();
                if (inField) {
                    EXPECT_EQ(block[at], 0xA1 + (at - field.offset)) << std::hex << at;
                } else {
                    // 0x00 comes from the zero record's other members and 0xFF from bytes no field
                    // covers; any other value means this field's bytes landed where another field
                    // belongs.
                    EXPECT_TRUE(block[at] == 0x00 || block[at] == 0xFF) << std::hex << at;
                }
            }

            // And the bytes at the offset unpack into that field.
            std::vector<std::uint8_t> source(0x10000, 0x00);
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                source[type.acp + field.offset + i] = static_cast<std::uint8_t>(0x51 + i);
            }
            ParameterRecord unpacked = ZeroRecord();
            MoveMvP(unpacked, kUnpack, source, type);
            const std::span<std::uint8_t> read = FieldBytes(unpacked, field.member);
            // Each member byte must come from the byte at the same distance past the offset, e.g.
            // a 2-byte field at 0x1A reads 0x51 from 0x1A and 0x52 from 0x1B.
            for (std::size_t i = 0; i < read.size(); ++i) {
                EXPECT_EQ(read[i], 0x51 + i);
            }
        }
    }
}

// Single fields match no case and are skipped; every other field is checked once.
TEST(BlockFields, SignedFieldsReadNegativeFromTheirTopBit) {
    const struct {
        Coding coding;
        bool negative;
    } cases[] = {{Coding::U8, false},  {Coding::U16, false}, {Coding::I16, true},
                 {Coding::U32, false}, {Coding::I32, true},  {Coding::Dual32, true}};
    for (const Field& field : kHead) {
        for (const auto& c : cases) {
            if (c.coding != field.coding) {
                continue;
            }
            SCOPED_TRACE(field.name);
            std::vector<std::uint8_t> image(0x10000, 0x00);
            // With low byte first the last byte is the most significant: for an I16 at 0x1C the
            // byte at 0x1D becomes 0x80, giving 0x8000, which reads -32768 signed and 32768
            // unsigned.
            image[kShortTables.acp + field.offset + Width(field.coding) - 1] = 0x80;
            ParameterRecord record = ZeroRecord();
            MoveMvP(record, kUnpack, image, kShortTables);
            // Turning every member into a double lets one comparison serve all types; a Dual32
            // goes through Integer(), since short-table blocks hold it as an integer.
            const double value = std::visit(
                [&record](auto pointer) -> double {
                    const auto& v = record.*pointer;
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, Dual32>) {
                        return v.Integer();
                    } else {
                        return static_cast<double>(v);
                    }
                },
                field.member);
            EXPECT_EQ(value < 0, c.negative);
        }
    }
}

TEST(BlockFields, P11VariablesAreEightBytesInOrder) {
    ParameterRecord record = ZeroRecord();
    // The values 0x31.. differ per index, so a reversal or shift shows; only the eight documented
    // bytes are then checked.
    for (std::size_t i = 0; i < record.P11_Vars.size(); ++i) {
        record.P11_Vars[i] = static_cast<std::uint8_t>(0x31 + i);
    }
    std::vector<std::uint8_t> image(0x10000, 0x00);
    MoveMvP(record, kPack, image, kShortTables);
    for (std::uint32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(image[kShortTables.acp + kP11VarsOffset + i], 0x31 + i) << i;
    }
}

TEST(BlockFields, LinearisationColumnsStartWhereDocumented) {
    struct Column {
        const char* name;
        LinTable ParameterRecord::*table;
        std::array<float, kLinTabRows> LinTable::*column;
        std::uint32_t shortStart;
        std::uint32_t longStart;
    };
    // Short columns lie 0x28 apart (10 rows of 4 bytes) from 0x100, long ones 0x80 apart (32 rows)
    // from 0x200.
    const Column columns[] = {
        {"F_linTabPos meas", &ParameterRecord::F_linTabPos, &LinTable::meas, 0x100, 0x200},
        {"F_linTabPos real", &ParameterRecord::F_linTabPos, &LinTable::real, 0x128, 0x280},
        {"F_linTabNeg meas", &ParameterRecord::F_linTabNeg, &LinTable::meas, 0x150, 0x300},
        {"F_linTabNeg real", &ParameterRecord::F_linTabNeg, &LinTable::real, 0x178, 0x380},
    };
    for (const Column& column : columns) {
        for (const auto& [type, start, rows] : {std::tuple{kShortTables, column.shortStart, 10},
                                                std::tuple{kLongTables, column.longStart, 32}}) {
            SCOPED_TRACE(std::string(column.name) + (rows == 10 ? " short" : " long"));
            ParameterRecord record = ZeroRecord();
            // 0.5, 1.0, 1.5, ... are exact in float and differ per row, so exact equality holds
            // and a row one slot off fails.
            for (int row = 0; row < rows; ++row) {
                ((record.*column.table).*column.column)[static_cast<std::size_t>(row)] =
                    static_cast<float>(row + 1) * 0.5F;
            }
            std::vector<std::uint8_t> image(0x10000, 0x00);
            MoveMvP(record, kPack, image, type);
            for (int row = 0; row < rows; ++row) {
                float stored = 0;
                // Row r sits 4 × r bytes after the column start; row 3 of the long positive real
                // column is read at acp + 0x280 + 12.
                std::memcpy(&stored, image.data() + type.acp + start + 4 * row, 4);
                EXPECT_EQ(stored, static_cast<float>(row + 1) * 0.5F) << row;
            }
        }
    }
}

} // namespace
} // namespace flow

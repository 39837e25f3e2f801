#include "parameters/block_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace flow {
namespace {

constexpr BlockType kIntegerType{0x00001FFF, 0xFA00, 512};
// kIntegerType packs Dual32 fields as integers and kFloatType as singles, as the fifty-thousand
// test shows.
constexpr BlockType kFloatType{0x007C1FFF, 0xF000, 1024};

using Image = std::vector<std::uint8_t>;

Image FreshImage() {
    // Starting at 0xFF lets a test tell the bytes the packer wrote from those it left alone.
    return Image(0x10000, 0xFF);
}

ParameterRecord ZeroRecord() {
    ParameterRecord record;
    std::memset(&record, 0, sizeof record);
    return record;
}

// A zero record is packed into a zero image, so every 0xFF in the listed ranges comes from the
// packer itself.
TEST(BlockLayout, ReservedBytesPackAsFFWhateverTheRecordHolds) {
    const struct {
        std::uint32_t from;
        std::uint32_t to;
    } reserved[] = {{0x68, 0x71}, {0x7C, 0x7F}, {0x85, 0x85}, {0x92, 0x93},
                    {0xAE, 0xAF}, {0xC8, 0xCF}, {0xDF, 0xDF}, {0xFE, 0xFF}};
    for (const BlockType& type : {kIntegerType, kFloatType}) {
        Image image(0x10000, 0x00);
        ParameterRecord record = ZeroRecord();
        MoveMvP(record, kPack, image, type);
        const std::uint8_t* block = image.data() + type.acp;
        for (const auto& range : reserved) {
            for (std::uint32_t at = range.from; at <= range.to; ++at) {
                EXPECT_EQ(block[at], 0xFF) << std::hex << at;
            }
        }
        // The byte at 0x40 is exchanged like a field.
        EXPECT_EQ(block[0x40], 0x00);
        // Nothing outside the block and its fields changes.
        EXPECT_EQ(image[static_cast<std::size_t>(type.acp - 1)], 0x00);
    }
}

// Block bytes 0x100..0x1FF must keep the 0xFF of the fresh image, while the zero record's long
// tables fill 0x200..0x3FF with zeros.
TEST(BlockLayout, LongTablesLeaveTheShortTableAreaUnused) {
    Image image = FreshImage();
    ParameterRecord record = ZeroRecord();
    MoveMvP(record, kPack, image, kFloatType);
    const std::uint8_t* block = image.data() + kFloatType.acp;
    for (int at = 0x100; at < 0x200; ++at) {
        ASSERT_EQ(block[at], 0xFF) << std::hex << at;
    }
    for (int at = 0x200; at < 0x400; ++at) {
        ASSERT_EQ(block[at], 0x00) << std::hex << at;
    }
}

TEST(BlockLayout, TableRowsLieInTheirColumns) {
    for (const BlockType& type : {kIntegerType, kFloatType}) {
        Image image = FreshImage();
        ParameterRecord record = ZeroRecord();
        record.F_linTabPos.meas[3] = 1.0F;
        record.F_linTabPos.real[3] = 2.0F;
        record.F_linTabNeg.meas[3] = 3.0F;
        record.F_linTabNeg.real[3] = 4.0F;
        MoveMvP(record, kPack, image, type);
        // The column stride is rows × 4 bytes: 0x80 for 32 rows, 0x28 for 10. Row 3 lies 12 bytes
        // into each column, and the columns follow as pos meas, pos real, neg meas, neg real, so
        // they read 1, 2, 3, 4.
        const std::size_t column = type.LongTables() ? 0x80 : 0x28;
        const std::size_t start = type.acp + (type.LongTables() ? 0x200 : 0x100) + 12;
        for (std::size_t c = 0; c < 4; ++c) {
            float value;
            std::memcpy(&value, image.data() + start + c * column, 4);
            EXPECT_EQ(value, static_cast<float>(c + 1));
        }
    }
}

TEST(BlockLayout, DualFieldHoldingFiftyThousand) {
    ParameterRecord record = ZeroRecord();
    Image image = FreshImage();
    record.C_FlowMax = Dual32::FromInteger(50000);
    MoveMvP(record, kPack, image, kIntegerType);
    // 50000 is 0xC350, packed low byte first as 50 C3 00 00 at 0xFA08.
    EXPECT_EQ(Image(image.begin() + 0xFA08, image.begin() + 0xFA0C), (Image{0x50, 0xC3, 0, 0}));
    record.C_FlowMax = Dual32::FromSingle(50000.0F);
    MoveMvP(record, kPack, image, kFloatType);
    // As a single, 50000.0 has the bit pattern 0x47435000, stored as 00 50 43 47.
    EXPECT_EQ(Image(image.begin() + 0xF008, image.begin() + 0xF00C), (Image{0, 0x50, 0x43, 0x47}));
}

TEST(BlockLayout, UnpackTakesTheTestFlowBitsAsTheyAre) {
    // 0x7FFFFFFF is a NaN pattern as a single; each pattern must reach bits unchanged under both
    // types.
    for (std::uint32_t bits : {0x7FFFFFFFu, 0x58635FA9u, 0x00001234u}) {
        for (const BlockType& type : {kIntegerType, kFloatType}) {
            Image image = FreshImage();
            std::memcpy(image.data() + type.acp + 0xD6, &bits, 4);
            ParameterRecord record;
            MoveMvP(record, kUnpack, image, type);
            EXPECT_EQ(record.F_flowtest.bits, bits);
        }
    }
}

TEST(BlockLayout, UnpackThenPackGivesTheBlockBack) {
    std::mt19937 random(7);
    for (const BlockType& type : {kIntegerType, kFloatType}) {
        Image image = FreshImage();
        for (int i = 0; i < type.psize; ++i) {
            image[static_cast<std::size_t>(type.acp + i)] = static_cast<std::uint8_t>(random());
        }
        const Image original = image;
        ParameterRecord record;
        MoveMvP(record, kUnpack, image, type);
        // Zeroing first means a byte the pack leaves unwritten shows 0x00, not its old value.
        std::fill(image.begin(), image.end(), std::uint8_t{0});
        MoveMvP(record, kPack, image, type);
        // Every byte a field covers comes back; the others are 0xFF.
        Image covered(0x10000, 0xFF);
        ParameterRecord zero = ZeroRecord();
        // Packing a zero record into an 0xFF image marks each field-covered byte with 0x00, so
        // covered maps the fields.
        MoveMvP(zero, kPack, covered, type);
        for (int i = 0; i < type.psize; ++i) {
            const auto at = static_cast<std::size_t>(type.acp + i);
            EXPECT_EQ(image[at], covered[at] == 0 ? original[at] : 0xFF) << std::hex << i;
        }
    }
}

TEST(BlockLayout, UnpackLeavesUncoveredRecordBytesAtFF) {
    Image image(0x10000, 0x00);
    ParameterRecord record;
    MoveMvP(record, kUnpack, image, kIntegerType);
    EXPECT_EQ(record.C_FlowMax.bits, 0u);
    // Rows beyond the ten-row tables are not in the block.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(record.F_linTabPos.meas[10]), 0xFFFFFFFFu);
    EXPECT_EQ(record.F_linTabNeg.real[9], 0.0F);
}

TEST(BlockLayout, FieldsAboveTheLastAddressAreSkipped) {
    // With the head at 0xFFC0, C1_Config lands at 0xFFC2 but F_exponent would be at 0x10001; the
    // skipped field unpacks as 0xFF.
    const BlockType high{0x00001FFF, 0xFFC0, 512};
    Image image(0x10000, 0x00);
    ParameterRecord record = ZeroRecord();
    record.F_exponent = 0x12; // offset 0x41: 0x10001, beyond the image
    record.C1_Config = 0x34;  // offset 0x02: inside
    MoveMvP(record, kPack, image, high);
    EXPECT_EQ(image[0xFFC2], 0x34);
    ParameterRecord back;
    MoveMvP(back, kUnpack, image, high);
    EXPECT_EQ(back.C1_Config, 0x34);
    EXPECT_EQ(back.F_exponent, 0xFF);
    // A 4-byte field straddling 0xFFFF is skipped as a whole.
    const BlockType edge{0x00001FFF, 0xFFFE - 0xD6, 512};
    record.F_flowtest = Dual32::FromInteger(0x01020304);
    std::fill(image.begin(), image.end(), std::uint8_t{0});
    MoveMvP(record, kPack, image, edge);
    EXPECT_EQ(image[0xFFFE], 0xFF);
    EXPECT_EQ(image[0xFFFF], 0xFF);
}

TEST(BlockLayout, SwapExchangesTheByteOrder) {
    Image image = FreshImage();
    ParameterRecord record = ZeroRecord();
    record.C_VolTime = 0x1234;
    record.C_PulseVol = 0x01020304;
    // With swap set, fields pack high byte first: 0x1234 becomes 12 34 at 0xFA1A, and C_PulseVol
    // starts with 01.
    MoveMvP8(record, kPack, true, image, kIntegerType);
    EXPECT_EQ(image[0xFA1A], 0x12);
    EXPECT_EQ(image[0xFA1B], 0x34);
    EXPECT_EQ(image[0xFA14], 0x01);
    ParameterRecord back;
    MoveMvP8(back, kUnpack, true, image, kIntegerType);
    EXPECT_EQ(back.C_VolTime, 0x1234);
    EXPECT_EQ(back.C_PulseVol, 0x01020304);
}

TEST(BlockLayout, OtherDirectionsMoveNothing) {
    Image image = FreshImage();
    ParameterRecord record = ZeroRecord();
    // 3 is neither kPack nor kUnpack, so neither image nor record may change.
    MoveMvP(record, 3, image, kIntegerType);
    EXPECT_EQ(image, FreshImage());
    EXPECT_EQ(record.T_Config, 0);
}

TEST(ParCheckSum, ComplementOfTheSumAfterByteZero) {
    Image image(0x10000, 0x00);
    // 0x1234 = 18 x 0xFF + 0x46.
    image[0x1000] = 0x99; // byte 0 is not summed
    for (int i = 1; i <= 18; ++i) {
        image[static_cast<std::size_t>(0x1000 + i)] = 0xFF;
    }
    image[0x1000 + 19] = 0x46;
    // Bytes 1..19 sum to 4590 + 70 = 4660 = 0x1234, and the complement of its low byte 0x34 is
    // 0xCB.
    EXPECT_EQ(GetParCheckSum8(image, 0x1000, 64), 0xCB);
    // A 0x41-byte block at 0xFFC0 would pass the image's end and yields 0; the 0x40-byte one sums
    // to 0 and yields 0xFF.
    EXPECT_EQ(GetParCheckSum8(image, 0xFFC0, 0x41), 0);
    EXPECT_EQ(GetParCheckSum8(image, 0xFFC0, 0x40), 0xFF);
    // Lengths 0 and 1 leave nothing after byte zero, giving the complement of 0.
    EXPECT_EQ(GetParCheckSum8(image, 0x1000, 0), 0xFF);
    EXPECT_EQ(GetParCheckSum8(image, 0x1000, 1), 0xFF);
}

} // namespace
} // namespace flow

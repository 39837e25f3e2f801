/*
 * ParseIdentRecord fills an IdentRecord from a memory image in a short 11-byte form or a long
 * form, told apart by bytes 22 and 23; FF FF there means the short form. BuildIdentRecord writes a
 * record back in either form. The tests check field positions, sign extension, defaults for fields
 * the short form lacks, and that building leaves bytes outside the record alone.
 */
#include "sensor/ident_record.h"

#include <gtest/gtest.h>

#include <vector>

namespace flow {
namespace {

// kLongIdentSize bytes of 0xFF, as erased memory reads.
std::vector<std::uint8_t> Erased() {
    return std::vector<std::uint8_t>(kLongIdentSize, 0xFF);
}

TEST(IdentRecordTest, ShortFormDecodesItsElevenBytes) {
    std::vector<std::uint8_t> image = Erased();
    // The serial number is little-endian in bytes 7 and 8 (0x3039 = 12345), and bytes 9 and 10
    // stay at 0xFF.
    const std::uint8_t bytes[] = {0x01, 0x13, 0x05, 0x04, 0x00, 0xFA, 0x00, 0x39, 0x30, 0xFF, 0xFF};
    std::ranges::copy(bytes, image.begin());
    IdentRecord r;
    // Set before parsing to show that the parse resets every field the short form lacks.
    r.BootType = 7;
    ParseIdentRecord(image, r);
    EXPECT_EQ(r.DeviceAddr, 1);
    EXPECT_EQ(r.SensorId, 19);
    EXPECT_EQ(r.Model, 5);
    EXPECT_EQ(r.Hardware, 4);
    EXPECT_EQ(r.Software, 250);
    EXPECT_EQ(r.SerialNo, 12345);
    // With bytes 9 and 10 at 0xFF, SubType and Series come out as 51 and 2; given values, they are
    // taken as they stand.
    EXPECT_EQ(r.SubType, 51);
    EXPECT_EQ(r.Series, 2);
    // Everything the short form does not hold keeps its default.
    IdentRecord expected;
    expected.DeviceAddr = 1;
    expected.SensorId = 19;
    expected.Model = 5;
    expected.Hardware = 4;
    expected.Software = 250;
    expected.SerialNo = 12345;
    expected.SubType = 51;
    expected.Series = 2;
    EXPECT_EQ(r, expected);

    image[7] = 0xFE;
    image[8] = 0xFF;
    image[9] = 3;
    image[10] = 4;
    ParseIdentRecord(image, r);
    EXPECT_EQ(r.SerialNo, -2) << "sign-extended";
    EXPECT_EQ(r.SubType, 3);
    EXPECT_EQ(r.Series, 4);
}

TEST(IdentRecordTest, LongFormRoundTrip) {
    IdentRecord r;
    r.DeviceAddr = 3;
    r.SensorId = 19;
    r.Series = 4;
    r.SubType = 1;
    r.Model = 2;
    r.Reserved5 = 0x5A;
    r.Hardware = 8;
    r.SerialNo = -1;
    r.Software = 250;
    r.AppAddr = 0;
    r.ParamAddr = 0xF000;
    r.ParamSize = 1024;
    r.VarAddr = 0x100;
    r.M0TabCh1 = 0x400;
    r.M0TabCh2 = 0x500;
    r.BootAddr = 0xFC00;
    r.BootVersion = 3;
    r.McuType = 644;
    r.BootType = 1;
    r.ScratchPad[0] = 'x';
    r.ScratchPad[31] = 0xE9;
    std::vector<std::uint8_t> image(512, 0x00);
    // In the long form, bytes 45 to 47 are written as 0xFF, ParamSize 1024 goes little-endian to
    // bytes 22 and 23 as 00 04, and nothing is written from byte 80 on.
    BuildIdentRecord(r, true, image);
    EXPECT_EQ(image[45], 0xFF);
    EXPECT_EQ(image[46], 0xFF);
    EXPECT_EQ(image[47], 0xFF);
    EXPECT_EQ(image[22], 0x00);
    EXPECT_EQ(image[23], 0x04);
    EXPECT_EQ(image[80], 0x00) << "nothing beyond the record";
    IdentRecord back;
    ParseIdentRecord(image, back);
    EXPECT_EQ(back, r);
}

// The short form keeps only the low 16 bits of the serial, 0x5678, and leaves byte 11 onward
// untouched.
TEST(IdentRecordTest, ShortFormKeepsTheLowSerialBitsAndTheRestOfTheImage) {
    IdentRecord r;
    r.SerialNo = 0x12345678;
    r.Software = 120;
    std::vector<std::uint8_t> image(kLongIdentSize, 0xAB);
    BuildIdentRecord(r, false, image);
    EXPECT_EQ(image[7], 0x78);
    EXPECT_EQ(image[8], 0x56);
    EXPECT_EQ(image[5], 120);
    EXPECT_EQ(image[11], 0xAB);
}

TEST(IdentRecordTest, ShortSpanReadsAsErased) {
    // Only two bytes; every missing byte reads as 0xFF, so the short form is taken.
    const std::vector<std::uint8_t> few{7, 19};
    IdentRecord r;
    ParseIdentRecord(few, r);
    EXPECT_EQ(r.DeviceAddr, 7);
    EXPECT_EQ(r.SubType, 51) << "bytes 22..23 missing count as FF FF: the short form";
}

} // namespace
} // namespace flow

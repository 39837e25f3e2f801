/*
 * Checks DecodeRecord and its helpers against frames built by the flowsim frame builder. Each test
 * packs a payload little-endian, wraps it with an address byte, a code and a stream checksum,
 * decodes it as one protocol type and compares fields of the MeasRecord. Other tests cover the
 * layout table of codes and lengths, the conversion of time counts to picoseconds with ties to
 * even and clamping to int32, the seed of the stream checksum, and short frames.
 */
#include "measurement/record_decoder.h"

#include "flowsim/frame.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

namespace flow {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Least significant byte first: 0x01020304 is appended as 04 03 02 01.
void Le32(Bytes& p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

void Le16(Bytes& p, std::uint16_t v) {
    p.push_back(static_cast<std::uint8_t>(v));
    p.push_back(static_cast<std::uint8_t>(v >> 8));
}

// A record as the sensor frames it.
Bytes Frame(std::uint8_t code, const Bytes& payload, std::uint8_t address = 1) {
    // The address sits in the low bits under 0xF0, so address 1 gives a first byte of 0xF1 and
    // address 2 gives 0xF2.
    return flowsim::BuildFrame(static_cast<std::uint8_t>(0xF0 | address), code, payload,
                               flowsim::CheckSumKind::kStream);
}

MeasRecord Decode(int type, const Bytes& frame) {
    MeasRecord r;
    // Every decode here uses kDefaultTimeResolution, so each time field in these tests is scaled
    // by it.
    DecodeRecord(type, frame, kDefaultTimeResolution, r);
    return r;
}

TEST(RecordDecoder, LayoutsHaveTheirCodesAndLengths) {
    struct Case {
        int type;
        std::uint8_t code;
        int length;
    };
    // Types 9 and 10 share code and length, type 6 has no layout, and a type 11 record with 3
    // variables is 23 long.
    for (const Case& c : {Case{1, 0x35, 13}, Case{2, 0x36, 43}, Case{3, 0x3A, 7}, Case{4, 0x3C, 45},
                          Case{5, 0x37, 16}, Case{9, 0x3F, 17}, Case{10, 0x3F, 17}}) {
        const auto layout = LayoutOf(c.type);
        ASSERT_TRUE(layout) << c.type;
        EXPECT_EQ(layout->code, c.code) << c.type;
        EXPECT_EQ(layout->length, c.length) << c.type;
    }
    EXPECT_FALSE(LayoutOf(6));
    EXPECT_EQ(Type11Length(3), 23);
}

TEST(RecordDecoder, TypeThreeCarriesErrorAndWarningInTheFlow) {
    // Per these cases, 0x8000 marks an error and 0x8001 a warning, each with flow 0. Other values
    // are signed 16-bit: 0xFFFE gives -2 and 0x8002 gives -32766.
    const MeasRecord error = Decode(3, Frame(0x3A, {0x00, 0x80}));
    EXPECT_EQ(error.flow, 0);
    EXPECT_EQ(error.ferror, 0x80);
    EXPECT_EQ(error.fwarning, 0);

    const MeasRecord warning = Decode(3, Frame(0x3A, {0x01, 0x80}));
    EXPECT_EQ(warning.flow, 0);
    EXPECT_EQ(warning.fwarning, 0x80);
    EXPECT_EQ(warning.ferror, 0);

    EXPECT_EQ(Decode(3, Frame(0x3A, {0xFE, 0xFF})).flow, -2);
    EXPECT_EQ(Decode(3, Frame(0x3A, {0x02, 0x80})).flow, -32766);
}

TEST(RecordDecoder, TypeTenKeepsIntegerVolumeAtZeroBeyondTwoBillion) {
    Bytes p{10, 0x01, 0x0C};
    // Payload: type byte 10, state, io_flags, then the float flow and float volume as raw bits,
    // then the frame sequence.
    Le32(p, std::bit_cast<std::uint32_t>(12.5F));
    Le32(p, std::bit_cast<std::uint32_t>(3e9F));
    p.push_back(7);
    const MeasRecord r = Decode(10, Frame(0x3F, p));
    EXPECT_FLOAT_EQ(r.vol_f, 3e9F);
    // 3e9 lies beyond int32, so only vol_f holds it and the integer vol stays 0.
    EXPECT_EQ(r.vol, 0);
    EXPECT_FLOAT_EQ(r.flow_f, 12.5F);
    EXPECT_EQ(r.flow, 12) << "12.5 rounds to the even neighbour";
    EXPECT_EQ(r.state, 0x01);
    EXPECT_EQ(r.io_flags, 0x0C);
    EXPECT_EQ(r.frame_seq, 7);
}

TEST(RecordDecoder, TypeTwoConvertsTimesToPicoseconds) {
    Bytes p;
    // Filled in type 2 order: int32 flow, 16-bit temperature, four status bytes, five 32-bit
    // fields, then four 16-bit fields.
    Le32(p, static_cast<std::uint32_t>(-1234));
    Le16(p, 93); // 23.25 degrees
    p.insert(p.end(), {0x01, 0x02, 0x03, 0x04});
    Le32(p, 1000000); // time_b
    Le32(p, 999000);  // time_f
    Le32(p, 10);      // fdev
    Le32(p, 555);     // vol
    Le32(p, 62500);   // mtime
    for (std::uint16_t v : {1, 2, 3, 4}) {
        Le16(p, v);
    }
    const MeasRecord r = Decode(2, Frame(0x36, p));
    EXPECT_EQ(r.flow, -1234);
    EXPECT_EQ(r.temp_k, 93);
    EXPECT_EQ(r.ferror, 0x01);
    EXPECT_EQ(r.gerror, 0x02);
    EXPECT_EQ(r.fwarning, 0x03);
    EXPECT_EQ(r.mode, 0x04);
    // Time fields scale at 1.905 ps per count: 1000000 gives 1905000, 999000 gives 1903095, and
    // fdev 10 gives 19.05, which rounds to 19. vol and mtime stay raw.
    EXPECT_EQ(r.time_b, 1905000);
    EXPECT_EQ(r.time_f, 1903095);
    EXPECT_EQ(r.fdev, 19);
    EXPECT_EQ(r.vol, 555);
    EXPECT_EQ(r.mtime, 62500);
    EXPECT_EQ(r.daca, 1);
    EXPECT_EQ(r.curr2, 4);
}

TEST(RecordDecoder, TimeConversionRoundsAndStaysWithinInt32) {
    // Halves go to the even neighbour: 2 × 1.25 = 2.5 gives 2, and 6 × 1.25 = 7.5 gives 8.
    EXPECT_EQ(TimeToPs(2, 1.25e-12), 2);   // 2.5 -> 2
    EXPECT_EQ(TimeToPs(6, 1.25e-12), 8);   // 7.5 -> 8
    EXPECT_EQ(TimeToPs(-2, 1.25e-12), -2); // -2.5 -> -2
    // 2e9 × 1.905 = 3.81e9 clamps to INT32_MAX, and its negative clamps to INT32_MIN. 1127000000 ×
    // 1.905 = 2146935000 is still below the limit.
    EXPECT_EQ(TimeToPs(2000000000, 1.905e-12), 2147483647);
    EXPECT_EQ(TimeToPs(-2000000000, 1.905e-12), -2147483648);
    EXPECT_EQ(TimeToPs(1127000000, 1.905e-12), 2146935000) << "no overflow below the limit";
}

TEST(RecordDecoder, TimeTiesGoToTheEvenPicosecondExactly) {
    // Counts whose product lies exactly halfway; in double some of them land a hair off it.
    struct Case {
        std::int32_t count;
        std::int32_t ps;
    };
    // 300 × 1.905 = 571.5 goes to 572, and 12100 × 1.905 = 23050.5 goes to 23050. 101 gives
    // 192.405, which is no tie and rounds to 192.
    for (const Case& c : {Case{100, 190}, Case{-100, -190}, Case{300, 572}, Case{2500, 4762},
                          Case{8300, 15812}, Case{12100, 23050}, Case{101, 192}, Case{0, 0}}) {
        EXPECT_EQ(TimeToPs(c.count, kDefaultTimeResolution), c.ps) << c.count;
    }
    // Ten zero bytes cover flow, temperature and the four status bytes, so the next int32 is
    // time_b. The payload is then padded with zeros to 38 bytes.
    Bytes p(10, 0);
    Le32(p, 100);
    p.resize(38, 0);
    EXPECT_EQ(Decode(2, Frame(0x36, p)).time_b, 190) << "decoded fields use the same rounding";
}

TEST(RecordDecoder, TypesFourAndFiveShareTheFirstChannelFields) {
    Bytes p4;
    Le32(p4, 77);
    // Eight time counts of 100 to 800 follow the flow, then ferror, gerror and the 16-bit dacb.
    for (int i = 0; i < 8; ++i) {
        Le32(p4, static_cast<std::uint32_t>(100 * (i + 1)));
    }
    p4.insert(p4.end(), {0x81, 0x02});
    Le16(p4, 999);
    const MeasRecord r4 = Decode(4, Frame(0x3C, p4));
    EXPECT_EQ(r4.flow, 77);
    EXPECT_EQ(r4.time_b_1, 190); // 100 counts: 190.5, the tie goes to the even picosecond
    // 600 counts × 1.905 = 1143, the sixth time.
    EXPECT_EQ(r4.time_f_3, 1143);
    EXPECT_EQ(r4.tdiff, 1334); // 1333.5
    EXPECT_EQ(r4.fdev, 1524);
    EXPECT_EQ(r4.ferror, 0x81);
    EXPECT_EQ(r4.gerror, 0x02);
    EXPECT_EQ(r4.dacb, 999);

    Bytes p5;
    Le32(p5, 11);
    Le32(p5, static_cast<std::uint32_t>(-22));
    // After the two int32 flows come ferror, ferror2 and gerror.
    p5.insert(p5.end(), {0x80, 0x40, 0x01});
    const MeasRecord r5 = Decode(5, Frame(0x37, p5));
    EXPECT_EQ(r5.flow, 11);
    EXPECT_EQ(r5.flow2, -22);
    EXPECT_EQ(r5.ferror, 0x80);
    EXPECT_EQ(r5.ferror2, 0x40);
    EXPECT_EQ(r5.gerror, 0x01);
}

TEST(RecordDecoder, TypeElevenFillsSlotsAndNamedFields) {
    struct Var {
        std::uint8_t number;
        std::uint32_t bits;
    };
    const std::vector<Var> vars{
        {130, std::bit_cast<std::uint32_t>(6.0F)},  // ml/min float
        {136, std::bit_cast<std::uint32_t>(20.1F)}, // temperature
        {26, 1000},                                 // deviation counts
        {27, 4242},                                 // volume
        {66, 0x1234},                               // device error, low byte
        {70, 0x80},                                 // flow error
        {71, 0x40},                                 // flow 2 error
        {73, 99},                                   // internal clock
    };
    // Type 11 payload: type byte, state, frame sequence, then for each variable a number byte and
    // a 32-bit value. The decoder keeps each pair in varNumber and varValue and also fills the
    // named fields.
    Bytes p{11, 0x21, 5};
    for (const Var& v : vars) {
        p.push_back(v.number);
        Le32(p, v.bits);
    }
    const MeasRecord r = Decode(11, Frame(0x3F, p));
    EXPECT_EQ(r.state, 0x21);
    EXPECT_EQ(r.frame_seq, 5);
    // Variable 130 in ml/min is scaled by 1000/60: 6.0 gives 100.0.
    EXPECT_FLOAT_EQ(r.flow_f, 100.0F);
    EXPECT_EQ(r.flow, 100);
    EXPECT_EQ(r.temp_k, 80); // round(20.1 x 4)
    // 1000 deviation counts × 1.905 = 1905.
    EXPECT_EQ(r.fdev, 1905);
    EXPECT_EQ(r.varValue[2], 1905u) << "times are stored converted";
    EXPECT_EQ(r.vol, 4242);
    EXPECT_EQ(r.gerror, 0x34);
    EXPECT_EQ(r.ferror, 0x80);
    EXPECT_EQ(r.ferror2, 0x40);
    EXPECT_EQ(r.mtime, 99);
    EXPECT_EQ(r.varNumber[0], 130);
    EXPECT_EQ(r.varValue[0], std::bit_cast<std::uint32_t>(6.0F)) << "the value as received";
    EXPECT_EQ(r.varNumber[7], 73);
}

TEST(RecordDecoder, TypeElevenFloatsBeyondRangeLeaveIntegersAlone) {
    // Type 11 with state 0 and sequence 0, then variable 129 set to infinity and variable 136 set
    // to 1e30.
    Bytes p{11, 0, 0, 129};
    Le32(p, std::bit_cast<std::uint32_t>(std::numeric_limits<float>::infinity()));
    p.push_back(136);
    Le32(p, std::bit_cast<std::uint32_t>(1e30F));
    const MeasRecord r = Decode(11, Frame(0x3F, p));
    EXPECT_EQ(r.flow, 0);
    EXPECT_EQ(r.temp_k, kNoTemperature);
}

TEST(RecordDecoder, StreamChecksumStartsFromTheAddressByte) {
    // The stream checksum covers the frame from the address byte, so its last byte matches. A
    // frame built with the request checksum must not match.
    const Bytes frame = Frame(0x35, Bytes(8, 0x11), 2);
    EXPECT_EQ(frame[0], 0xF2);
    EXPECT_EQ(StreamCheckSum(frame), frame.back());
    const Bytes asReply =
        flowsim::BuildFrame(0xF2, 0x35, Bytes(8, 0x11), flowsim::CheckSumKind::kRequest);
    EXPECT_NE(StreamCheckSum(asReply), asReply.back()) << "seeded with 0xF1, not with byte 0";
}

TEST(RecordDecoder, ShortFramesReadMissingBytesAsZero) {
    // Only the first payload byte is present: flow reads 5, and later fields such as curr2 read 0.
    const Bytes frame{0xF1, 0x00, 0x2B, 0x36, 0x05};
    const MeasRecord r = Decode(2, frame);
    EXPECT_EQ(r.flow, 5);
    EXPECT_EQ(r.curr2, 0);
}

} // namespace
} // namespace flow

/*
 * Pins down the checksum functions, the frame builder and the frame receiver with fixed byte
 * sequences. RequestCheckSum, StreamCheckSum and ChainedCheckSum are compared against known values
 * and against each other, and every result stays below 0x40. BuildFrame must lay out the start
 * byte, a two-byte total length, the code, the payload and a checksum. FrameReceiver gets bytes
 * with timestamps through Push, and Take drains the requests that are complete. It is run over a
 * table of clean, noisy and damaged inputs, plus cases for the request fields and for a pause
 * inside a frame.
 */
#include "flowsim/checksum.h"
#include "flowsim/frame.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace flowsim {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(SimChecksum, KnownAnswers) {
    // A ping to address 3 is F3 00 05 29 1E.
    const Bytes ping{0xF3, 0x00, 0x05, 0x29};
    EXPECT_EQ(RequestCheckSum(ping), 0x1E);
    // Nothing covered: the seed's low six bits.
    EXPECT_EQ(ChainedCheckSum(0xF1, {}), 0x31);
    // Streamed records seed with their first byte; for address 1 that is the request seed.
    const Bytes record{0xF1, 0x00, 0x05, 0x29};
    EXPECT_EQ(StreamCheckSum(record), RequestCheckSum(record));
    const Bytes record2{0xF2, 0x00, 0x05, 0x29};
    EXPECT_EQ(StreamCheckSum(record2), ChainedCheckSum(0xF2, Bytes{0x00, 0x05, 0x29}));
    EXPECT_NE(StreamCheckSum(record2), RequestCheckSum(record2));
}

TEST(SimChecksum, AlwaysSixBits) {
    Bytes data;
    // Checks every prefix from 1 to 300 bytes with three seeds, including 0x00 and 0xFF.
    for (int i = 0; i < 300; ++i) {
        data.push_back(static_cast<std::uint8_t>(i * 37 + 11));
        for (const std::uint8_t seed : {0x00, 0xF1, 0xFF}) {
            EXPECT_LT(ChainedCheckSum(seed, data), 0x40);
        }
    }
}

TEST(SimFrame, BuildsHeaderLengthAndChecksum) {
    EXPECT_EQ(BuildFrame(0xF3, 0x29, {}, CheckSumKind::kRequest),
              (Bytes{0xF3, 0x00, 0x05, 0x29, 0x1E}));
    const Bytes payload(64, 0xAB);
    const Bytes frame = BuildFrame(0xF1, 0x13, payload, CheckSumKind::kStream);
    // 4 header bytes plus 64 payload bytes plus 1 checksum byte gives 69, written as the
    // big-endian length 00 45.
    ASSERT_EQ(frame.size(), 69U);
    EXPECT_EQ(frame[1], 0x00);
    EXPECT_EQ(frame[2], 69);
    EXPECT_EQ(frame.back(), StreamCheckSum(std::span(frame).first(68)));
}

struct ReceiverCase {
    const char* name;
    Bytes input;
    std::vector<Bytes> payloads; // payload of each request taken, in order
};

class SimFrameReceiverCases : public testing::TestWithParam<ReceiverCase> {};

TEST_P(SimFrameReceiverCases, TakesTheGoodFrames) {
    const ReceiverCase& c = GetParam();
    FrameReceiver receiver(20'000);
    std::vector<Bytes> got;
    Micros t = 0;
    for (const std::uint8_t b : c.input) {
        // Bytes come 100 µs apart, far inside the 20 ms timeout.
        receiver.Push(b, t += 100);
        // Draining after every byte records frames in arrival order, and each frame only once.
        while (const std::optional<Request> r = receiver.Take()) {
            got.push_back(r->payload);
        }
    }
    EXPECT_EQ(got, c.payloads) << c.name;
}

const Bytes kPing3{0xF3, 0x00, 0x05, 0x29, 0x1E};
// The last byte is overwritten by WithChecksum before use.
const Bytes kBreaks{0xF1, 0x00, 0x06, 0x2B, 0x81, 0x00};

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

Bytes WithChecksum(Bytes frame) {
    // Replaces the final byte with the request checksum of everything before it, so the input must
    // already have room for that byte.
    frame.back() = RequestCheckSum(std::span(frame).first(frame.size() - 1));
    return frame;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimFrameReceiverCases,
    testing::Values(
        ReceiverCase{"ping", kPing3, {Bytes{}}},
        ReceiverCase{
            "two back to back", Cat({kPing3, WithChecksum(kBreaks)}), {Bytes{}, Bytes{0x81}}},
        ReceiverCase{"noise before", Cat({Bytes{0x00, 0x13, 0x55}, kPing3}), {Bytes{}}},
        ReceiverCase{"stray start byte before", Cat({Bytes{0xF5}, kPing3}), {Bytes{}}},
        ReceiverCase{"stray start and zero before", Cat({Bytes{0xF5, 0x00}, kPing3}), {Bytes{}}},
        ReceiverCase{"bad checksum", Bytes{0xF3, 0x00, 0x05, 0x29, 0x1F}, {}},
        ReceiverCase{"bad checksum then good",
                     Cat({Bytes{0xF3, 0x00, 0x05, 0x29, 0x1F}, kPing3}),
                     {Bytes{}}},
        ReceiverCase{"length too short", Bytes{0xF3, 0x00, 0x04, 0x29}, {}},
        ReceiverCase{"length too long", Cat({Bytes{0xF3, 0x00, 0x49}, kPing3}), {Bytes{}}},
        ReceiverCase{"false start holds frames back, loses none",
                     Cat({Bytes{0xF1, 0x00, 0x0A}, kPing3, kPing3}),
                     {Bytes{}, Bytes{}}},
        ReceiverCase{"longest request",
                     WithChecksum(Cat({Bytes{0xF1, 0x00, 72, 0x13, 0x00, 0xF0, 0x00},
                                       Bytes(64, 0x5A), Bytes{0x00}})),
                     {Cat({Bytes{0x00, 0xF0, 0x00}, Bytes(64, 0x5A)})}}),
    [](const testing::TestParamInfo<ReceiverCase>& info) {
        // Parameter names may only hold letters, digits and underscores, so "two back to back"
        // becomes "two_back_to_back".
        std::string name = info.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

TEST(SimFrameReceiver, AddressAndCodeOfTheRequest) {
    FrameReceiver receiver(20'000);
    for (const std::uint8_t b : kPing3) {
        receiver.Push(b, 500);
    }
    const std::optional<Request> r = receiver.Take();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->address, 3);
    EXPECT_EQ(r->code, 0x29);
    // Every byte arrived at 500, so end is the time of the last byte.
    EXPECT_EQ(r->end, 500);
    EXPECT_FALSE(r->Broadcast());
}

TEST(SimFrameReceiver, PauseInsideAFrameDiscardsIt) {
    FrameReceiver receiver(20'000);
    receiver.Push(0xF3, 0);
    receiver.Push(0x00, 100);
    receiver.Push(0x05, 200);
    // The rest comes too late: the receiver has given up on the first three bytes.
    receiver.Push(0x29, 30'000);
    receiver.Push(0x1E, 30'100);
    EXPECT_FALSE(receiver.Take());
    for (const std::uint8_t b : kPing3) {
        receiver.Push(b, 30'200);
    }
    // A complete ping after the reset is accepted again.
    EXPECT_TRUE(receiver.Take());
}

} // namespace
} // namespace flowsim

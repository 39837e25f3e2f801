/*
 * Checks Line, the simulated wire that releases bytes at their arrival times, and Faults, which
 * rewrites outgoing frames into delayed Chunks. Line is either paced at one byte per ten bit times
 * or unpaced, and the tests cover queueing, Purge and CutAfter. A Faults object is armed with
 * one-shot, counted or every-frame faults, or random ones, and then applied frame by frame.
 */
#include "flowsim/faults.h"
#include "flowsim/line.h"

#include <gtest/gtest.h>

#include <vector>

namespace flowsim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Sizes the buffer by Available and then trims it to the count that Read reports.
Bytes Drain(Line& line, Micros now) {
    Bytes out(line.Available(now));
    out.resize(line.Read(out, now));
    return out;
}

TEST(SimLine, PacedBytesTakeTenBitTimes) {
    // ByteTime(n) is the arrival offset of byte index n, which is (n + 1) times 10 bits at 115200
    // baud, rounded up: 86.8 us gives 87.
    EXPECT_EQ(Line::ByteTime(0), 87);            // 86.8 us, rounded up
    EXPECT_EQ(Line::ByteTime(8), 782);           // 9 bytes: 781.25 us
    EXPECT_EQ(Line::ByteTime(11519), 1'000'000); // 11520 bytes a second

    Line line(true);
    const Bytes frame{1, 2, 3, 4, 5};
    // Send returns when the last byte arrives: five bytes sent at 1000 end at 1000 + ByteTime(4).
    EXPECT_EQ(line.Send(frame, 1000), 1000 + Line::ByteTime(4));
    EXPECT_EQ(line.NextByteTime(), 1087);
    // A byte counts as available only once its arrival time has been reached, so at 1086 nothing
    // is in.
    EXPECT_EQ(line.Available(1086), 0U);
    EXPECT_EQ(line.Available(1087), 1U);
    EXPECT_EQ(line.Available(1000 + Line::ByteTime(4)), 5U);
}

TEST(SimLine, FramesQueueBehindEachOther) {
    Line line(true);
    const Micros first_end = line.Send(Bytes{1, 2}, 0);
    // Offered while the first is still on the wire: starts when the line is free.
    EXPECT_EQ(line.StartTime(10), first_end);
    const Micros second_end = line.Send(Bytes{3}, 10);
    // The queued single byte lands one byte time after the first frame ends.
    EXPECT_EQ(second_end, first_end + Line::ByteTime(0));
    EXPECT_EQ(Drain(line, second_end), (Bytes{1, 2, 3}));
}

TEST(SimLine, UnpacedFramesArriveAtOnce) {
    Line line(false);
    // Unpaced, Send returns the send time itself. All bytes appear at that moment and none before,
    // and no byte time stays pending.
    EXPECT_EQ(line.Send(Bytes{7, 8, 9}, 500), 500);
    EXPECT_EQ(line.Available(499), 0U);
    EXPECT_EQ(Drain(line, 500), (Bytes{7, 8, 9}));
    EXPECT_FALSE(line.NextByteTime());
}

TEST(SimLine, PurgeDropsOnlyWhatHasArrived) {
    Line line(true);
    line.Send(Bytes{1, 2, 3, 4}, 0);
    // At ByteTime(1), bytes 0 and 1 have arrived and are dropped, while bytes 3 and 4 are still in
    // flight and survive.
    line.Purge(Line::ByteTime(1)); // two bytes are in
    EXPECT_EQ(Drain(line, 1'000'000), (Bytes{3, 4}));
}

TEST(SimLine, CutLosesBytesStillOnTheWay) {
    Line line(true);
    line.Send(Bytes{1, 2, 3, 4}, 0);
    // Bytes due after the cut time are lost, so only 1 and 2 are delivered.
    line.CutAfter(Line::ByteTime(1));
    EXPECT_EQ(Drain(line, 1'000'000), (Bytes{1, 2}));
    EXPECT_TRUE(line.ActiveSince(0));
    EXPECT_FALSE(line.ActiveSince(1));
}

// Concatenates the chunks in order and ignores their delays.
Bytes Flatten(const std::vector<Chunk>& chunks) {
    Bytes all;
    for (const Chunk& c : chunks) {
        all.insert(all.end(), c.bytes.begin(), c.bytes.end());
    }
    return all;
}

const Bytes kReply{0xF3, 0x00, 0x06, 0x2C, 0x81, 0x10};

struct FaultCase {
    const char* name;
    void (*arm)(Faults&);
    Bytes expected;
};

class SimFaultCases : public testing::TestWithParam<FaultCase> {};

// A plain fault is one-shot: it changes the first frame and lets the second pass unchanged. The
// "index past the end" case shows that a frame counts as touched even when nothing in it changed.
TEST_P(SimFaultCases, ChangesOneFrameThenStops) {
    Faults faults;
    GetParam().arm(faults);
    EXPECT_EQ(Flatten(faults.Apply(kReply)), GetParam().expected);
    EXPECT_EQ(Flatten(faults.Apply(kReply)), kReply);
    EXPECT_EQ(faults.FramesTouched(), 1U);
}

// Worked cases on kReply: drop removes index 2 (0x06), truncate keeps 3 bytes, corrupt XORs 0x81
// with 0x0F to give 0x8E, wrong address turns 0xF3 into 0xF4, and wrong code turns 0x2C into 0x2D.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SimFaultCases,
    testing::Values(
        FaultCase{"drop", [](Faults& f) { f.DropByte(2); }, Bytes{0xF3, 0x00, 0x2C, 0x81, 0x10}},
        FaultCase{"truncate", [](Faults& f) { f.Truncate(3); }, Bytes{0xF3, 0x00, 0x06}},
        FaultCase{"corrupt", [](Faults& f) { f.CorruptByte(4, 0x0F); },
                  Bytes{0xF3, 0x00, 0x06, 0x2C, 0x8E, 0x10}},
        FaultCase{"wrong address", [](Faults& f) { f.WrongAddress(); },
                  Bytes{0xF4, 0x00, 0x06, 0x2C, 0x81, 0x10}},
        FaultCase{"wrong code", [](Faults& f) { f.WrongCode(); },
                  Bytes{0xF3, 0x00, 0x06, 0x2D, 0x81, 0x10}},
        FaultCase{"stray",
                  [](Faults& f) {
                      f.InsertBefore({0x55, 0xAA});
                  },
                  Bytes{0x55, 0xAA, 0xF3, 0x00, 0x06, 0x2C, 0x81, 0x10}},
        FaultCase{"index past the end", [](Faults& f) { f.DropByte(40); }, kReply}),
    [](const testing::TestParamInfo<FaultCase>& info) {
        // Parameter names may not contain spaces, so the spaces become underscores.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(SimFaults, AcknowledgeFaults) {
    Faults faults;
    faults.WrongCode();
    faults.WrongAddress();
    // 0x13 from device 3: "ACK wrong" (0x2?) and address 4.
    EXPECT_EQ(Flatten(faults.Apply(Bytes{0x13})), (Bytes{0x24}));
}

TEST(SimFaults, DelaySplitsTheFrame) {
    Faults faults;
    // The frame splits before index 3, and only the second chunk carries the 5000 delay.
    faults.DelayByte(3, 5000);
    const std::vector<Chunk> chunks = faults.Apply(kReply);
    ASSERT_EQ(chunks.size(), 2U);
    EXPECT_EQ(chunks[0].delay, 0);
    EXPECT_EQ(chunks[0].bytes, (Bytes{0xF3, 0x00, 0x06}));
    EXPECT_EQ(chunks[1].delay, 5000);
    EXPECT_EQ(chunks[1].bytes, (Bytes{0x2C, 0x81, 0x10}));
}

// The address fault is applied before the corruption: 0x13 becomes 0x14 and then 0x14 XOR 0x01
// gives 0x15. After the two counted frames only the every-frame XOR remains, giving 0x12.
TEST(SimFaults, CountsAndEveryFrame) {
    Faults faults;
    faults.WrongAddress(2);
    faults.CorruptByte(0, 0x01, Faults::kEveryFrame);
    EXPECT_EQ(Flatten(faults.Apply(Bytes{0x13}))[0], 0x15);
    EXPECT_EQ(Flatten(faults.Apply(Bytes{0x13}))[0], 0x15);
    EXPECT_EQ(Flatten(faults.Apply(Bytes{0x13}))[0], 0x12);
    EXPECT_EQ(Flatten(faults.Apply(Bytes{0x13}))[0], 0x12);
    // Clear also removes the every-frame fault.
    faults.Clear();
    EXPECT_EQ(Flatten(faults.Apply(Bytes{0x13}))[0], 0x13);
    faults.WrongAddress(0); // nothing to do
    EXPECT_EQ(Flatten(faults.Apply(Bytes{0x13}))[0], 0x13);
}

TEST(SimFaults, RandomFaultsRepeatForTheSameSeed) {
    const Bytes frame(2000, 0x42);
    const auto run = [&](std::uint64_t seed) {
        Faults faults;
        faults.SetRandom(0.05, 0.05, seed);
        return Flatten(faults.Apply(frame));
    };
    const Bytes a = run(7);
    EXPECT_EQ(a, run(7));
    EXPECT_NE(a, run(8));
    // About 5 % dropped and 5 % of the rest changed.
    EXPECT_GT(a.size(), 1800U);
    EXPECT_LT(a.size(), 1960U);
    const auto changed =
        std::count_if(a.begin(), a.end(), [](std::uint8_t b) { return b != 0x42; });
    EXPECT_GT(changed, 40);
    EXPECT_LT(changed, 170);
}

} // namespace
} // namespace flowsim

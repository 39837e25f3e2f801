#include "sim_test_host.h"

#include "flowsim/bytes.h"
#include "flowsim/checksum.h"
#include "flowsim/line.h"

#include <gtest/gtest.h>

namespace flowsim::test {
namespace {

struct StreamCase {
    int mode;
    std::uint8_t code;
    std::size_t length;
};

class SimStreaming : public testing::TestWithParam<StreamCase> {};

// Splits a stream that starts on a record boundary into records of `length` bytes.
std::vector<Bytes> Records(const Bytes& stream, std::size_t length) {
    std::vector<Bytes> records;
    for (std::size_t at = 0; at + length <= stream.size(); at += length) {
        records.emplace_back(stream.begin() + static_cast<long>(at),
                             stream.begin() + static_cast<long>(at + length));
    }
    return records;
}

TEST_P(SimStreaming, RecordsAtTheSerialTime) {
    const StreamCase& c = GetParam();
    TestHost host;
    SensorConfig config = ConfigOf("v250", 2);
    config.serial_mode = c.mode;
    config.serial_time_ticks = 3125; // 50 ms
    Sensor& sensor = host.Add(config);
    EXPECT_EQ(sensor.StreamingMode(), c.mode);

    const Bytes stream = host.Collect(1'000'000);
    ASSERT_EQ(stream.size(), 20 * c.length); // one record every 50 ms
    std::uint8_t sequence = 0;
    for (const Bytes& r : Records(stream, c.length)) {
        EXPECT_EQ(r[0], 0xF2);
        EXPECT_EQ(GetBe16(r, 1), c.length);
        EXPECT_EQ(r[3], c.code);
        // The stream checksum starts from byte 0 (0xF2), not from 0xF1.
        EXPECT_EQ(r.back(), ChainedCheckSum(0xF2, std::span(r).subspan(1, r.size() - 2)));
        if (c.code == 0x3F) {
            EXPECT_EQ(r[4], c.mode);
            EXPECT_EQ(r[c.mode == 11 ? 6 : 15], sequence++);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, SimStreaming,
                         testing::Values(StreamCase{1, 0x35, 13}, StreamCase{2, 0x36, 43},
                                         StreamCase{3, 0x3A, 7}, StreamCase{4, 0x3C, 45},
                                         StreamCase{5, 0x37, 16}, StreamCase{9, 0x3F, 17},
                                         StreamCase{10, 0x3F, 17},
                                         // The standard P11 list: 6 variables.
                                         StreamCase{11, 0x3F, 38}));

TEST(SimStreamingRules, NoAnswersWhileStreaming) {
    TestHost host;
    SensorConfig config = ConfigOf("v250");
    config.serial_mode = 1;
    Sensor& sensor = host.Add(config);
    host.Wait(1000);
    host.Purge();
    host.Send(1, 0x29);
    // Within 50 ms only the stream can arrive, and there is no record due before 100 ms.
    EXPECT_TRUE(host.Read(1, 50'000).empty());
    // But requests are carried out: reset volume, start boot.
    host.Wait(2'000'000);
    host.Send(1, 0x39);
    host.Wait(1000);
    EXPECT_LT(sensor.Volume(), 2.0);
    host.Send(1, 0x22);
    host.Wait(100'000);
    EXPECT_EQ(sensor.StreamingMode(), 0);
    host.Purge();
    EXPECT_EQ(host.Exchange(1, 0x29, {}, 1), Bytes{0x11});
    // The boot loader does not stream.
    EXPECT_TRUE(host.Collect(500'000).empty());
}

TEST(SimStreamingRules, AnswersWhileStreamingWhenAsked) {
    TestHost host;
    SensorConfig config = ConfigOf("v250");
    config.serial_mode = 2;
    config.answer_in_auto_mode = true;
    host.Add(config);
    EXPECT_EQ(host.Exchange(1, 0x29, {}, 1), Bytes{0x11});
}

TEST(SimStreamingRules, PacedRecordsLeaveByteByByte) {
    TestHost host(true);
    SensorConfig config = ConfigOf("v250");
    config.serial_mode = 2;
    config.serial_time_ticks = 1; // as fast as the line allows
    host.Add(config);
    const Bytes stream = host.Collect(1'000'000);
    // 43-byte records back to back at 11520 bytes a second.
    EXPECT_NEAR(static_cast<double>(stream.size()), 11520.0, 2 * 43.0);
    EXPECT_EQ(stream[0], 0xF1);
    EXPECT_EQ(stream[43], 0xF1);
}

TEST(SimStreamingRules, TestFlowFromTheParameterBlock) {
    TestHost host;
    SensorConfig config = ConfigOf("v242");
    config.serial_mode = 1;
    Sensor& sensor = host.Add(config);
    // F_flowtest on: 250 ul/s (an integer on this generation).
    const std::uint16_t acp = config.type.acp;
    SetLe32(sensor.CodeFlash(), acp + 0xD6, 250);
    sensor.SealParameterBlock();
    host.Send(1, 0x16);
    host.Wait(1'000'000);
    host.Purge();
    const Bytes stream = host.Collect(100'000);
    ASSERT_EQ(stream.size(), 13U);
    EXPECT_EQ(Int32At(stream, 4), 250);
}

} // namespace
} // namespace flowsim::test

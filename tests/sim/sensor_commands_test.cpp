#include "sim_test_host.h"

#include "flowsim/bytes.h"
#include "flowsim/checksum.h"

#include <gtest/gtest.h>

#include <cmath>

namespace flowsim::test {
namespace {

// Header, length and checksum of a data reply to `code` from the address `address`.
void ExpectReplyFrame(const Bytes& reply, std::uint8_t address, std::uint8_t code,
                      std::size_t length) {
    ASSERT_EQ(reply.size(), length);
    EXPECT_EQ(reply[0], 0xF0 | address);
    EXPECT_EQ(GetBe16(reply, 1), length);
    EXPECT_EQ(reply[3], code);
    EXPECT_EQ(reply.back(), ChainedCheckSum(0xF1, std::span(reply).subspan(1, length - 2)));
}

FlowProfile StillWater(double drift) {
    FlowProfile p;
    p.mean = 0.0;
    p.amplitude = 0.0;
    p.noise = 0.0;
    p.zero_drift = drift;
    return p;
}

TEST(SimSensorCommands, PingKnownAnswer) {
    TestHost host;
    Sensor& sensor = host.Add(ConfigOf("v250", 3));
    const Bytes ping{0xF3, 0x00, 0x05, 0x29, 0x1E};
    host.Write(ping);
    EXPECT_EQ(host.Read(1), Bytes{0x13});
    EXPECT_EQ(sensor.RequestsAccepted(), 1U);
    EXPECT_EQ(sensor.LastRequestCode(), 0x29);
    // The acknowledge left after the reply latency, not before.
    EXPECT_EQ(host.Now(), SensorConfig{}.timings.reply_latency);
    // Another address or a broken checksum: no answer.
    host.Write(Bytes{0xF4, 0x00, 0x05, 0x29, 0x1E});
    host.Write(Bytes{0xF3, 0x00, 0x05, 0x29, 0x1F});
    EXPECT_TRUE(host.Read(1, 100'000).empty());
    EXPECT_EQ(sensor.RequestsAccepted(), 1U);
}

struct ShapeCase {
    const char* preset;
    std::uint8_t code;
    Bytes payload;
    std::size_t reply_length; // 1: acknowledge
};

class SimReplyShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(SimReplyShapes, EchoAddressCodeLengthAndChecksum) {
    const ShapeCase& c = GetParam();
    TestHost host;
    host.Add(ConfigOf(c.preset, 5));
    const Bytes reply = host.Exchange(5, c.code, c.payload, c.reply_length + 1, 200'000);
    if (c.reply_length == 1) {
        EXPECT_EQ(reply, Bytes{0x15});
    } else {
        ExpectReplyFrame(reply, 5, c.code, c.reply_length);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Application, SimReplyShapes,
    testing::Values(
        ShapeCase{"v250", 0x35, {}, 13}, ShapeCase{"v250", 0x36, {}, 43},
        ShapeCase{"v250", 0x37, {}, 16}, ShapeCase{"v250", 0x3A, {}, 7},
        ShapeCase{"v250", 0x3C, {}, 45}, ShapeCase{"v250", 0x3F, {9, 0, 1}, 17},
        ShapeCase{"v250", 0x3F, {10, 1, 2}, 17}, ShapeCase{"v250", 0x3F, {11, 0, 3, 1, 27, 73}, 23},
        ShapeCase{"v250", 0x3F, {11, 0, 3, 1, 2, 3, 4, 5, 6, 7, 8}, 48},
        ShapeCase{"v250", 0x3F, {11, 0, 3}, 8}, ShapeCase{"v250", 0x25, {}, 21},
        ShapeCase{"kx04", 0x25, {}, 85}, ShapeCase{"v242", 0x25, {}, 21},
        ShapeCase{"v250", 0x29, {}, 1}, ShapeCase{"v250", 0x2B, {0x81}, 1},
        ShapeCase{"v250", 0x2C, {}, 6}, ShapeCase{"v250", 0x2D, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 14},
        ShapeCase{"v250", 0x2D, {1, 2, 9, 0, 0, 0, 0, 0, 0}, 14}, ShapeCase{"v242", 0x33, {}, 13},
        ShapeCase{"v242", 0x34, {1, 0, 0, 0, 0}, 13}, ShapeCase{"v250", 0x33, {0, 0, 0, 0, 0}, 10},
        ShapeCase{"v250", 0x33, {0x80, 0, 0, 0, 0}, 10},
        ShapeCase{"v250", 0x17, {0, 0x04, 0x00, 64}, 72},
        ShapeCase{"v250", 0x12, {0, 0x20, 0x00, 1, 2, 3}, 1}));

struct SilentCase {
    const char* preset;
    std::uint8_t code;
    Bytes payload;
};

class SimNoReply : public testing::TestWithParam<SilentCase> {};

TEST_P(SimNoReply, SaysNothing) {
    const SilentCase& c = GetParam();
    TestHost host;
    Sensor& sensor = host.Add(ConfigOf(c.preset, 2));
    EXPECT_TRUE(host.Exchange(2, c.code, c.payload, 1, 50'000).empty());
    EXPECT_EQ(sensor.CurrentFirmware(), Firmware::kApplication);
}

INSTANTIATE_TEST_SUITE_P(
    Application, SimNoReply,
    testing::Values(SilentCase{"v250", 0x16, {}},            // restart: no reply
                    SilentCase{"v250", 0x39, {}},            // reset volume: no reply
                    SilentCase{"v250", 0x15, {}},            // boot ident: boot loader only
                    SilentCase{"v250", 0x11, {0, 0, 0, 16}}, // code flash: boot loader only
                    SilentCase{"v250", 0x19, {0, 0, 0, 16}}, // EEPROM: boot loader only
                    SilentCase{"v250", 0x13, {0, 0, 0, 1}},
                    SilentCase{"v250", 0x35, {0}}, // wrong request length
                    SilentCase{"v250", 0x29, {0}},
                    SilentCase{"v250", 0x3F, {12, 0, 0}}, // no such type
                    SilentCase{"v250", 0x3F, {9, 0, 0, 1}},
                    SilentCase{"v250", 0x3F, {11, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
                    SilentCase{"v250", 0x2D, {0, 3, 0, 0, 0, 0, 0, 0, 0}},
                    SilentCase{"v250", 0x17, {0, 0, 0, 0}},  // count 0
                    SilentCase{"v250", 0x17, {0, 0, 0, 65}}, // count above 64
                    SilentCase{"v250", 0x33, {}},            // old forms on newer firmware
                    SilentCase{"v250", 0x34, {0, 0, 0, 0, 0}},
                    SilentCase{"v250", 0x33, {4, 0, 0, 0, 0}}, // no such mode
                    SilentCase{"v242", 0x33, {0, 0, 0, 0, 0}}, // combined form on older firmware
                    SilentCase{"v242", 0x34, {2, 0, 0, 0, 0}},
                    SilentCase{"v250", 0x42, {}})); // unknown command

TEST(SimSensorCommands, MeasuredDataType2IsPlausible) {
    TestHost host;
    // A flow inside the range of current output 1.
    SensorConfig config = ConfigOf("v250");
    config.flow.mean = 500.0;
    config.flow.amplitude = 300.0;
    host.Add(config);
    host.Wait(3'000'000);
    const Bytes a = host.Exchange(1, 0x36, {}, 43);
    host.Wait(1'000'000);
    const Bytes b = host.Exchange(1, 0x36, {}, 43);
    ASSERT_EQ(a.size(), 43U);
    ASSERT_EQ(b.size(), 43U);
    const std::int32_t flow = Int32At(a, 4);
    EXPECT_GT(flow, 150);
    EXPECT_LT(flow, 850);
    const auto temp_quarter = static_cast<std::int16_t>(GetLe16(a, 8));
    EXPECT_NEAR(temp_quarter / 4.0, 23.5, 1.5);
    EXPECT_EQ(a[10], 0x00); // ferror
    EXPECT_EQ(a[11], 0x00); // gerror
    const std::int32_t time_b = Int32At(a, 14);
    const std::int32_t time_f = Int32At(a, 18);
    EXPECT_NEAR(time_b * 1.905e-12, 40.5e-6, 1e-6); // a few cm of water
    EXPECT_GT(time_b, time_f);                      // positive flow: against it takes longer
    // One second of the 16 us clock between the two readings.
    const std::int32_t mtime_a = Int32At(a, 30);
    const std::int32_t mtime_b = Int32At(b, 30);
    EXPECT_NEAR(mtime_b - mtime_a, 62'500, 100);
    // The volume grew by about one second of flow.
    const std::int32_t vol_a = Int32At(a, 26);
    const std::int32_t vol_b = Int32At(b, 26);
    EXPECT_NEAR(vol_b - vol_a, (flow + Int32At(b, 4)) / 2.0, 60.0);
    // Output 1 runs 4..20 mA over 0..1000 ul/s.
    const std::uint16_t curr1 = GetLe16(a, 38);
    EXPECT_NEAR(curr1, 400 + 1.6 * flow, 2.0);
}

TEST(SimSensorCommands, Type3CarriesErrorAndFlow) {
    TestHost host;
    Sensor& sensor = host.Add(ConfigOf("v242"));
    sensor.SetFlowProfile(StillWater(0.0));
    Bytes r = host.Exchange(1, 0x3A, {}, 7);
    ASSERT_EQ(r.size(), 7U);
    EXPECT_EQ(GetLe16(r, 4), 0x0000);
    sensor.SetSignalLost(true);
    r = host.Exchange(1, 0x3A, {}, 7);
    ASSERT_EQ(r.size(), 7U);
    EXPECT_EQ(GetLe16(r, 4), 0x8000);
    r = host.Exchange(1, 0x35, {}, 13);
    ASSERT_EQ(r.size(), 13U);
    EXPECT_EQ(r[10], 0x80); // ferror: flow invalid
}

TEST(SimSensorCommands, SelectableTypesEchoTheCounterAndResetVolume) {
    TestHost host;
    host.Add(ConfigOf("v250"));
    host.Wait(2'000'000);
    Bytes r = host.Exchange(1, 0x3F, Bytes{9, 1, 0x7E}, 17);
    ASSERT_EQ(r.size(), 17U);
    EXPECT_EQ(r[4], 9);
    EXPECT_EQ(r[15], 0x7E);
    EXPECT_GT(Int32At(r, 11), 100); // two seconds of flow
    // The auto reset flag cleared the counter after that answer.
    r = host.Exchange(1, 0x3F, Bytes{10, 0, 0x7F}, 17);
    ASSERT_EQ(r.size(), 17U);
    EXPECT_EQ(r[4], 10);
    EXPECT_EQ(r[15], 0x7F);
    EXPECT_LT(FloatAt(r, 11), 50.0F);
    EXPECT_GT(FloatAt(r, 7), 100.0F);
}

TEST(SimSensorCommands, Type11ReportsTheAskedVariables) {
    TestHost host;
    Sensor& sensor = host.Add(ConfigOf("v250"));
    FlowProfile p = StillWater(0.0);
    p.mean = 1234.0;
    sensor.SetFlowProfile(p);
    host.Wait(1'000'000);
    const Bytes vars{1, 2, 129, 130, 136, 27, 0, 99};
    Bytes request{11, 0, 0x33};
    request.insert(request.end(), vars.begin(), vars.end());
    const Bytes r = host.Exchange(1, 0x3F, request, 48);
    ExpectReplyFrame(r, 1, 0x3F, 48);
    EXPECT_EQ(r[4], 11);
    EXPECT_EQ(r[6], 0x33);
    for (std::size_t i = 0; i < vars.size(); ++i) {
        EXPECT_EQ(r[7 + 5 * i], vars[i]);
    }
    const auto value = [&](std::size_t slot) { return Int32At(r, 8 + 5 * slot); };
    const auto fvalue = [&](std::size_t slot) { return FloatAt(r, 8 + 5 * slot); };
    EXPECT_EQ(value(0), 1234);
    EXPECT_EQ(value(1), 74); // 1234 ul/s = 74.04 ml/min
    EXPECT_FLOAT_EQ(fvalue(2), 1234.0F);
    EXPECT_NEAR(fvalue(3), 74.04F, 0.01F);
    EXPECT_NEAR(fvalue(4), 23.5F, 1.5F);
    EXPECT_NEAR(value(5), 1234, 15); // about one second of flow
    EXPECT_EQ(value(6), 0);
    EXPECT_EQ(value(7), 0);
}

TEST(SimSensorCommands, ReadIdentLongAndShort) {
    TestHost host;
    SensorConfig config = ConfigOf("kx04", 4);
    config.ident.serial_no = 4711;
    host.Add(config);
    Bytes r = host.Exchange(4, 0x25, {}, 85);
    ExpectReplyFrame(r, 4, 0x25, 85);
    EXPECT_EQ(r[4 + 0], 4);  // device address
    EXPECT_EQ(r[4 + 1], 19); // flow sensor
    EXPECT_EQ(r[4 + 2], 4);  // series
    EXPECT_EQ(r[4 + 3], 1);  // sub type
    EXPECT_EQ(r[4 + 4], 2);  // model
    EXPECT_EQ(Int32At(r, 4 + 8), 4711);
    EXPECT_EQ(GetLe16(r, 4 + 12), 250);
    EXPECT_EQ(Int32At(r, 4 + 18), 0xF000);
    EXPECT_EQ(GetLe16(r, 4 + 22), 1024);
    EXPECT_EQ(Int32At(r, 4 + 36), 0xFC00);
    EXPECT_EQ(r[4 + 45], 0xFF);
    EXPECT_EQ(r[4 + 48], 'f');

    TestHost old;
    SensorConfig short_config = ConfigOf("v242", 2);
    short_config.ident.serial_no = 70000; // kept as its low 16 bits
    old.Add(short_config);
    r = old.Exchange(2, 0x25, {}, 21);
    ExpectReplyFrame(r, 2, 0x25, 21);
    EXPECT_EQ(r[4 + 0], 2);
    EXPECT_EQ(r[4 + 1], 19);
    EXPECT_EQ(GetLe16(r, 4 + 5), 242);
    EXPECT_EQ(GetLe16(r, 4 + 7), 70000 & 0xFFFF);
    // Past the short record the EEPROM is erased.
    EXPECT_EQ(r[4 + 11], 0xFF);
}

TEST(SimSensorCommands, BreaksRoundTrip) {
    TestHost host;
    Sensor& sensor = host.Add(ConfigOf("v250"));
    EXPECT_EQ(host.Exchange(1, 0x2B, Bytes{0x81}, 1), Bytes{0x11});
    EXPECT_EQ(sensor.Breaks(), 0x81);
    const Bytes r = host.Exchange(1, 0x2C, {}, 6);
    ASSERT_EQ(r.size(), 6U);
    EXPECT_EQ(r[4], 0x81);
}

TEST(SimSensorCommands, OutputCalibrationDrivesTheOutputs) {
    TestHost host;
    host.Add(ConfigOf("v250"));
    // Write output 1: cal0 -5, cal20 3810, set point 20 mA.
    Bytes write{1, 0, 2};
    AppendLe16(write, static_cast<std::uint16_t>(-5));
    AppendLe16(write, 3810);
    AppendLe16(write, 2000);
    Bytes r = host.Exchange(1, 0x2D, write, 14);
    ExpectReplyFrame(r, 1, 0x2D, 14);
    EXPECT_EQ(Bytes(r.begin() + 4, r.end() - 1), write);
    // A read (direction 0) returns what the sensor keeps, whatever the request carries.
    r = host.Exchange(1, 0x2D, Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0}, 14);
    ASSERT_EQ(r.size(), 14U);
    EXPECT_EQ(static_cast<std::int16_t>(GetLe16(r, 7)), -5);
    EXPECT_EQ(GetLe16(r, 9), 3810);
    EXPECT_EQ(GetLe16(r, 11), 2000);
    // The output follows the set point.
    r = host.Exchange(1, 0x36, {}, 43);
    ASSERT_EQ(r.size(), 43U);
    EXPECT_EQ(GetLe16(r, 38), 2000); // curr1
    EXPECT_EQ(GetLe16(r, 34), 3810); // daca at 20 mA
    // The switching output keeps its configuration byte.
    r = host.Exchange(1, 0x2D, Bytes{1, 2, 0x09, 0, 0, 0, 0, 0, 0}, 14);
    ASSERT_EQ(r.size(), 14U);
    EXPECT_EQ(r[6], 0x09);
    r = host.Exchange(1, 0x2D, Bytes{0, 2, 0, 0, 0, 0, 0, 0, 0}, 14);
    ASSERT_EQ(r.size(), 14U);
    EXPECT_EQ(r[6], 0x09);
}

TEST(SimSensorCommands, ZeroPointOlderFirmware) {
    TestHost host;
    Sensor& sensor = host.Add(ConfigOf("v242"));
    sensor.SetFlowProfile(StillWater(4.0));
    Bytes r = host.Exchange(1, 0x35, {}, 13);
    ASSERT_EQ(r.size(), 13U);
    EXPECT_EQ(Int32At(r, 4), 4); // the drift shows as flow
    // AUTO: both channels take the flow they see.
    r = host.Exchange(1, 0x33, {}, 13);
    ExpectReplyFrame(r, 1, 0x33, 13);
    EXPECT_EQ(Int32At(r, 4), 4);
    EXPECT_EQ(Int32At(r, 8), 3); // channel 2 drifts 3.2
    r = host.Exchange(1, 0x35, {}, 13);
    EXPECT_EQ(Int32At(r, 4), 0);
    // SET absolutely, then REL, then GET (relative by 0).
    const auto direct = [&](std::uint8_t mode, std::int32_t value) {
        Bytes p{mode};
        AppendLe32(p, static_cast<std::uint32_t>(value));
        return host.Exchange(1, 0x34, p, 13);
    };
    EXPECT_EQ(Int32At(direct(0, 10), 4), 10);
    EXPECT_EQ(Int32At(direct(1, -3), 4), 7);
    r = direct(1, 0);
    EXPECT_EQ(Int32At(r, 4), 7);
    EXPECT_EQ(Int32At(r, 8), 3);
    EXPECT_DOUBLE_EQ(sensor.ZeroOffset(1), 7.0);
    r = host.Exchange(1, 0x35, {}, 13);
    EXPECT_EQ(Int32At(r, 4), -3);
}

TEST(SimSensorCommands, ZeroPointNewerFirmware) {
    TestHost host;
    Sensor& sensor = host.Add(ConfigOf("v250"));
    const auto combined = [&](std::uint8_t mode, std::uint32_t bits) {
        Bytes p{mode};
        AppendLe32(p, bits);
        return host.Exchange(1, 0x33, p, 10);
    };
    // Read: no warnings, the factory zero.
    Bytes r = combined(0, 0);
    ExpectReplyFrame(r, 1, 0x33, 10);
    EXPECT_EQ(r[4], 0x00);
    EXPECT_EQ(Int32At(r, 5), 0);
    // AUTO while 500 ul/s flow: refused, "flow is too high".
    host.Wait(1'000'000);
    r = combined(1, 0);
    EXPECT_EQ(r[4] & 0x02, 0x02);
    EXPECT_EQ(sensor.ZeroOffset(1), 0.0);
    // AUTO in still water takes the drift.
    sensor.SetFlowProfile(StillWater(4.25));
    r = combined(0x81, 0);
    EXPECT_EQ(r[4], 0x00);
    EXPECT_FLOAT_EQ(FloatAt(r, 5), 4.25F);
    // SET in the float form, REL in the integer form.
    r = combined(0x82, FloatBits(12.75F));
    EXPECT_FLOAT_EQ(FloatAt(r, 5), 12.75F);
    r = combined(3, static_cast<std::uint32_t>(-2));
    EXPECT_EQ(Int32At(r, 5), 11); // 10.75
    // No flow value: refused with the measuring error bit.
    sensor.SetSignalLost(true);
    r = combined(1, 0);
    EXPECT_EQ(r[4] & 0x08, 0x08);
    EXPECT_DOUBLE_EQ(sensor.ZeroOffset(1), 10.75);
}

TEST(SimSensorCommands, ZeroAdjustRefusesAnUnsteadyFlow) {
    TestHost host;
    Sensor& sensor = host.Add(ConfigOf("v250"));
    FlowProfile p = StillWater(0.0);
    p.amplitude = 45.0; // below the 50 ul/s limit, but swinging fast
    p.period_s = 1.0;
    sensor.SetFlowProfile(p);
    host.Wait(500'000); // mid-swing
    Bytes request{1, 0, 0, 0, 0};
    const Bytes r = host.Exchange(1, 0x33, request, 10);
    ASSERT_EQ(r.size(), 10U);
    EXPECT_EQ(r[4] & 0x01, 0x01);
    EXPECT_EQ(sensor.ZeroOffset(1), 0.0);
}

TEST(SimSensorCommands, RestartIsDeafThenReloads) {
    TestHost host;
    Sensor& sensor = host.Add(ConfigOf("v250"));
    host.Wait(2'000'000);
    host.Exchange(1, 0x2B, Bytes{0x01}, 1);
    EXPECT_GT(sensor.Volume(), 500.0);
    host.Send(1, 0x16);
    host.Wait(10'000);
    EXPECT_TRUE(sensor.Busy());
    EXPECT_TRUE(host.Exchange(1, 0x29, {}, 1, 50'000).empty());
    host.Wait(SensorConfig{}.timings.restart);
    EXPECT_EQ(host.Exchange(1, 0x29, {}, 1), Bytes{0x11});
    // The counter started again with the application: less than 100 ms of the highest flow.
    EXPECT_LT(sensor.Volume(), 0.1 * (FlowProfile{}.mean + FlowProfile{}.amplitude));
    EXPECT_EQ(sensor.Breaks(), 0);
}

TEST(SimSensorCommands, ResetVolume) {
    TestHost host;
    Sensor& sensor = host.Add(ConfigOf("v250"));
    host.Wait(3'000'000);
    EXPECT_GT(sensor.Volume(), 500.0);
    host.Send(1, 0x39);
    host.Wait(1000);
    EXPECT_LT(sensor.Volume(), 2.0);
}

} // namespace
} // namespace flowsim::test

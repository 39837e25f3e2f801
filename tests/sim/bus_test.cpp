/*
 * Checks the simulated bus that several sensors share: addressing and broadcasts, byte timing on
 * the line, purging, converter identity, pin-controlled power and test input, injected faults, and
 * reproducibility. Tests talk through a TestHost, built paced or not and with a converter kind.
 * They step simulated time either with Wait and Collect or directly with the bus's NextByteTime,
 * AdvanceTo and Available. Sensors are added by config and inspected through the returned
 * references. Pin writes take the value read back from ReadPins, change only some bits, and are
 * tagged with kCbusBitBang.
 */
#include "sim_test_host.h"

#include "flowsim/bytes.h"
#include "flowsim/line.h"
#include "flowsim/parameter_block.h"

#include <gtest/gtest.h>

namespace flowsim::test {
namespace {

constexpr std::uint8_t kCbusBitBang = 0x20;

TEST(SimBus, SensorsAnswerTheirOwnAddress) {
    TestHost host;
    host.Add(ConfigOf("v250", 2));
    host.Add(ConfigOf("v242", 5));
    // Each acknowledge is 0x10 ORed with the answering address. Address 3 has no sensor, so
    // nothing arrives within 100 ms.
    EXPECT_EQ(host.Exchange(2, 0x29, {}, 1), Bytes{0x12});
    EXPECT_EQ(host.Exchange(5, 0x29, {}, 1), Bytes{0x15});
    EXPECT_TRUE(host.Exchange(3, 0x29, {}, 1, 100'000).empty());
    const Bytes ident = host.Exchange(5, 0x25, {}, 21);
    ASSERT_EQ(ident.size(), 21U);
    EXPECT_EQ(GetLe16(ident, 4 + 5), 242);
}

TEST(SimBus, BroadcastGetsOneAnswerFromTheLowestAddress) {
    // The same broadcast rules must hold with and without pacing.
    for (const bool paced : {false, true}) {
        TestHost host(paced);
        host.Add(ConfigOf("v250", 5));
        host.Add(ConfigOf("v250", 2));
        host.Add(ConfigOf("v250", 9));
        // Device 0 answers for all: the acknowledge names address 0.
        EXPECT_EQ(host.Exchange(0, 0x29, {}, 2, 300'000), Bytes{0x10}) << paced;
        // Asks for 42 bytes, enough for two ident replies, but receives 21: one reply, from
        // address 2, the lowest address.
        const Bytes r = host.Exchange(0, 0x25, {}, 42, 300'000);
        ASSERT_EQ(r.size(), 21U) << paced;
        EXPECT_EQ(r[0], 0xF0);
        EXPECT_EQ(r[4], 2); // the record of the sensor at address 2
    }
}

TEST(SimBus, EverySensorCarriesOutABroadcast) {
    TestHost host;
    Sensor& a = host.Add(ConfigOf("v250", 3));
    Sensor& b = host.Add(ConfigOf("v242", 4));
    // Two seconds of flow give both counters a volume that a reset must visibly remove.
    host.Wait(2'000'000);
    host.Send(0, 0x39);
    host.Send(0, 0x2B, Bytes{0x40});
    host.Wait(10'000);
    // Both counters started again: at most 20 ms of the highest flow.
    const double counted = 0.02 * (FlowProfile{}.mean + FlowProfile{}.amplitude);
    EXPECT_LT(a.Volume(), counted);
    EXPECT_LT(b.Volume(), counted);
    EXPECT_EQ(a.Breaks(), 0x40);
    EXPECT_EQ(b.Breaks(), 0x40);
}

TEST(SimBus, SingleSensorAnswersABroadcastAsDeviceZero) {
    TestHost host;
    host.Add(ConfigOf("v250", 12));
    // A lone sensor at address 12 still acknowledges a broadcast with 0x10, not 0x1C.
    EXPECT_EQ(host.Exchange(0, 0x29, {}, 1), Bytes{0x10});
}

TEST(SimBus, NextByteTimeSkipsIdleTime) {
    TestHost host(true);
    host.Add(ConfigOf("v250", 3));
    // Nothing has been sent yet, so no byte is due.
    EXPECT_FALSE(host.bus().NextByteTime());
    host.Write(Bytes{0xF3, 0x00, 0x05, 0x29, 0x1E});
    // Five request bytes on the line, the firmware's latency, one acknowledge byte.
    const Micros expected =
        Line::ByteTime(4) + SensorConfig{}.timings.reply_latency + Line::ByteTime(0);
    std::optional<Micros> next = host.bus().NextByteTime();
    // Steps over earlier events, such as the sensor receiving the request, until the first event
    // at or after the expected arrival time.
    while (next && *next < expected) {
        host.bus().AdvanceTo(*next);
        next = host.bus().NextByteTime();
    }
    ASSERT_TRUE(next);
    EXPECT_EQ(*next, expected);
    // The byte is not available one microsecond early, but it is available exactly at the expected
    // time.
    host.bus().AdvanceTo(expected - 1);
    EXPECT_EQ(host.bus().Available(), 0U);
    host.bus().AdvanceTo(expected);
    EXPECT_EQ(host.bus().Available(), 1U);
}

TEST(SimBus, PurgeKeepsBytesStillOnTheWay) {
    TestHost host(true);
    host.Add(ConfigOf("v250", 1));
    host.Send(1, 0x36);
    // Half of the 43-byte reply has arrived when the host purges.
    host.Wait(Line::ByteTime(4) + SensorConfig{}.timings.reply_latency + Line::ByteTime(20));
    host.Purge();
    const Bytes rest = host.Collect(100'000);
    // The purge drops only bytes already received: 43 - 21 = 22 still come.
    EXPECT_EQ(rest.size(), 43U - 21U);
}

TEST(SimBus, ConverterSerialNamesTheWiring) {
    // The monitor tells converters apart by these numbers.
    EXPECT_NE(Bus().ConverterSerial().find("9013"), std::string::npos);
    EXPECT_NE(Bus(false, ConverterKind::kFirstGeneration).ConverterSerial().find("9007"),
              std::string::npos);
}

TEST(SimBus, PowerOffSilencesPowerOnBoots) {
    TestHost host(false, ConverterKind::kPowerSwitch);
    Sensor& sensor = host.Add(ConfigOf("v250", 1));
    Bus& bus = host.bus();
    // Clears bit 0x04 and sets 0x40, leaving the other pins as read, which switches the sensors
    // off.
    bus.SetPins(static_cast<std::uint8_t>((bus.ReadPins() & 0xFB) | 0x40), kCbusBitBang);
    EXPECT_FALSE(bus.SensorsPowered());
    EXPECT_FALSE(sensor.Powered());
    EXPECT_TRUE(host.Exchange(1, 0x29, {}, 1, 500'000).empty());
    // Setting 0x44 powers the sensors again. The sensor then boots and answers only after its
    // restart time.
    bus.SetPins(static_cast<std::uint8_t>(bus.ReadPins() | 0x44), kCbusBitBang);
    EXPECT_TRUE(sensor.Powered());
    EXPECT_TRUE(sensor.Busy()); // booting
    host.Wait(sensor.Config().timings.restart);
    EXPECT_EQ(host.Exchange(1, 0x29, {}, 1), Bytes{0x11});
}

TEST(SimBus, PowerOffCutsAFrameOnTheWire) {
    TestHost host(true, ConverterKind::kFirstGeneration);
    SensorConfig config = ConfigOf("v250", 1);
    config.serial_mode = 2;
    config.serial_time_ticks = 1;
    host.Add(config);
    host.Wait(4'000 + Line::ByteTime(9)); // the first record is ten bytes out
    // Cutting power while the first record is being sent must truncate it: some bytes arrive, but
    // fewer than 43.
    host.bus().SetPins(0x4C, kCbusBitBang);
    const Bytes got = host.Collect(1'000'000);
    EXPECT_LT(got.size(), 43U);
    EXPECT_GT(got.size(), 0U);
}

TEST(SimBus, TestInputPulseTriggersTheControlInput) {
    TestHost host;
    SensorConfig config = ConfigOf("v250", 1);
    Sensor& sensor = host.Add(config);
    // Control input assignment 2: reset the volume; G_ExtInTime stays 1250 ticks (20 ms).
    sensor.CodeFlash()[config.type.acp + 0x4E] = 2;
    sensor.SealParameterBlock();
    host.Send(1, 0x16);
    host.Wait(500'000);
    ASSERT_EQ(sensor.Settings().in_config, 2);
    Bus& bus = host.bus();
    // High sets 0x80 and clears 0x08, and low does the reverse, so both bits always change
    // together.
    const auto set_input = [&](bool high) {
        const std::uint8_t p = bus.ReadPins();
        bus.SetPins(high ? static_cast<std::uint8_t>((p | 0x80) & ~0x08)
                         : static_cast<std::uint8_t>((p & ~0x80) | 0x08),
                    kCbusBitBang);
    };
    set_input(true); // as the monitor does on opening the converter: an action already
    EXPECT_EQ(sensor.ControlInputActions(), 1U);
    host.Wait(2'000'000);
    // Two seconds of flow make the volume large enough that a reset is clear.
    EXPECT_GT(sensor.Volume(), 500.0);
    // A 5 ms glitch is ignored.
    set_input(false);
    // 5 ms is shorter than the 20 ms input time, so the count stays at 1.
    host.Wait(5'000);
    set_input(true);
    EXPECT_EQ(sensor.ControlInputActions(), 1U);
    EXPECT_GT(sensor.Volume(), 500.0);
    // A 50 ms pulse resets the volume.
    set_input(false);
    EXPECT_FALSE(sensor.TestInputHigh());
    // 50 ms exceeds the 20 ms input time, so releasing the input counts a second action and resets
    // the volume.
    host.Wait(50'000);
    set_input(true);
    EXPECT_EQ(sensor.ControlInputActions(), 2U);
    EXPECT_LT(sensor.Volume(), 1.0);
}

TEST(SimBus, FaultsReachTheHost) {
    TestHost host;
    host.Add(ConfigOf("v250", 1));
    Faults& faults = host.bus().faults();
    faults.WrongAddress();
    // With the address fault, sensor 1's acknowledge comes back as 0x12.
    EXPECT_EQ(host.Exchange(1, 0x29, {}, 1), Bytes{0x12});
    faults.WrongCode();
    const Bytes r = host.Exchange(1, 0x2C, {}, 6);
    ASSERT_EQ(r.size(), 6U);
    // With the code fault, the reply for 0x2C carries 0x2D.
    EXPECT_EQ(r[3], 0x2D);
    faults.Truncate(3);
    EXPECT_EQ(host.Exchange(1, 0x2C, {}, 6, 100'000).size(), 3U);
    faults.DelayByte(0, 2'000'000);
    // The first byte is held back for 2 s, so a 1.2 s exchange times out. A following one-second
    // read then receives the late acknowledge.
    EXPECT_TRUE(host.Exchange(1, 0x29, {}, 1, 1'200'000).empty());
    EXPECT_EQ(host.Read(1, 1'000'000), Bytes{0x11});
    faults.SetSilent(true);
    EXPECT_TRUE(host.Exchange(1, 0x29, {}, 1).empty());
    faults.SetSilent(false);
    EXPECT_EQ(host.Exchange(1, 0x29, {}, 1), Bytes{0x11});
}

TEST(SimBus, StrayBytesShiftTheStream) {
    TestHost host;
    SensorConfig config = ConfigOf("v250", 1);
    config.serial_mode = 1;
    host.Add(config);
    host.bus().faults().InsertBefore({0x00, 0x01, 0x02, 0x03, 0x04});
    const Bytes stream = host.Collect(1'000'000);
    // The five inserted bytes arrive before the ten 13-byte records.
    ASSERT_EQ(stream.size(), 5U + 10U * 13U);
    // Records start at offsets 5 and 18, shifted by the stray bytes.
    EXPECT_EQ(stream[5], 0xF1);
    EXPECT_EQ(stream[5 + 13], 0xF1);
}

TEST(SimBus, ModelRunsTheSameForTheSameSeed) {
    const auto run = [](std::uint64_t seed) {
        TestHost host;
        SensorConfig config = ConfigOf("v250", 1);
        config.seed = seed;
        config.serial_mode = 2;
        config.serial_time_ticks = 625;
        host.Add(config);
        // The fault randomness takes the same seed, so the fault pattern repeats as well.
        host.bus().faults().SetRandom(0.01, 0.01, seed);
        return host.Collect(3'000'000);
    };
    EXPECT_EQ(run(3), run(3));
    // A different seed must change the byte stream, so equality does not come from a stream that
    // never varies.
    EXPECT_NE(run(3), run(4));
}

} // namespace
} // namespace flowsim::test

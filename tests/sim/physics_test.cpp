/*
 * Checks the flow physics. FlowModel is expected to turn a FlowProfile and a seed into per-cycle
 * samples of transit times, hits and noisy flow. Sensor, driven through TestHost, integrates
 * volume, counts 16 us ticks, obeys its parameter block and fills the M0 echo tables that the
 * debug read returns.
 */
#include "sim_test_host.h"

#include "flowsim/bytes.h"
#include "flowsim/flow_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace flowsim::test {
namespace {

// Removes the swing, the noise and the drift, so every cycle sees exactly the given flow.
FlowProfile Steady(double flow) {
    FlowProfile p;
    p.mean = flow;
    p.amplitude = 0.0;
    p.noise = 0.0;
    p.zero_drift = 0.0;
    return p;
}

TEST(SimPhysics, TransitTimesFollowTheFlow) {
    const FlowModel still(Steady(0.0), 1);
    const FlowModel forward(Steady(500.0), 1);
    const FlowModel faster(Steady(1000.0), 1);
    const FlowModel backward(Steady(-500.0), 1);
    // The upstream time minus the downstream time, in FlowModel time units.
    const auto diff = [](const FlowModel& m) {
        const Sample s = m.At(100);
        return static_cast<double>(s.time_b - s.time_f);
    };
    EXPECT_NEAR(diff(still), 0.0, 1.0);
    EXPECT_GT(diff(forward), 500.0); // about 2 ns at 500 ul/s through a 4 mm bore
    // The difference scales linearly: doubling the flow doubles it.
    EXPECT_NEAR(diff(faster) / diff(forward), 2.0, 0.01);
    EXPECT_NEAR(diff(backward), -diff(forward), 2.0);
    // Three hits, one burst period (0.5 us) apart.
    const Sample s = forward.At(100);
    // Successive hits are one burst period apart, and the first hit is the reported transit time.
    EXPECT_NEAR((s.hits_b[1] - s.hits_b[0]) * FlowModel::kTimeUnit, 0.5e-6, 1e-11);
    EXPECT_EQ(s.hits_b[0], s.time_b);
}

TEST(SimPhysics, SamplesAreAFunctionOfTheCycle) {
    FlowProfile p;
    p.noise = 5.0;
    const FlowModel a(p, 42);
    const FlowModel b(p, 42);
    const FlowModel other(p, 43);
    // Order of looking does not matter, the seed does.
    const double late = a.At(5000).flow1;
    EXPECT_EQ(a.At(10).flow1, b.At(10).flow1);
    EXPECT_EQ(b.At(5000).flow1, late);
    EXPECT_NE(other.At(10).flow1, a.At(10).flow1);
    // The noise has about the asked spread around the slow swing.
    double sum = 0.0;
    double sum2 = 0.0;
    const int n = 20000;
    // Both models share seed 7 and mean flow, so their difference leaves only the noise: mean near
    // 0 and RMS near 5.
    const FlowModel quiet(Steady(100.0), 7);
    FlowProfile q = Steady(100.0);
    q.noise = 5.0;
    const FlowModel noise_only(q, 7);
    for (int k = 0; k < n; ++k) {
        const double d = noise_only.At(k).flow1 - quiet.At(k).flow1;
        sum += d;
        sum2 += d * d;
    }
    EXPECT_NEAR(sum / n, 0.0, 0.2);
    EXPECT_NEAR(std::sqrt(sum2 / n), 5.0, 0.3);
}

TEST(SimPhysics, VolumeIntegratesTheFlow) {
    TestHost host;
    Sensor& sensor = host.Add(ConfigOf("v250"));
    sensor.SetFlowProfile(Steady(600.0));
    host.Wait(10'000'000);
    // 600 ul/s for 10 s gives 6000.
    EXPECT_NEAR(sensor.Volume(), 6000.0, 1.0);
    // Type 9 of command 0x3F reports the volume as an integer at byte 11.
    const Bytes r = host.Exchange(1, 0x3F, Bytes{9, 0, 1}, 17);
    ASSERT_EQ(r.size(), 17U);
    EXPECT_EQ(Int32At(r, 11), 6000);
    // Negative flow counts down.
    sensor.SetFlowProfile(Steady(-100.0));
    host.Wait(10'000'000);
    // Then -100 ul/s for 10 s subtracts 1000, leaving 5000.
    EXPECT_NEAR(sensor.Volume(), 5000.0, 1.0);
}

TEST(SimPhysics, TickClockRunsAt62500PerSecond) {
    TestHost host;
    Sensor& sensor = host.Add(ConfigOf("v250"));
    // mtime counts 16 us ticks: 1,000,000 / 16 = 62500, and 16 us gives 1.
    EXPECT_EQ(sensor.Measure(1'000'000).mtime, 62'500U);
    EXPECT_EQ(sensor.Measure(16).mtime, 1U);
    // Command 0x16 restarts the application, and mtime is counted from ApplicationStart.
    host.Send(1, 0x16);
    host.Wait(1'000'000);
    // Counted from the restart.
    EXPECT_EQ(sensor.Measure(host.Now()).mtime,
              static_cast<std::uint32_t>((host.Now() - sensor.ApplicationStart()) / 16));
}

TEST(SimPhysics, TemperatureMeasurementCanBeOff) {
    TestHost host;
    SensorConfig config = ConfigOf("v242");
    Sensor& sensor = host.Add(config);
    sensor.CodeFlash()[config.type.acp + 0x01] = 0; // T_Config off
    // Resealing keeps the block valid after the edit. Otherwise the reader would fall back to
    // defaults, and the restart below makes the settings load again.
    sensor.SealParameterBlock();
    host.Send(1, 0x16);
    host.Wait(500'000);
    const Bytes r = host.Exchange(1, 0x35, {}, 13);
    ASSERT_EQ(r.size(), 13U);
    EXPECT_EQ(GetLe16(r, 8), 511);
}

TEST(SimPhysics, M0TablesHoldTheEchoTimes) {
    TestHost host;
    SensorConfig config = ConfigOf("kx04");
    Sensor& sensor = host.Add(config);
    // Reads each table's 220 bytes (110 words) with 0x17 in pieces of at most 64 bytes: 64, 64,
    // 64, 28. Each request carries a big-endian 24-bit address and a count.
    for (const std::uint32_t base : {config.ident.m0_tab_ch1, config.ident.m0_tab_ch2}) {
        // The debug page reads the tables while the application runs.
        Bytes words;
        for (std::uint32_t off = 0; off < 220; off += 64) {
            const std::uint8_t count =
                static_cast<std::uint8_t>(std::min<std::uint32_t>(64, 220 - off));
            Bytes p;
            AppendBe24(p, base + off);
            p.push_back(count);
            const Bytes r = host.Exchange(1, 0x17, p, count + 8u);
            ASSERT_EQ(r.size(), count + 8u);
            // Strips the 7 header bytes and the trailing checksum.
            words.insert(words.end(), r.begin() + 7, r.end() - 1);
        }
        ASSERT_EQ(words.size(), 220U);
        const auto w = [&](std::size_t i) { return GetLe16(words, 2 * i); };
        // High gains find the echo at about 40 us (in 1.905 ns units), low gains lose it.
        EXPECT_NEAR(w(0) * 1.905, 40'300.0, 800.0);
        EXPECT_NEAR(w(55) * 1.905, 40'300.0, 800.0);
        EXPECT_EQ(w(50), 0);
        EXPECT_EQ(w(105), 0);
        EXPECT_EQ(w(51), 1600); // the strongest gain of the chain
        EXPECT_GE(w(52), 700);  // the weakest that still found it
        EXPECT_EQ(w(53), w(0));
        // The bytes read over the link must equal the sensor's SRAM at that table address.
        EXPECT_TRUE(std::equal(words.begin(), words.end(), sensor.Sram().begin() + base));
    }
}

} // namespace
} // namespace flowsim::test

#include "flowsim/converter_pins.h"

#include <gtest/gtest.h>

namespace flowsim {
namespace {

constexpr std::uint8_t kCbusBitBang = 0x20;

TEST(SimConverterPins, AllInputsAtStartPowerTheSensor) {
    for (const ConverterKind kind : {ConverterKind::kFirstGeneration, ConverterKind::kPowerSwitch,
                                     ConverterKind::kPowerAndTestInput}) {
        const ConverterPins pins(kind);
        EXPECT_EQ(pins.Read(), 0x0F);
        EXPECT_TRUE(pins.SensorPowered());
    }
}

TEST(SimConverterPins, FirstGenerationSwitchesWithItsFixedMasks) {
    ConverterPins pins(ConverterKind::kFirstGeneration);
    EXPECT_NE(pins.SerialNumber().find("9007"), std::string::npos);
    pins.Set(0x4C, kCbusBitBang);
    EXPECT_FALSE(pins.SensorPowered());
    pins.Set(0x0C, kCbusBitBang);
    EXPECT_TRUE(pins.SensorPowered());
    EXPECT_TRUE(pins.TestInputHigh()); // no test line
}

TEST(SimConverterPins, PowerSwitchFollowsReadModifyWrite) {
    ConverterPins pins(ConverterKind::kPowerSwitch);
    EXPECT_NE(pins.SerialNumber().find("9011"), std::string::npos);
    // The monitor's off: read p, write (p AND FB) OR 40.
    pins.Set(static_cast<std::uint8_t>((pins.Read() & 0xFB) | 0x40), kCbusBitBang);
    EXPECT_FALSE(pins.SensorPowered());
    EXPECT_EQ(pins.Read(), 0x4B); // CBUS2 driven low, the others pulled up
    // On: p OR 44.
    pins.Set(static_cast<std::uint8_t>(pins.Read() | 0x44), kCbusBitBang);
    EXPECT_TRUE(pins.SensorPowered());
    EXPECT_EQ(pins.Read(), 0x4F);
}

TEST(SimConverterPins, TestInputIsInvertedOnCbus3) {
    ConverterPins pins(ConverterKind::kPowerAndTestInput);
    EXPECT_NE(pins.SerialNumber().find("9013"), std::string::npos);
    EXPECT_FALSE(pins.TestInputHigh()); // released line: input low
    // High: set bit 7, clear bit 3 (0x0F gives 0x87).
    const std::uint8_t p = pins.Read();
    pins.Set(static_cast<std::uint8_t>((p | 0x80) & ~0x08), kCbusBitBang);
    EXPECT_EQ(pins.Read(), 0x87);
    EXPECT_TRUE(pins.TestInputHigh());
    EXPECT_TRUE(pins.SensorPowered());
    // Low: clear bit 7, set bit 3.
    pins.Set(static_cast<std::uint8_t>((pins.Read() & ~0x80) | 0x08), kCbusBitBang);
    EXPECT_FALSE(pins.TestInputHigh());
}

TEST(SimConverterPins, OtherModesLeaveOrResetThePins) {
    ConverterPins pins(ConverterKind::kPowerSwitch);
    pins.Set(0x40, kCbusBitBang);
    pins.Set(0xFF, 0x01); // asynchronous bit-bang: not the CBUS pins
    EXPECT_FALSE(pins.SensorPowered());
    pins.Set(0x00, 0x00); // reset: pins back to inputs
    EXPECT_TRUE(pins.SensorPowered());
}

} // namespace
} // namespace flowsim

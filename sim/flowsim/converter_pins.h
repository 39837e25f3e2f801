#pragma once

#include <cstdint>
#include <string>

namespace flowsim {

// The USB converter models the monitor tells apart by their serial numbers. They wire the
// sensor's supply and test input to their CBUS pins differently.
enum class ConverterKind {
    kFirstGeneration,   // "...9007": CBUS2 driven high switches the supply off
    kPowerSwitch,       // "...9011": CBUS2 driven low switches the supply off
    kPowerAndTestInput, // "...9013": as 9011, and CBUS3 drives the sensor's test input
};

// The four CBUS pins in bit-bang mode. The pin byte has the directions of CBUS3..CBUS0 in its
// high nibble (1 = output) and their levels in the low nibble; an input reads high, pulled up.
class ConverterPins {
public:
    explicit ConverterPins(ConverterKind kind) : kind_(kind) {}

    std::string SerialNumber() const;

    std::uint8_t Read() const;
    // Mode 0x20 is CBUS bit-bang; mode 0 hands the pins back (all inputs); others change nothing.
    void Set(std::uint8_t mask, std::uint8_t mode);

    // With every pin an input the sensor is powered, so a bus without pin control works.
    bool SensorPowered() const;
    // Level at the sensor's test input. It is inverted on the way: CBUS3 driven low is high.
    // Converters without the line leave the input at its idle high level.
    bool TestInputHigh() const;

private:
    bool IsOutput(int pin) const { return (directions_ >> pin) & 1U; }
    bool LineLevel(int pin) const { return !IsOutput(pin) || ((levels_ >> pin) & 1U); }

    ConverterKind kind_;
    std::uint8_t directions_ = 0;
    std::uint8_t levels_ = 0;
};

} // namespace flowsim

/*
 * Models the converter's four CBUS pins and works out from them, per ConverterKind, whether the
 * sensors have power and what level their test input sees.
 */
#include "flowsim/converter_pins.h"

namespace flowsim {

namespace {
constexpr int kPowerPin = 2;
constexpr int kTestPin = 3;
constexpr std::uint8_t kModeReset = 0x00;
constexpr std::uint8_t kModeCbusBitBang = 0x20;
} // namespace

std::string ConverterPins::SerialNumber() const {
    // Gives the serial number text for each kind. The final return is reached only for a value
    // outside the enum.
    switch (kind_) {
    case ConverterKind::kFirstGeneration:
        return "SIM9007";
    case ConverterKind::kPowerSwitch:
        return "SIM9011";
    case ConverterKind::kPowerAndTestInput:
        return "SIM9013";
    }
    return "SIM";
}

std::uint8_t ConverterPins::Read() const {
    std::uint8_t line = 0;
    for (int pin = 0; pin < 4; ++pin) {
        if (LineLevel(pin)) {
            line |= static_cast<std::uint8_t>(1U << pin);
        }
    }
    // Example: directions 0x4 (CBUS2 an output) with all levels 0 reads 0x4B. CBUS2 reads low and
    // the three inputs read high.
    return static_cast<std::uint8_t>((directions_ << 4) | line);
}

void ConverterPins::Set(std::uint8_t mask, std::uint8_t mode) {
    if (mode == kModeCbusBitBang) {
        // Levels of pins set as inputs are stored but read back high until the pin becomes an
        // output.
        directions_ = mask >> 4;
        levels_ = mask & 0x0F;
    } else if (mode == kModeReset) {
        directions_ = 0;
        levels_ = 0;
    }
}

bool ConverterPins::SensorPowered() const {
    if (!IsOutput(kPowerPin)) {
        return true;
    }
    const bool high = LineLevel(kPowerPin);
    // A driven power pin powers a first-generation bus when low, and the other kinds when high.
    return kind_ == ConverterKind::kFirstGeneration ? !high : high;
}

bool ConverterPins::TestInputHigh() const {
    if (kind_ != ConverterKind::kPowerAndTestInput) {
        return true;
    }
    // True only when CBUS3 is an output driven low. As an input it reads high, which leaves the
    // sensor's input low.
    return IsOutput(kTestPin) && !LineLevel(kTestPin);
}

} // namespace flowsim

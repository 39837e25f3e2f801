#include "service/sensor_power.h"

#include "link/ft_status.h"
#include "link/usb_converters.h"

namespace flow {

namespace {

constexpr int kTextPowerOn = 148;
constexpr int kTextPowerOff = 149;
constexpr int kTextUnsupported = 583;
constexpr int kTextUsbIoError = 584;
constexpr int kTextTestInput = 600;

constexpr std::uint8_t kModeCbusBitBang = 0x20;
constexpr std::uint8_t kFirstGenerationOn = 0x0C;
constexpr std::uint8_t kFirstGenerationOff = 0x4C;
// CBUS2 an output; its level switches the supply.
constexpr std::uint8_t kPowerOnBits = 0x44;
constexpr std::uint8_t kPowerOutput = 0x40;
constexpr std::uint8_t kPowerLevel = 0x04;

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

} // namespace

ConverterFamily ConverterFamilyOf(std::string_view serialNumber) {
    if (serialNumber == "007_V001" || Contains(serialNumber, "9007")) {
        return ConverterFamily::FirstGeneration;
    }
    if (HasTestInput(serialNumber)) {
        return ConverterFamily::PowerAndTest;
    }
    if (Contains(serialNumber, "9011") || Contains(serialNumber, "9012")) {
        return ConverterFamily::PowerSwitch;
    }
    return ConverterFamily::None;
}

std::optional<std::string> ConverterSerialNumber(Link& link) {
    const bool converter =
        link.kind() == InterfaceKind::Usb || link.kind() == InterfaceKind::Simulated;
    if (!converter || link.transport() == nullptr) {
        return std::nullopt;
    }
    std::string serial = link.transport()->SerialNumber();
    if (serial.empty()) {
        return std::nullopt;
    }
    return serial;
}

std::uint8_t PowerPins(ConverterFamily family, std::uint8_t pins, bool on) {
    if (family == ConverterFamily::FirstGeneration) {
        return on ? kFirstGenerationOn : kFirstGenerationOff;
    }
    if (on) {
        return static_cast<std::uint8_t>(pins | kPowerOnBits);
    }
    return static_cast<std::uint8_t>((pins & ~kPowerLevel) | kPowerOutput);
}

void SensorPower::Report(int textId, std::string_view suffix) {
    link_.reporter().ShowStatus(Reporter::kResultPanel,
                                link_.texts().LangText(textId) + std::string(suffix));
}

void SensorPower::ShowPowerState(bool on) {
    powerOn_ = on;
    Report(on ? kTextPowerOn : kTextPowerOff);
}

bool SensorPower::SwitchSensorPower(bool on) {
    const ConverterFamily family = serial_ ? ConverterFamilyOf(*serial_) : ConverterFamily::None;
    if (family == ConverterFamily::None) {
        Report(kTextUnsupported);
        return false;
    }
    std::uint8_t pins = 0;
    if (family != ConverterFamily::FirstGeneration && link_.ReadPinByte(pins) != kFtOk) {
        Report(kTextUsbIoError);
        return false;
    }
    // A failed pin command leaves the supply as it was, so the display keeps the old state.
    if (link_.SetPinByte(PowerPins(family, pins, on), kModeCbusBitBang) != kFtOk) {
        Report(kTextUsbIoError);
        return false;
    }
    ShowPowerState(on);
    return true;
}

bool SensorPower::SetTestInput(bool high) {
    if (!serial_ || ConverterFamilyOf(*serial_) != ConverterFamily::PowerAndTest) {
        Report(kTextUnsupported);
        return false;
    }
    std::uint8_t pins = 0;
    if (link_.ReadPinByte(pins) != kFtOk ||
        link_.SetPinByte(TestInputPins(pins, high), kModeCbusBitBang) != kFtOk) {
        Report(kTextUsbIoError);
        return false;
    }
    testInputHigh_ = high;
    Report(kTextTestInput, high ? "H" : "L");
    return true;
}

bool SensorPower::ALTestInputExecute() {
    // The pulse always ends with the command for high, so a low step that failed half-way
    // cannot leave the input low; each step reports for itself.
    const bool low = SetTestInput(false);
    link_.waiter().Wait(settings_.testInputPulseMs);
    const bool high = SetTestInput(true);
    return low && high;
}

} // namespace flow

#include "service/sensor_power.h"

#include "core/main_text_ids.h"
#include "link/usb_converters.h"

namespace flow {

namespace {

constexpr std::uint8_t kModeCbusBitBang = 0x20;

} // namespace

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

void SensorPower::Report(int textId, std::string_view suffix) {
    link_.reporter().ShowStatus(Reporter::kResultPanel,
                                link_.texts().LangText(textId) + std::string(suffix));
}

void SensorPower::ShowPowerState(bool on) {
    powerOn_ = on;
    Report(on ? MainTextId::PowerOn : MainTextId::PowerOff);
}

bool SensorPower::SwitchSensorPower(bool on) {
    const ConverterFamily family = serial_ ? ConverterFamilyOf(*serial_) : ConverterFamily::None;
    if (family == ConverterFamily::None) {
        Report(MainTextId::FunctionNotSupported);
        return false;
    }
    std::uint8_t pins = 0;
    if (family != ConverterFamily::FirstGeneration && link_.ReadPinByte(pins) != PinStatus::Ok) {
        Report(MainTextId::UsbIoError);
        return false;
    }
    // A failed pin command leaves the supply as it was, so the display keeps the old state.
    if (link_.SetPinByte(PowerPins(family, pins, on), kModeCbusBitBang) != PinStatus::Ok) {
        Report(MainTextId::UsbIoError);
        return false;
    }
    ShowPowerState(on);
    return true;
}

bool SensorPower::SetTestInput(bool high) {
    if (!serial_ || ConverterFamilyOf(*serial_) != ConverterFamily::PowerAndTest) {
        Report(MainTextId::FunctionNotSupported);
        return false;
    }
    std::uint8_t pins = 0;
    if (link_.ReadPinByte(pins) != PinStatus::Ok ||
        link_.SetPinByte(TestInputPins(pins, high), kModeCbusBitBang) != PinStatus::Ok) {
        Report(MainTextId::UsbIoError);
        return false;
    }
    testInputHigh_ = high;
    Report(MainTextId::TestInput, high ? "H" : "L");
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

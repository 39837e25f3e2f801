#pragma once

#include "core/settings.h"
#include "link/link.h"
#include "link/usb_converters.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace flow {

// The serial number of the converter the link uses, if it uses one that has one.
std::optional<std::string> ConverterSerialNumber(Link& link);

// The sensor's supply and test input through the converter's pins. The converter is told by
// `serialNumber`; nothing means no converter is in use. `testInputHigh` is the level the
// converter set its test input to on opening, nothing when it did not; `powerOn` whether it
// switched the supply on when it was opened.
class SensorPower {
public:
    SensorPower(Link& link, const Settings& settings, std::optional<std::string> serialNumber,
                std::optional<bool> testInputHigh = std::nullopt, bool powerOn = false)
        : link_(link), settings_(settings), serial_(std::move(serialNumber)), powerOn_(powerOn),
          testInputHigh_(testInputHigh) {}

    // Switches the supply and shows the new state; false when the converter cannot or failed.
    bool SwitchSensorPower(bool on);
    // ALPowerOnExecute: the POWER action toggles.
    bool ALPowerOnExecute() { return SwitchSensorPower(!powerOn_); }
    void ShowPowerState(bool on);

    bool SetTestInput(bool high);
    // PanTestInputClick.
    bool PanTestInputClick() { return SetTestInput(!testInputHigh_.value_or(false)); }
    // ALTestInputExecute: a low pulse of the configured length; true when both steps worked.
    bool ALTestInputExecute();

    bool PowerOn() const { return powerOn_; }
    // What the panel PanTestInput shows: nothing before the first switch.
    std::optional<bool> TestInputHigh() const { return testInputHigh_; }

private:
    void Report(int textId, std::string_view suffix = {});

    Link& link_;
    const Settings& settings_;
    std::optional<std::string> serial_;
    bool powerOn_ = false;
    std::optional<bool> testInputHigh_;
};

} // namespace flow

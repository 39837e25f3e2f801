#pragma once

#include "core/settings.h"
#include "link/link.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace flow {

// How a converter family wires the sensor's supply and test input to its CBUS pins.
enum class ConverterFamily {
    None,            // no converter in use, or one without these pins
    FirstGeneration, // "007_V001" or "...9007": fixed pin bytes
    PowerSwitch,     // "...9011", "...9012": CBUS2 switches the supply
    PowerAndTest,    // "...9013": as PowerSwitch, and CBUS3 drives the test input
};

ConverterFamily ConverterFamilyOf(std::string_view serialNumber);

// The serial number of the converter the link uses, if it uses one that has one.
std::optional<std::string> ConverterSerialNumber(Link& link);

// The pin byte that switches the supply, from the pins as read (first generation: ignored).
std::uint8_t PowerPins(ConverterFamily family, std::uint8_t pins, bool on);

// The sensor's supply and test input through the converter's pins. The converter is told by
// `serialNumber`; nothing means no converter is in use. `testInputHigh` is the level the
// converter set its test input to on opening, nothing when it did not.
class SensorPower {
public:
    SensorPower(Link& link, const Settings& settings, std::optional<std::string> serialNumber,
                std::optional<bool> testInputHigh = std::nullopt)
        : link_(link), settings_(settings), serial_(std::move(serialNumber)),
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

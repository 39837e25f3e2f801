#pragma once

#include "core/texts.h"

#include <cstdint>
#include <functional>
#include <string>

namespace flow {

// What a write into the sensor's memory has left there so far. A write that ends early (the
// sensor stopped answering, the user interrupted it) closes with the line of this state, so that
// nothing half-written on the sensor goes unsaid.
enum class LeftInSensor {
    Unchanged,            // nothing changed; the sensor runs its application
    BootLoader,           // memory unchanged, but the boot loader still runs
    ParametersIncomplete, // the parameter block is erased or partly written
    ParametersWritten,    // the block is whole, the boot loader still runs
    ParametersDone,       // the block is whole and the sensor restarted with it
    FirmwareIncomplete,   // the application area is erased or partly written
    FirmwareWritten,      // the firmware is whole, the boot loader still runs
    FirmwareDone,         // the firmware is whole and the sensor restarted
};

// Told whenever a write moves from one state to the next.
using LeftInSensorChanged = std::function<void(LeftInSensor)>;

// The closing line of a state: what the sensor holds and what to do.
std::string LeftInSensorText(const Texts& texts, LeftInSensor left);

// The closing line after a memory write or erase of `start`..`end` that ended early.
std::string RangeLeftText(const Texts& texts, std::int32_t start, std::int32_t end);

} // namespace flow

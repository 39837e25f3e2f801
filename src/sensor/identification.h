#pragma once

#include "core/prompts.h"
#include "core/settings.h"
#include "device/boot_loader.h"
#include "device/mem_images.h"
#include "link/link.h"
#include "sensor/sensor_types.h"

#include <cstdint>

namespace flow {

// What identification works with: the link, the memory images (the record passes through
// EepromImage), the type table with the ident record, the settings (device addresses, access
// mode) and the questions to the user.
struct IdentContext {
    Link& link;
    DeviceMemory& memory;
    SensorTypes& types;
    Settings& settings;
    Prompts& prompts;
    StopAction ALStop;
};

// Reads the record through the boot loader, restarts the sensor and matches the record against
// the type table, asking before it switches the type. False when a step fails, the user cancels
// or no shown type fits (the record is then shown against a probe entry).
bool GetIdent(IdentContext& c);
// GetIdent with its summary line.
bool ALIdentExecute(IdentContext& c);

// Reads the record with the read-ident command, without the boot loader.
bool BTCmdIdentClick(IdentContext& c);

// Writes the ident record in the selected type's form, verifies it and restarts the sensor.
bool SetIdent(IdentContext& c, std::uint8_t address);

// Gives the sensor a new RS485 address; only types with RS485 addressing have one to give.
bool SetDeviceAddress(IdentContext& c, std::uint8_t newAddress);
// SetDeviceAddress(NewDeviceAddress) with its summary line.
bool BTSetDevAddressClick(IdentContext& c);

} // namespace flow

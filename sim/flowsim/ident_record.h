#pragma once

#include "flowsim/sensor_config.h"

#include <cstdint>
#include <span>
#include <vector>

namespace flowsim {

inline constexpr std::size_t kLongIdentSize = 80;
inline constexpr std::size_t kShortIdentSize = 11;

// The identification record as the sensor keeps it at EEPROM address 0: the 80-byte long form
// for types with the long-ident bit, else the 11-byte short form of older firmware.
std::vector<std::uint8_t> EncodeIdentRecord(const SensorConfig& config);

// The address the firmware answers to, from EEPROM byte 0. An erased or out-of-range byte
// falls back to address 1, as an unconfigured sensor does.
std::uint8_t DeviceAddressFromEeprom(std::span<const std::uint8_t> eeprom);

} // namespace flowsim

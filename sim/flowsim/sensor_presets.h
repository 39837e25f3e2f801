#pragma once

#include "flowsim/sensor_config.h"

#include <optional>
#include <span>
#include <string_view>

namespace flowsim {

struct SensorPreset {
    SensorType type;
    std::string_view description;
};

// The built-in sensor types; the first is the default.
std::span<const SensorPreset> SensorPresets();
std::optional<SensorType> FindPreset(std::string_view name);

} // namespace flowsim

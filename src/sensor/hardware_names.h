#pragma once

#include "core/reporter.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace flow {

inline constexpr int kHardwareNameCount = 31;
using HardwareNameList = std::array<std::string, kHardwareNameCount>;

inline constexpr std::string_view kHwIdentFileName = "HWIDENT.INI";

// The names the program knows without HWIDENT.INI.
HardwareNameList BuiltInHardwareNames();

// The name shown for a hardware version: its own for 0..30, else name 0.
const std::string& HardwareName(const HardwareNameList& names, std::int32_t hardware);

// Starts from the built-in names and reads `name` (directory dropped, upper-cased, ".INI" added
// unless there) from `dir`. True when the file had at least one line inside a [HW VERSIONS]
// section.
bool ReadHwIdentFile(const std::filesystem::path& dir, std::string_view name,
                     HardwareNameList& names, const Texts& texts, Reporter& reporter);

} // namespace flow

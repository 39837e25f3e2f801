#pragma once

#include "core/reporter.h"
#include "core/settings.h"

#include <filesystem>
#include <string_view>

namespace flow {

inline constexpr std::string_view kConfigFileName = "MONITOR.INI";

enum class ConfigSection { None, Device, Settings, Comments };

// Reads the configuration file line by line into `settings`. Keys count only at the very start of
// a line; values are found anywhere in it. Reports the result to the message window in the
// language that stands after the read. Returns false when the file is missing or unreadable;
// settings read up to then stay applied.
bool ReadConfigFromFile(const std::filesystem::path& file, Settings& settings, Texts& texts,
                        Reporter& reporter);

// Applies one line within `section`; returns the section that holds after the line.
ConfigSection ApplyConfigLine(std::string_view line, ConfigSection section, Settings& settings);

} // namespace flow

#pragma once

#include "core/reporter.h"
#include "sensor/type_table.h"

#include <filesystem>
#include <string_view>

namespace flow {

inline constexpr std::string_view kParDefDir = "PARDEF";
inline constexpr std::string_view kParDefSourceDir = "PARDEF_SRC";

// Copies the briefings of the selectable versions, and the pictures they name, from
// home/IMG_SRC to home/IMG; a file already in IMG is never replaced. False when an I/O error
// ended the walk.
bool CopyBriefingFiles(const std::filesystem::path& home, const SensorTypeTable& table,
                       Language language, Reporter& reporter);

// The same for the parameter default files, from home/PARDEF_SRC to home/PARDEF.
bool CopyParDefFiles(const std::filesystem::path& home, const SensorTypeTable& table,
                     Reporter& reporter);

// Deletes every file in home/`directory` (sub-directories stay).
void ClearDirectory(const std::filesystem::path& home, std::string_view directory,
                    Reporter& reporter);

} // namespace flow

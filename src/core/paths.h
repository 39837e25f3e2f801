#pragma once

#include <filesystem>
#include <string_view>

namespace flow {

// The file `name` in `dir`, found regardless of case: the program's file names come from a
// case-insensitive file system. Gives dir / name when no such file exists.
std::filesystem::path FindFileNoCase(const std::filesystem::path& dir, std::string_view name);

// The directory of the running executable.
std::filesystem::path ExecutableDir();

} // namespace flow

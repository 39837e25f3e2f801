#include "core/paths.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace flow {

namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

std::filesystem::path FindFileNoCase(const std::filesystem::path& dir, std::string_view name) {
    std::filesystem::path exact = dir / std::filesystem::path(std::string(name));
    std::error_code error;
    if (std::filesystem::exists(exact, error)) {
        return exact;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        if (EqualNoCase(entry.path().filename().string(), name)) {
            return entry.path();
        }
    }
    return exact;
}

std::filesystem::path ExecutableDir() {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::filesystem::current_path(error);
    }
    return self.parent_path();
}

} // namespace flow

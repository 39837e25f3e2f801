/*
 * Decides where the configuration and the data files are read from: the --home option, else the
 * executable's folder when it holds MONITOR.INI, else the user's configuration folder, which gets
 * a copy of the shared sample MONITOR.INI when it has none. File names are matched regardless of
 * case through FindFileNoCase. The overload that takes only the option gathers the executable and
 * XDG folders from the process and hands them to the one that takes a HomeSearch.
 */
#include "core/paths.h"

#include "core/whole_file.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace flow {

namespace {

constexpr std::string_view kConfigName = "MONITOR.INI";
constexpr std::string_view kTypesName = "TYPE.INI";

// A directory of that name does not count; only a regular file does.
bool HasFile(const std::filesystem::path& dir, std::string_view name) {
    std::error_code error;
    return std::filesystem::is_regular_file(FindFileNoCase(dir, name), error);
}

// The user's configuration folder as the XDG base directory rules name it.
std::filesystem::path UserConfigDir() {
    // A relative XDG_CONFIG_HOME is ignored; with HOME unset as well, the result is the relative
    // ".config/flowmonitor".
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "flowmonitor";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : "") / ".config" / "flowmonitor";
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    // Texts of different lengths never match; letters are compared through tolower.
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

std::filesystem::path FindFileNoCase(const std::filesystem::path& dir, std::string_view name) {
    std::filesystem::path exact = dir / std::filesystem::path(std::string(name));
    std::error_code error;
    // The exact name is tried first, so the folder is listed only when that misses; "monitor.ini"
    // then still finds "MONITOR.INI".
    if (std::filesystem::exists(exact, error)) {
        return exact;
    }
    // When the folder cannot be opened, error is set, the loop runs zero times, and the exact path
    // is returned.
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        if (EqualNoCase(entry.path().filename().string(), name)) {
            return entry.path();
        }
    }
    return exact;
}

std::filesystem::path ExecutableDir() {
    std::error_code error;
    // /proc/self/exe links to the running binary on Linux; when it cannot be read, the current
    // working directory is used instead.
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::filesystem::current_path(error);
    }
    return self.parent_path();
}

Home FindHome(const HomeSearch& search) {
    if (search.option) {
        return Home(*search.option);
    }
    if (HasFile(search.executableDir, kConfigName)) {
        return Home(search.executableDir);
    }
    // share/flowmonitor beside the bin folder: for /usr/bin that is /usr/share/flowmonitor.
    const std::filesystem::path shared =
        search.executableDir.parent_path() / "share" / "flowmonitor";
    const std::filesystem::path& user = search.userConfigDir;
    if (!HasFile(user, kConfigName)) {
        // Without the sample the program starts on its defaults, as with any missing file.
        std::error_code error;
        std::filesystem::create_directories(user, error);
        CopyWholeFile(FindFileNoCase(shared, kConfigName), user / kConfigName);
    }
    // A TYPE.INI in the user's folder moves all data files there; otherwise they come from the
    // shared folder.
    return Home(user, HasFile(user, kTypesName) ? user : shared);
}

Home FindHome(const std::optional<std::filesystem::path>& option) {
    return FindHome({option, ExecutableDir(), UserConfigDir()});
}

} // namespace flow

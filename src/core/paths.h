#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace flow {

// The file `name` in `dir`, found regardless of case: the program's file names come from a
// case-insensitive file system. Gives dir / name when no such file exists.
std::filesystem::path FindFileNoCase(const std::filesystem::path& dir, std::string_view name);

// The directory of the running executable.
std::filesystem::path ExecutableDir();

// Where a program finds MONITOR.INI (`config`) and the data files TYPE.INI, HWIDENT.INI, PARDEF,
// IMG and Doc (`data`). A build tree or --home keeps both in one folder.
struct Home {
    Home() = default;
    Home(std::filesystem::path dir) : config(dir), data(std::move(dir)) {} // NOLINT: one folder
    Home(std::filesystem::path configDir, std::filesystem::path dataDir)
        : config(std::move(configDir)), data(std::move(dataDir)) {}

    std::filesystem::path config;
    std::filesystem::path data;
};

// The folders a program would use, apart from the process so that they can be tried out.
struct HomeSearch {
    std::optional<std::filesystem::path> option; // --home
    std::filesystem::path executableDir;
    std::filesystem::path userConfigDir; // $XDG_CONFIG_HOME/flowmonitor
};

// --home when given; else the executable's folder when it holds MONITOR.INI (a build tree);
// else the installed layout: MONITOR.INI in the user's config folder, copied there from the
// installed sample when missing (and never rewritten afterwards), and the data files from
// share/flowmonitor beside the installed bin - unless the user keeps a TYPE.INI of his own in
// the config folder, whose data set then takes precedence.
Home FindHome(const HomeSearch& search);

// FindHome for this process: its executable and $XDG_CONFIG_HOME (else ~/.config).
Home FindHome(const std::optional<std::filesystem::path>& option);

} // namespace flow

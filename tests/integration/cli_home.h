#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace flow::test {

// A program directory with the shipped type table, hardware names and briefings, and
// optionally a MONITOR.INI.
class Home {
public:
    explicit Home(const std::string& monitorIni = {}) {
        static int counter = 0;
        const std::filesystem::path data(FLOW_DATA_DIR);
        path_ = std::filesystem::temp_directory_path() /
                ("flow_cli_home_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        for (const char* name : {"TYPE.INI", "HWIDENT.INI"}) {
            std::filesystem::copy_file(data / name, path_ / name);
        }
        std::filesystem::copy(data / "IMG", path_ / "IMG");
        if (!monitorIni.empty()) {
            std::ofstream(path_ / "MONITOR.INI") << monitorIni;
        }
    }
    ~Home() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// MONITOR.INI lines that select a type by its identity.
inline std::string Device(int type, int subType, int firmware, int model) {
    return "[DEVICE]\nIDENTCODE=19\nTYPE=" + std::to_string(type) +
           "\nSUBTYPE=" + std::to_string(subType) + "\nFIRMWARE=" + std::to_string(firmware) +
           "\nMODEL=" + std::to_string(model) + "\n";
}

// The integer generation V2.42: older zero commands, no RS485 addressing.
inline const std::string kV242 = Device(0, 0, 242, 0);

} // namespace flow::test

#include "link/converter_use.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <system_error>

namespace flow {

namespace {

namespace fs = std::filesystem;

// The driver a program that opens the device through libusb binds its interfaces to.
constexpr std::string_view kUserProgramDriver = "usbfs";

// The first interface of the device's active configuration: "1-2.3:1.0" in the device's folder.
fs::path FirstInterface(const fs::path& device) {
    const std::string prefix = device.filename().string() + ":";
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(device, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(".0")) {
            return entry.path();
        }
    }
    return {};
}

// The serial port ("ttyUSB0") the kernel's driver made of the interface, if it made one.
std::string SerialPortOf(const fs::path& interface) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(interface, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("tty")) {
            return name;
        }
    }
    return {};
}

// Some process that we may look at has the file open.
bool OpenInSomeProcess(const fs::path& file, const fs::path& proc) {
    std::error_code error;
    for (const fs::directory_entry& process : fs::directory_iterator(proc, error)) {
        const std::string pid = process.path().filename().string();
        if (pid.empty() || !std::ranges::all_of(pid, [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        std::error_code fdError;
        for (const fs::directory_entry& fd :
             fs::directory_iterator(process.path() / "fd", fdError)) {
            std::error_code linkError;
            if (fs::read_symlink(fd.path(), linkError) == file) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

bool ConverterHeldElsewhere(const fs::path& device, const fs::path& proc) {
    const fs::path interface = FirstInterface(device);
    if (interface.empty()) {
        return false;
    }
    std::error_code error;
    const fs::path driver = fs::read_symlink(interface / "driver", error);
    if (error) {
        return false;
    }
    if (driver.filename() == kUserProgramDriver) {
        return true;
    }
    const std::string port = SerialPortOf(interface);
    return !port.empty() && OpenInSomeProcess(fs::path("/dev") / port, proc);
}

} // namespace flow

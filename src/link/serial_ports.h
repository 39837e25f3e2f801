#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace flow {

// A serial port as a scan finds it.
struct SerialPortName {
    std::string name;       // "ttyUSB0": what the port is opened by
    std::string stableName; // its name under /dev/serial/by-id, empty where it has none
};

// The system's serial ports that can be opened now, in ascending natural order.
std::vector<SerialPortName> AvailableSerialPorts();

// The names in `byIdDir` (links to device files) by the device file they point to, so a port
// keeps a name that does not change with the order the adapters were plugged in.
std::map<std::filesystem::path, std::string>
StableSerialNames(const std::filesystem::path& byIdDir);

} // namespace flow

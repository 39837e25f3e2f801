/*
 * Lists the serial ports that can be opened now, each with its /dev/serial/by-id name where it has
 * one. The list is sorted so that ttyUSB2 comes before ttyUSB10.
 */
#include "link/serial_ports.h"

#include <QCollator>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <algorithm>

namespace flow {

namespace {

// Where udev keeps names for serial adapters that follow the adapter, not the plug-in order.
constexpr std::string_view kSerialByIdDir = "/dev/serial/by-id";

} // namespace

std::map<std::filesystem::path, std::string>
StableSerialNames(const std::filesystem::path& byIdDir) {
    std::map<std::filesystem::path, std::string> names;
    std::error_code error;
    // A missing or unreadable directory leaves the loop empty and the map empty; a link that does
    // not resolve is skipped.
    for (const auto& entry : std::filesystem::directory_iterator(byIdDir, error)) {
        const std::filesystem::path target = std::filesystem::canonical(entry.path(), error);
        if (!error) {
            names.emplace(target, entry.path().filename().string());
        }
    }
    return names;
}

std::vector<SerialPortName> AvailableSerialPorts() {
    const auto stableNames = StableSerialNames(kSerialByIdDir);
    std::vector<SerialPortName> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        QSerialPort probe(info);
        // A port another program holds, or one that cannot be opened, is left out; the probe
        // closes when it goes out of scope.
        if (!probe.open(QIODevice::ReadOnly)) {
            continue;
        }
        std::error_code error;
        // Both sides are canonical paths, so a port's device file matches the by-id link that
        // resolves to it. A path that fails to resolve finds no match and gets an empty stable
        // name.
        const auto device = std::filesystem::canonical(info.systemLocation().toStdString(), error);
        const auto stable = stableNames.find(device);
        ports.push_back({info.portName().toStdString(),
                         stable == stableNames.end() ? std::string() : stable->second});
    }
    QCollator natural;
    // Numeric mode compares runs of digits as numbers rather than character by character.
    natural.setNumericMode(true);
    std::sort(ports.begin(), ports.end(), [&](const SerialPortName& a, const SerialPortName& b) {
        return natural.compare(QString::fromStdString(a.name), QString::fromStdString(b.name)) < 0;
    });
    return ports;
}

} // namespace flow

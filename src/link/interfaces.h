#pragma once

#include "core/prompts.h"
#include "link/link.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace flow {

// One entry of the interface menu.
struct InterfaceItem {
    InterfaceKind kind = InterfaceKind::None;
    std::string name;  // "USB1", "ttyUSB0", "/dev/pts/3", "SIM": the menu caption
    int usbNumber = 0; // 1-based converter number for USB items
    std::string panel; // what status panel 0 shows while it is in use
    // A serial port's name under /dev/serial/by-id: it stays with the adapter across plugging.
    std::string stableName;
};

// How the interface menu and `flowmon ports` show an item: its name, and a serial port's stable
// name beside it.
std::string MenuCaption(const InterfaceItem& item);

// Finds and opens the interfaces of this machine; tests put fakes in its place.
class InterfaceBackends {
public:
    virtual ~InterfaceBackends() = default;
    // USB converters that can be opened now, ascending, with their panel texts.
    virtual std::vector<InterfaceItem> ScanUsb() = 0;
    // Serial ports that can be opened now, ascending.
    virtual std::vector<InterfaceItem> ScanSerial() = 0;
    // Opens an item; nothing when it fails (the backend has reported why).
    virtual std::unique_ptr<Transport> Open(const InterfaceItem& item) = 0;
};

// The interface menu and the choice of the link: rebuilt by a scan, which lists USB converters
// first and serial ports after them, and opens the first. Interfaces the user named (the
// simulated sensor, device paths) stand at the top and are chosen first.
class Interfaces {
public:
    Interfaces(Link& link, Prompts& prompts, InterfaceBackends& backends);

    // Interfaces named on the command line: listed before the scanned ones.
    void AddNamed(InterfaceItem item) { named_.push_back(std::move(item)); }
    // Whether a scan looks for the machine's serial ports and converters besides the named ones.
    void setScanSystem(bool scan) { scanSystem_ = scan; }

    // Rebuilds the list and opens its first interface.
    void Reset_COM_USB();
    // Rebuilds the list and selects its first interface without opening anything, so a
    // listing takes no port or converter from the program that uses it.
    void ListInterfaces();
    // The menu item at `index` was clicked.
    void NewComX(std::size_t index);
    // Closes what is open and opens the selected interface.
    bool ComXChanged();

    const std::vector<InterfaceItem>& items() const { return items_; }
    // Index of the checked item; nothing when there is no interface.
    std::optional<std::size_t> checked() const { return checked_; }
    bool ScanActive() const { return scanActive_; }

private:
    Link& link_;
    Prompts& prompts_;
    InterfaceBackends& backends_;
    std::vector<InterfaceItem> named_;
    std::vector<InterfaceItem> items_;
    std::optional<std::size_t> checked_;
    bool scanActive_ = false;
    bool scanSystem_ = true;
};

} // namespace flow

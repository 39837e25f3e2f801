#pragma once

#include "link/interfaces.h"
#include "link/libftdi_api.h"
#include "link/serial_ports.h"
#include "link/usb_converters.h"

#include <functional>
#include <memory>

namespace flowsim {
class Bus;
}

namespace flow {

using SerialPortScan = std::function<std::vector<SerialPortName>()>;

// A scan whose first call answers with the ports a worker began to look up when this was made,
// so that looking up the system's ports overlaps the building of the window; every later call
// looks anew.
SerialPortScan ScanAheadOnce(SerialPortScan scan);

// The interfaces of this machine: its serial ports, its USB converters and the built-in
// simulated sensor. Tests put a converter layer and a port list in place of the machine's.
class SystemInterfaces final : public InterfaceBackends {
public:
    SystemInterfaces(const Texts& texts, Reporter& reporter, Prompts& prompts, Waiter& waiter,
                     FtdiApi* ftdi = nullptr, SerialPortScan serialPorts = AvailableSerialPorts);
    ~SystemInterfaces() override;

    std::vector<InterfaceItem> ScanUsb() override;
    std::vector<InterfaceItem> ScanSerial() override;
    std::unique_ptr<Transport> Open(const InterfaceItem& item) override;

    // The simulated sensor, made on first use; it keeps its state while the program runs.
    std::shared_ptr<flowsim::Bus> SimulatedBus();
    // The converter opened last switches the sensor's supply and has switched it on.
    bool supplyOn() const { return supplyOn_; }
    // The converter opened last drives the sensor's test input and has set it high.
    bool testInputHigh() const { return testInputHigh_; }

private:
    Waiter& waiter_;
    // The machine's converters, unless another layer was given.
    std::unique_ptr<LibftdiApi> ownFtdi_;
    UsbConverters usb_;
    SerialPortScan serialPorts_;
    std::shared_ptr<flowsim::Bus> sim_;
    bool supplyOn_ = false;
    bool testInputHigh_ = false;
};

inline constexpr std::string_view kSimInterfaceName = "SIM";

} // namespace flow

/*
 * Collects the interfaces the program can offer and opens the one chosen. USB converters come
 * through the FTDI access, either the one passed in or a LibftdiApi owned here. Serial ports come
 * through a scan function, which ScanAheadOnce can start on a worker thread at once so that the
 * first listing need not wait for it. The simulated sensor comes through a bus made on first use
 * and then kept. Open also records the supply and test-input states, which only a USB open sets.
 */
#include "link/system_interfaces.h"

#include "flowsim/bus.h"
#include "flowsim/sensor_presets.h"
#include "link/serial_transport.h"
#include "link/sim_transport.h"

#include <QThread>

#include <memory>
#include <optional>

namespace flow {

namespace {

// The ports a worker looks up ahead, handed out once. The worker is a QThread: the scan opens
// each port with QSerialPort, whose socket notifiers work only in threads Qt started.
class PortsAhead {
public:
    explicit PortsAhead(const SerialPortScan& scan)
        : worker_(QThread::create([this, scan] { ports_ = scan(); })) {
        worker_->start();
    }
    PortsAhead(const PortsAhead&) = delete;
    PortsAhead& operator=(const PortsAhead&) = delete;
    ~PortsAhead() { worker_->wait(); }

    // The ports looked up ahead on the first call; nothing after.
    std::optional<std::vector<SerialPortName>> Take() {
        if (taken_) {
            return std::nullopt;
        }
        taken_ = true;
        worker_->wait();
        return std::move(ports_);
    }

private:
    std::vector<SerialPortName> ports_;
    std::unique_ptr<QThread> worker_;
    bool taken_ = false;
};

} // namespace

// The first call returns the ports found ahead, and each later call scans again. If the returned
// function is destroyed unused, its destruction waits for the scan to finish.
SerialPortScan ScanAheadOnce(SerialPortScan scan) {
    auto ahead = std::make_shared<PortsAhead>(scan);
    return [scan = std::move(scan), ahead] {
        std::optional<std::vector<SerialPortName>> ports = ahead->Take();
        return ports ? std::move(*ports) : scan();
    };
}

// usb_ works with the passed access, or with the LibftdiApi made here when none is passed.
SystemInterfaces::SystemInterfaces(const Texts& texts, Reporter& reporter, Prompts& prompts,
                                   Waiter& waiter, FtdiApi* ftdi, SerialPortScan serialPorts)
    : waiter_(waiter), ownFtdi_(ftdi == nullptr ? std::make_unique<LibftdiApi>() : nullptr),
      usb_(ftdi == nullptr ? *ownFtdi_ : *ftdi, texts, reporter, prompts, waiter),
      serialPorts_(std::move(serialPorts)) {}

SystemInterfaces::~SystemInterfaces() = default;

std::vector<InterfaceItem> SystemInterfaces::ScanUsb() {
    std::vector<InterfaceItem> items;
    for (const UsbConverterInfo& converter : usb_.ScanUsbConverters()) {
        items.push_back({InterfaceKind::Usb,
                         "USB" + std::to_string(converter.number),
                         converter.number,
                         UsbPanelText(converter),
                         {}});
    }
    return items;
}

std::vector<InterfaceItem> SystemInterfaces::ScanSerial() {
    std::vector<InterfaceItem> items;
    for (SerialPortName& port : serialPorts_()) {
        items.push_back(
            {InterfaceKind::Serial, port.name, 0, port.name, std::move(port.stableName)});
    }
    return items;
}

std::shared_ptr<flowsim::Bus> SystemInterfaces::SimulatedBus() {
    if (!sim_) {
        sim_ = std::make_shared<flowsim::Bus>();
        flowsim::SensorConfig config;
        // The bus holds one sensor of the first preset type and is kept in sim_, so reopening the
        // simulated interface talks to the same sensor state.
        config.type = flowsim::SensorPresets().front().type;
        sim_->AddSensor(config);
    }
    return sim_;
}

std::unique_ptr<Transport> SystemInterfaces::Open(const InterfaceItem& item) {
    // These are cleared first, so a serial, simulated or failed open keeps no line state from an
    // earlier USB open.
    supplyOn_ = false;
    testInputHigh_ = false;
    switch (item.kind) {
    case InterfaceKind::Serial:
        return SerialTransport::Open(item.name, waiter_);
    case InterfaceKind::Simulated:
        return std::make_unique<SimTransport>(SimulatedBus(), waiter_);
    case InterfaceKind::Usb: {
        UsbOpenResult opened = usb_.OpenUsbConverter(item.usbNumber);
        supplyOn_ = opened.supplyOn;
        testInputHigh_ = opened.testInputHigh;
        return std::move(opened.transport);
    }
    case InterfaceKind::None:
        break;
    }
    return nullptr;
}

} // namespace flow

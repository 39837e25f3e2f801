#include "link/system_interfaces.h"

#include "flowsim/bus.h"
#include "flowsim/sensor_presets.h"
#include "link/serial_transport.h"
#include "link/sim_transport.h"

namespace flow {

SystemInterfaces::SystemInterfaces(const Texts& texts, Reporter& reporter, Prompts& prompts,
                                   Waiter& waiter)
    : waiter_(waiter), usb_(ftdi_, texts, reporter, prompts, waiter) {}

SystemInterfaces::~SystemInterfaces() = default;

std::vector<InterfaceItem> SystemInterfaces::ScanUsb() {
    return {};
}

std::vector<std::string> SystemInterfaces::ScanSerial() {
    return AvailableSerialPorts();
}

std::shared_ptr<flowsim::Bus> SystemInterfaces::SimulatedBus() {
    if (!sim_) {
        sim_ = std::make_shared<flowsim::Bus>();
        flowsim::SensorConfig config;
        config.type = flowsim::SensorPresets().front().type;
        sim_->AddSensor(config);
    }
    return sim_;
}

std::unique_ptr<Transport> SystemInterfaces::Open(const InterfaceItem& item) {
    testInputHigh_ = false;
    switch (item.kind) {
    case InterfaceKind::Serial:
        return SerialTransport::Open(item.name, waiter_);
    case InterfaceKind::Simulated:
        return std::make_unique<SimTransport>(SimulatedBus(), waiter_);
    case InterfaceKind::Usb: {
        UsbOpenResult opened = usb_.OpenUsbConverter(item.usbNumber);
        testInputHigh_ = opened.testInputHigh;
        return std::move(opened.transport);
    }
    case InterfaceKind::None:
        break;
    }
    return nullptr;
}

} // namespace flow

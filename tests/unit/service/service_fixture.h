#pragma once

#include "core/reporter.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/waiter.h"
#include "flowsim/bus.h"
#include "flowsim/sensor_presets.h"
#include "link/frame.h"
#include "link/link.h"
#include "link/sim_transport.h"
#include "scripted_prompts.h"
#include "scripted_transport.h"
#include "sensor/sensor_type.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace flow::test {

using Bytes = std::vector<std::uint8_t>;

// A reply frame from the sensor at address 1: header, payload, checksum.
inline Bytes ReplyFrame(std::uint8_t command, const Bytes& payload) {
    Bytes frame(payload.size() + 5, 0);
    std::copy(payload.begin(), payload.end(), frame.begin() + kFrameHeaderSize);
    BuildFrame(frame, 1, command, static_cast<int>(frame.size()));
    frame[0] = 0x01;
    return frame;
}

// A request frame as the monitor builds it for address 1.
inline Bytes RequestFrame(std::uint8_t command, const Bytes& payload) {
    Bytes frame(payload.size() + 5, 0);
    std::copy(payload.begin(), payload.end(), frame.begin() + kFrameHeaderSize);
    BuildFrame(frame, 1, command, static_cast<int>(frame.size()));
    return frame;
}

// English texts, a link on virtual time and what the operations reported.
class ServiceTest : public ::testing::Test {
protected:
    // The simulated sensor of the named preset on the link.
    std::shared_ptr<flowsim::Bus> AttachSimulator(std::string_view preset = "v250") {
        auto bus = std::make_shared<flowsim::Bus>();
        flowsim::SensorConfig config;
        config.type = *flowsim::FindPreset(preset);
        bus->AddSensor(config);
        link.Attach(std::make_unique<SimTransport>(bus, waiter), InterfaceKind::Simulated, "SIM");
        return bus;
    }

    // A scripted interface on the link; the returned pointer stays valid while attached.
    ScriptedTransport& AttachScripted() {
        auto transport = std::make_unique<ScriptedTransport>(waiter);
        ScriptedTransport& ref = *transport;
        link.Attach(std::move(transport), InterfaceKind::Serial, "ttyS0");
        return ref;
    }

    bool Reported(const std::string& line) const {
        for (const std::string& message : reporter.messages().lines()) {
            if (message == line) {
                return true;
            }
        }
        return false;
    }

    std::string Messages() const {
        std::string all;
        for (const std::string& message : reporter.messages().lines()) {
            all += message + "\n";
        }
        return all;
    }

    Texts texts{Language::English};
    Reporter reporter{texts};
    VirtualWaiter waiter;
    Settings settings;
    // V2.50, a type with RS485 addressing.
    tSensorType type = BuiltInType(1);
    ScriptedPrompts prompts;
    Link link{texts, reporter, waiter};
};

} // namespace flow::test

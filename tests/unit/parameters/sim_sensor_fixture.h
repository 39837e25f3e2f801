#pragma once

#include "device/mem_images.h"
#include "device/transfer_type.h"
#include "flowsim/bus.h"
#include "flowsim/sensor_presets.h"
#include "link/link.h"
#include "link/sim_transport.h"
#include "scripted_prompts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace flow::test {

// The transfer view of a simulated sensor type, as the type table would give it.
inline TransferType TransferTypeOf(const flowsim::SensorType& t) {
    TransferType type;
    type.id = t.sensor_id;
    type.type = t.series;
    type.subTy = t.sub_type;
    type.fw = t.firmware;
    type.block = BlockType{t.flags, t.acp, t.psize};
    type.acb = t.acb;
    return type;
}

// One simulated sensor behind the link, on virtual time.
class SimSensorTest : public ::testing::Test {
protected:
    void Connect(const char* preset) {
        flowsim::SensorConfig config;
        config.type = *flowsim::FindPreset(preset);
        bus_->AddSensor(config);
        link_.Attach(std::make_unique<SimTransport>(bus_, waiter_), InterfaceKind::Simulated,
                     "SIM");
        type_ = TransferTypeOf(config.type);
    }
    flowsim::Sensor& sensor() { return bus_->sensor(0); }
    // Brings the model up to the waiter's clock.
    void Settle() { link_.LinkPurge(); }
    std::vector<std::uint8_t> Flash() {
        const auto flash = sensor().CodeFlash();
        return {flash.begin(), flash.end()};
    }
    std::vector<std::uint8_t> Block() {
        const auto flash = sensor().CodeFlash();
        return {flash.begin() + type_.block.acp,
                flash.begin() + type_.block.acp + type_.block.psize};
    }
    // The sensor stops answering once a status line begins with `prefix`, as a pulled cable or a
    // failing supply would leave it.
    void SilenceAt(std::string prefix) {
        silencer_.prefix = std::move(prefix);
        silencer_.bus = bus_;
        reporter_.setListener(&silencer_);
    }
    // The last `count` message lines.
    std::vector<std::string> LastLines(std::size_t count) const {
        const auto& lines = reporter_.messages().lines();
        return {lines.end() - static_cast<std::ptrdiff_t>(std::min(count, lines.size())),
                lines.end()};
    }
    bool Said(const std::string& line) const {
        const auto& lines = reporter_.messages().lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    struct Silencer final : Reporter::Listener {
        void PanelChanged(int, const std::string&, ReportKind) override {}
        void MessageAdded(const std::string& line, ReportKind) override {
            if (!prefix.empty() && line.starts_with(prefix)) {
                bus->faults().SetSilent(true);
            }
        }
        void MessagesCleared() override {}
        std::string prefix;
        std::shared_ptr<flowsim::Bus> bus;
    };

    Silencer silencer_;
    Texts texts_{Language::English};
    Reporter reporter_{texts_};
    VirtualWaiter waiter_;
    ScriptedPrompts prompts_;
    std::shared_ptr<flowsim::Bus> bus_ = std::make_shared<flowsim::Bus>();
    Link link_{texts_, reporter_, waiter_};
    DeviceMemory memory_;
    TransferType type_;
};

} // namespace flow::test

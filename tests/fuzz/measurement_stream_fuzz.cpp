// Feeds arbitrary bytes to the measurement as the sensor's side of the line: the serial mode
// probe of START, then the dialog replies or the streamed records of every auto mode, with the
// store, the table rows and the decoder of every layout behind them.
#include "core/prompts.h"
#include "link/link.h"
#include "measurement/meas_cycle.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace {

// The line: hands out the input, then stays silent; waiting for it passes virtual time.
class InputTransport final : public flow::Transport {
public:
    InputTransport(std::span<const std::uint8_t> input, flow::Waiter& waiter)
        : input_(input), waiter_(waiter) {}
    void Purge() override {}
    flow::IoResult Write(std::span<const std::uint8_t> bytes) override {
        return {static_cast<int>(bytes.size()), false};
    }
    flow::IoResult ReadSome(std::span<std::uint8_t> bytes, int waitMs) override {
        if (input_.empty()) {
            waiter_.Wait(waitMs);
        }
        const std::size_t n = std::min(bytes.size(), input_.size());
        std::copy_n(input_.begin(), n, bytes.begin());
        input_ = input_.subspan(n);
        return {static_cast<int>(n), false};
    }
    flow::IoResult Read(std::span<std::uint8_t> bytes) override {
        return flow::ReadFirstThenRest(*this, bytes, waiter_);
    }
    flow::PinStatus ReadPinByte(std::uint8_t& pins) override {
        pins = 0;
        return flow::PinStatus::Ok;
    }
    flow::PinStatus SetPinByte(std::uint8_t, std::uint8_t) override { return flow::PinStatus::Ok; }
    bool Empty() const { return input_.empty(); }

private:
    std::span<const std::uint8_t> input_;
    flow::Waiter& waiter_;
};

class NoPrompts final : public flow::Prompts {
public:
    flow::PromptAnswer Ask(flow::PromptKind, std::string_view, flow::PromptButtons b) override {
        return flow::CancellingAnswer(b);
    }
};

class NoFiles final : public flow::FileChooser {
public:
    std::optional<std::filesystem::path> OpenFileName(std::string_view, std::string_view,
                                                      const std::filesystem::path&) override {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> SaveFileName(std::string_view, std::string_view,
                                                      const std::filesystem::path&,
                                                      std::string_view, std::string_view) override {
        return std::nullopt;
    }
};

// What survives between inputs: the store is allocated once, as in the program.
struct Rig {
    flow::Texts texts{flow::Language::English};
    flow::Reporter reporter{texts};
    flow::VirtualWaiter waiter;
    flow::Settings settings;
    flow::SerialVarSlots slots;
    flow::MeasStore store{texts, reporter, settings, slots};
    NoPrompts prompts;
    NoFiles files;
};

constexpr std::array<int, 8> kTypes{1, 2, 3, 4, 5, 9, 10, 11};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Rig rig;
    if (size < 2) {
        return 0;
    }
    // Two bytes of settings: values per refresh, dialog type, overflow policy; device address,
    // float sensor, short output interval, a store close to full.
    rig.settings.valuesPerRefresh = flow::kRefreshTags[data[0] & 7];
    rig.settings.serialProtocolType = kTypes[(data[0] >> 3) & 7];
    rig.settings.overflow = static_cast<flow::OverflowPolicy>((data[0] >> 6) % 3);
    rig.settings.deviceAddress = static_cast<std::uint8_t>(data[1] & 0x0F);
    const std::span<const std::uint8_t> input(data + 2, size - 2);

    for (int type : kTypes) {
        flow::MeasRecord record;
        flow::DecodeRecord(type, input, flow::kDefaultTimeResolution, record);
    }

    rig.store.ResetValues();
    rig.slots.SelectStandardVariables();
    if ((data[1] & 0x40) != 0) {
        // Close to the last slot: the store stops, rolls over or restarts on the way.
        rig.store.setIndex(flow::MeasStore::kLastIndex - 5);
    }
    flow::Link link(rig.texts, rig.reporter, rig.waiter);
    auto transport = std::make_unique<InputTransport>(input, rig.waiter);
    const InputTransport& line = *transport;
    link.Attach(std::move(transport), flow::InterfaceKind::Simulated, "SIM");
    flow::MeasCycle cycle(link, rig.settings, rig.store, rig.prompts, rig.files);
    cycle.setSensorInfo({(data[1] & 0x10) != 0 ? 1U << 20 : 0U, flow::kDefaultTimeResolution,
                         (data[1] & 0x20) != 0 ? std::optional<int>(1) : std::nullopt});
    if (!cycle.ALStartClick()) {
        return 0;
    }
    for (int tick = 0; tick < 100000 && cycle.running() && !line.Empty(); ++tick) {
        cycle.Timer2Timer();
    }
    return 0;
}

// How much the download itself adds to the time the bytes need on the line. The simulated
// sensor runs paced at 115200 baud on a virtual clock: the virtual time is the line time plus
// the waits of the protocol and the flash, and the real time per run is what the program (and
// the model of the sensor) spend computing. Their ratio is the program's share.
#include "device/download.h"
#include "device/intel_hex.h"
#include "flowsim/bus.h"
#include "flowsim/sensor_presets.h"
#include "link/sim_transport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

class Silent final : public flow::Prompts {
public:
    flow::PromptAnswer Ask(flow::PromptKind, std::string_view, flow::PromptButtons b) override {
        return flow::AffirmativeAnswer(b);
    }
};

std::filesystem::path FirmwareFile() {
    const auto path = std::filesystem::temp_directory_path() / "flow_download_bench.hex";
    std::vector<std::uint8_t> image(flow::kImageSize);
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
    }
    std::ofstream(path, std::ios::binary) << flow::HexExportText(
        std::span<const std::uint8_t, flow::kImageSize>(image.data(), flow::kImageSize), 0, 0xFBFF);
    return path;
}

// 1008 blocks of 64 bytes per pass; 10 bits a byte at 115200 baud.
constexpr double kBlocks = 1008;
constexpr double kSecondsPerByte = 10.0 / 115200.0;
constexpr double kEraseBytes = 8 + 1;
constexpr double kWriteBytes = 72 + 1;
constexpr double kReadBytes = 9 + 72;

void BM_DownloadAtLineSpeed(benchmark::State& state) {
    const std::filesystem::path file = FirmwareFile();
    double virtualSeconds = 0;
    double realSeconds = 0;
    for (auto _ : state) {
        flow::Texts texts(flow::Language::English);
        flow::Reporter reporter(texts);
        flow::VirtualWaiter waiter;
        flow::Link link(texts, reporter, waiter);
        auto bus = std::make_shared<flowsim::Bus>(true);
        flowsim::SensorConfig config;
        config.type = *flowsim::FindPreset("v250");
        bus->AddSensor(config);
        link.Attach(std::make_unique<flow::SimTransport>(bus, waiter),
                    flow::InterfaceKind::Simulated, "SIM");
        flow::DeviceMemory memory;
        memory.HexFileName = file.string();
        Silent prompts;
        flow::Download download(link, memory, prompts);
        const auto start = std::chrono::steady_clock::now();
        const bool ok = download.DownLoad();
        realSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        virtualSeconds += static_cast<double>(waiter.NowMs()) / 1000.0;
        if (!ok) {
            state.SkipWithError("download failed");
            break;
        }
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["line_s"] = kBlocks * (kEraseBytes + kWriteBytes + kReadBytes) * kSecondsPerByte;
    state.counters["line_and_waits_s"] = virtualSeconds / runs;
    state.counters["processing_s"] = realSeconds / runs;
    state.counters["processing_pct"] = 100.0 * realSeconds / virtualSeconds;
    std::filesystem::remove(file);
}
BENCHMARK(BM_DownloadAtLineSpeed)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

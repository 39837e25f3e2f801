// How much the download itself adds to the time the bytes need on the line.
//
// On the virtual clock the simulated sensor runs paced at 115200 baud: the virtual time is the
// line time plus the waits of the protocol and the flash (the limit no program can beat), and
// the real time per run is what the program (and the model of the sensor) spend computing.
//
// On a real line, flowsensor-sim serves the sensor paced on a pseudo-terminal and the download
// runs through the serial port in real time: once with every byte handed over when it is
// complete (an exact line), once in 1 ms slots as a USB converter's latency timer hands them
// over. What the real time adds to the limit is the program's share plus the line's latency.
// These runs take as long as the line needs (37 s for the whole code flash, 9 s below 0x3C00);
// the smoke test runs the short ones only.
#include "device/download.h"
#include "device/intel_hex.h"
#include "flowsim/bus.h"
#include "flowsim/sensor_presets.h"
#include "link/serial_transport.h"
#include "link/sim_transport.h"
#include "sim_process.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

class Silent final : public flow::Prompts {
public:
    flow::PromptAnswer Ask(flow::PromptKind, std::string_view, flow::PromptButtons b) override {
        return flow::AffirmativeAnswer(b);
    }
};

// A firmware file that fills the code flash up to `end`.
std::filesystem::path FirmwareFile(std::uint16_t end = 0xFBFF) {
    const auto path = std::filesystem::temp_directory_path() / "flow_download_bench.hex";
    std::vector<std::uint8_t> image(flow::kImageSize);
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
    }
    std::ofstream(path, std::ios::binary) << flow::HexExportText(
        std::span<const std::uint8_t, flow::kImageSize>(image.data(), flow::kImageSize), 0, end);
    return path;
}

// 1008 blocks of 64 bytes per pass; 10 bits a byte at 115200 baud.
constexpr double kBlocks = 1008;
constexpr double kSecondsPerByte = 10.0 / 115200.0;
constexpr double kEraseBytes = 8 + 1;
constexpr double kWriteBytes = 72 + 1;
constexpr double kReadBytes = 9 + 72;

// Downloads `file` into a sensor whose boot loader starts at `acb` over `link` and returns the
// seconds it took on the wall clock, or nothing when the download failed.
std::optional<double> TimedDownload(flow::Link& link, const std::filesystem::path& file,
                                    std::uint16_t acb = 0xFC00) {
    flow::DeviceMemory memory;
    memory.HexFileName = file.string();
    Silent prompts;
    flow::Download download(link, memory, prompts);
    download.acb = acb;
    const auto start = std::chrono::steady_clock::now();
    if (!download.DownLoad()) {
        return std::nullopt;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A simulated sensor paced at 115200 baud on the virtual clock, whose boot loader starts at `acb`,
// behind a link of its own.
struct VirtualSensor {
    explicit VirtualSensor(std::uint16_t acb) {
        auto bus = std::make_shared<flowsim::Bus>(true);
        flowsim::SensorConfig config;
        config.type = *flowsim::FindPreset("v250");
        config.type.acb = acb;
        bus->AddSensor(config);
        link.Attach(std::make_unique<flow::SimTransport>(bus, waiter),
                    flow::InterfaceKind::Simulated, "SIM");
    }
    double VirtualSeconds() const { return static_cast<double>(waiter.NowMs()) / 1000.0; }

    flow::Texts texts{flow::Language::English};
    flow::Reporter reporter{texts};
    flow::VirtualWaiter waiter;
    flow::Link link{texts, reporter, waiter};
};

// The line time and the protocol's waits of a download of the code flash up to `acb`: the
// virtual time of a run on the virtual clock.
double LimitSeconds(const std::filesystem::path& file, std::uint16_t acb) {
    VirtualSensor sensor(acb);
    return TimedDownload(sensor.link, file, acb) ? sensor.VirtualSeconds() : 0.0;
}

void BM_DownloadAtLineSpeed(benchmark::State& state) {
    const std::filesystem::path file = FirmwareFile();
    double virtualSeconds = 0;
    double realSeconds = 0;
    for (auto _ : state) {
        VirtualSensor sensor(0xFC00);
        const std::optional<double> seconds = TimedDownload(sensor.link, file);
        if (!seconds) {
            state.SkipWithError("download failed");
            break;
        }
        realSeconds += *seconds;
        virtualSeconds += sensor.VirtualSeconds();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["line_s"] = kBlocks * (kEraseBytes + kWriteBytes + kReadBytes) * kSecondsPerByte;
    state.counters["line_and_waits_s"] = virtualSeconds / runs;
    state.counters["processing_s"] = realSeconds / runs;
    state.counters["processing_pct"] = 100.0 * realSeconds / virtualSeconds;
    std::filesystem::remove(file);
}
BENCHMARK(BM_DownloadAtLineSpeed)->Unit(benchmark::kMillisecond)->Iterations(3);

// Arguments: the slot in microseconds in which the line hands bytes over (0: each byte when it
// is complete), and the sensor type's boot loader address (ACB), below which the download
// rewrites the code flash: 0x3C00 for a short run, 0xFC00 for the whole flash.
void BM_DownloadOnPacedLine(benchmark::State& state) {
    const auto slot = static_cast<int>(state.range(0));
    const auto acb = static_cast<std::uint16_t>(state.range(1));
    const std::filesystem::path file = FirmwareFile(static_cast<std::uint16_t>(acb - 1));
    const double limit = LimitSeconds(file, acb);
    double seconds = 0;
    for (auto _ : state) {
        flow::test::SimProcess sim(FLOWSENSOR_SIM_PATH,
                                   {"--pace", "--slot", std::to_string(slot), "--type",
                                    "v250,acb=" + std::to_string(acb)});
        flow::Texts texts(flow::Language::English);
        flow::Reporter reporter(texts);
        flow::SleepWaiter waiter;
        flow::Link link(texts, reporter, waiter);
        std::unique_ptr<flow::SerialTransport> port =
            flow::SerialTransport::Open(sim.path(), waiter);
        if (!port) {
            state.SkipWithError("cannot open the simulator's terminal");
            break;
        }
        link.Attach(std::move(port), flow::InterfaceKind::Serial, sim.path());
        const std::optional<double> run = TimedDownload(link, file, acb);
        if (!run) {
            state.SkipWithError("download failed");
            break;
        }
        seconds += *run;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["limit_s"] = limit;
    state.counters["real_s"] = seconds / runs;
    state.counters["over_limit_pct"] = 100.0 * (seconds / runs - limit) / limit;
    std::filesystem::remove(file);
}
BENCHMARK(BM_DownloadOnPacedLine)
    ->ArgNames({"slot_us", "acb"})
    ->Args({0, 0x3C00})
    ->Args({1000, 0x3C00})
    ->Args({0, 0xFC00})
    ->Args({1000, 0xFC00})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

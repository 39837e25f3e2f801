/*
 * Times Intel HEX export and import of a full kImageSize image with Google Benchmark. Export turns
 * the same random image into text on each run. Import parses text made once before the loop into a
 * spare buffer, so only the parse is timed. Both report throughput as kImageSize bytes per
 * iteration.
 */
#include "device/intel_hex.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace flow {
namespace {

// Prompts are never asked: the image below has no parameter file header.
class NoPrompts final : public Prompts {
public:
    PromptAnswer Ask(PromptKind, std::string_view, PromptButtons buttons) override {
        return CancellingAnswer(buttons);
    }
};

std::vector<std::uint8_t> RandomImage() {
    std::vector<std::uint8_t> image(kImageSize);
    // A fixed seed gives the same image on every run, so results stay comparable.
    std::mt19937 random(1);
    for (auto& b : image) {
        b = static_cast<std::uint8_t>(random());
    }
    return image;
}

void BM_ExportFullImage(benchmark::State& state) {
    const std::vector<std::uint8_t> image = RandomImage();
    const std::span<const std::uint8_t, kImageSize> span(image);
    for (auto _ : state) {
        std::string text = HexExportText(span, 0, 0xFFFF);
        // DoNotOptimize keeps the compiler from dropping the unused result, and the timed work
        // with it.
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kImageSize));
}
BENCHMARK(BM_ExportFullImage);

void BM_ImportFullImage(benchmark::State& state) {
    std::vector<std::uint8_t> image = RandomImage();
    const std::string text =
        HexExportText(std::span<const std::uint8_t, kImageSize>(image), 0, 0xFFFF);
    Texts texts(Language::English);
    Reporter reporter(texts);
    NoPrompts prompts;
    IntelHex hex(texts, reporter, prompts);
    // The one buffer is overwritten on each iteration, so no allocation is timed.
    std::vector<std::uint8_t> spare(kImageSize);
    for (auto _ : state) {
        const bool ok = hex.ImportHexData(text, 0xFFFF, std::span<std::uint8_t, kImageSize>(spare));
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kImageSize));
}
BENCHMARK(BM_ImportFullImage);

} // namespace
} // namespace flow

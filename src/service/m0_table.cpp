/*
 * Reads two channels' M0 tables of 110 little-endian words from the sensor's SRAM and presents
 * them as a text grid, clipboard text and a bar diagram. ALReadM0TabExecute reads both tables into
 * the memory image, and BuildM0Grid formats them. DrawDiagramT1 parses the grid's time cells back
 * into bar heights, so the diagram shows whatever the grid holds.
 */
#include "service/m0_table.h"

#include "core/format.h"
#include "core/main_text_ids.h"
#include "core/numbers.h"
#include "core/service_text_ids.h"
#include "device/mem_commands.h"
#include "sensor/sensor_types.h"

#include <algorithm>
#include <cmath>

namespace flow {

namespace {
// In each table, word i is the backward value of gain step i and word i + 55 is its forward
// counterpart. Words 51 to 54 hold the two gains and two times shown in the result rows.
constexpr int kForward = 55; // forward words start here
constexpr int kGain0 = 51;
constexpr int kTime0 = 53;

constexpr std::array<const char*, kM0GridColumns> kHeader{"Ix",   "Gain", "T1 b",
                                                          "T1 f", "T2 b", "T2 f"};
constexpr std::array<const char*, 4> kResultRows{"Gain 0", "Gain 1", "Time 0", "Time 1"};

// Diagram layout in pixels.
constexpr int kBaseY = 420;
constexpr int kPlotHeight = 400;
constexpr int kLeftX = 45;
constexpr int kRightX = 445;
constexpr int kGainTopY = 20;
constexpr int kGainBottomY = 418;
constexpr int kLabelY = 430;
constexpr Rgb kGrey{128, 128, 128};
constexpr Rgb kRed{255, 0, 0};

// column is the grid column a series takes its times from; offset is its x position within each
// 8-pixel gain slot.
struct Series {
    int column;
    int offset;
    Rgb color;
};

constexpr std::array<Series, 4> kSeries{{
    {2, 46, {0, 255, 0}},   // CH1 b
    {3, 48, {255, 255, 0}}, // CH1 f
    {4, 50, {0, 255, 255}}, // CH2 b
    {5, 52, {255, 0, 0}},   // CH2 f
}};

// Multiplies a raw word by the factor and rounds it; for example, with a factor of 100, word 250
// shows as 25000.
std::string Time(std::uint16_t word, double factor) {
    return Format("%lld", static_cast<long long>(RoundHalfEven(word * factor)));
}

std::string Raw(std::uint16_t word) {
    return Format("%d", int{word});
}

} // namespace

std::optional<M0Words> M0WordsAt(std::span<const std::uint8_t> sram, std::int32_t address) {
    // Checks against the image size, so a table must lie wholly inside the image. A negative
    // address is refused before the size_t cast could wrap it.
    if (address < 0 || static_cast<std::size_t>(address) + kM0TableBytes > sram.size()) {
        return std::nullopt;
    }
    M0Words words{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::size_t at = static_cast<std::size_t>(address) + 2 * i;
        words[i] = static_cast<std::uint16_t>(sram[at] | (sram[at + 1] << 8));
    }
    return words;
}

M0Grid EmptyM0Grid() {
    M0Grid grid;
    for (int c = 0; c < kM0GridColumns; ++c) {
        grid[0][static_cast<std::size_t>(c)] = kHeader[static_cast<std::size_t>(c)];
    }
    return grid;
}

M0Grid BuildM0Grid(const M0Words& ch1, const M0Words& ch2, const M0Gains& gains,
                   double timeResolution) {
    const double f = timeResolution * 1e12;
    M0Grid grid = EmptyM0Grid();
    for (int i = 0; i < kM0GainSteps; ++i) {
        const auto w = static_cast<std::size_t>(i);
        // Gain falls by gainStep per row and stops at 0; for example, maxGain 40 with step 1
        // reaches 0 at row index 40 and stays there.
        const int gain = std::max(0, gains.maxGain - i * gains.gainStep);
        grid[w + 1] = {Format("%d", i), Format("%d", gain),
                       Time(ch1[w], f), Time(ch1[w + kForward], f),
                       Time(ch2[w], f), Time(ch2[w + kForward], f)};
    }
    for (int k = 0; k < 4; ++k) {
        const auto w = static_cast<std::size_t>(kGain0 + k);
        // Words 51 and 52 are gains shown raw, while words 53 and 54 are times scaled like the
        // table rows. The gain column of these rows stays empty.
        const bool isTime = static_cast<int>(w) >= kTime0;
        auto cell = [&](std::uint16_t word) { return isTime ? Time(word, f) : Raw(word); };
        grid[static_cast<std::size_t>(kM0GainSteps + 1 + k)] = {
            kResultRows[static_cast<std::size_t>(k)],
            "",
            cell(ch1[w]),
            cell(ch1[w + kForward]),
            cell(ch2[w]),
            cell(ch2[w + kForward])};
    }
    return grid;
}

std::string M0ClipboardText(const M0Grid& grid) {
    std::string text;
    for (const auto& row : grid) {
        for (std::size_t c = 0; c < kM0ClipboardColumns; ++c) {
            text += row[c];
            text += c + 1 < kM0ClipboardColumns ? "\t" : "\r\n";
        }
    }
    return text;
}

std::optional<M0Grid> ALReadM0TabExecute(Link& link, DeviceMemory& memory, const Settings& settings,
                                         const tSensorType& type, std::int32_t addressCh1,
                                         std::int32_t addressCh2, const M0Gains& gains,
                                         double timeResolution) {
    const std::string label = link.texts().LangTestText(ServiceTextId::ReadSram);
    const std::uint8_t device = CurrentDeviceAddress(settings, type);
    for (std::int32_t address : {addressCh1, addressCh2}) {
        // Each address is checked against the image before its read, so a bad address fails
        // without touching the link; -1 appears as ffffffff in the status text.
        if (!M0WordsAt(memory.SramImage(), address)) {
            link.reporter().ShowStatus(Reporter::kResultPanel,
                                       label + link.texts().LangText(MainTextId::CheckAddresses) +
                                           Format(" %8.8x", static_cast<std::uint32_t>(address)));
            return std::nullopt;
        }
        // Both tables are read before either is parsed, so if the second read fails, the first
        // table already sits in the image.
        if (!ReadMem(link, memory, device, address, address + kM0TableBytes - 1, label,
                     MemSpace::Sram)) {
            return std::nullopt;
        }
    }
    const std::optional<M0Words> ch1 = M0WordsAt(memory.SramImage(), addressCh1);
    const std::optional<M0Words> ch2 = M0WordsAt(memory.SramImage(), addressCh2);
    return BuildM0Grid(*ch1, *ch2, gains, timeResolution);
}

M0Scale DefaultM0Scale(bool lateSignalWindow) {
    // The window is always 16000 wide: 0 to 16000, or 35000 to 51000 for a late signal.
    const int min = lateSignalWindow ? 35000 : 0;
    return {min, min + 16000};
}

int M0BarHeight(const std::string& cell, const M0Scale& scale) {
    // k is scale units per pixel; with a scale of 0 to 16000, k is 40, so a cell of 8000 gives a
    // 200-pixel bar. Values below min give 0, values above max give 400, and an empty or
    // non-numeric cell counts as 0.
    const double k = (scale.max - scale.min) / double{kPlotHeight};
    if (!(k > 0.0)) {
        return 0; // an empty or upside-down scale has no room for bars
    }
    const std::int64_t value = ParseDecimal(cell).value_or(0);
    const double h = RoundHalfEven(static_cast<double>(value - scale.min) / k);
    return static_cast<int>(std::clamp(h, 0.0, double{kPlotHeight}));
}

M0Diagram DrawDiagramT1(const M0Grid& grid, const M0Scale& scale, const M0Series& shown, int width,
                        int height) {
    M0Diagram d;
    d.width = width;
    d.height = height;
    const int right = width - 1;
    const int bottom = height - 1;
    d.lines.push_back({0, 0, right, 0, kGrey, 2});
    d.lines.push_back({right, 0, right, bottom, kGrey, 2});
    d.lines.push_back({right, bottom, 0, bottom, kGrey, 2});
    d.lines.push_back({0, bottom, 0, 0, kGrey, 2});
    for (int i = 0; i <= 10; ++i) {
        const int x = kLeftX + 40 * i;
        d.lines.push_back({x, kGainBottomY, x, kGainTopY, i == 0 ? kRed : kGrey, 1});
        d.labels.push_back({x, kLabelY, Format("%d", 40 - 4 * i)});
    }
    d.labels.push_back({470, kLabelY, "G[dB]"});
    for (int i = 0; i <= 8; ++i) {
        const int y = kBaseY - 50 * i;
        d.lines.push_back({kLeftX, y, kRightX, y, kGrey, 1});
        const double level = scale.min + i * (scale.max - scale.min) / 8.0;
        d.labels.push_back({0, y, Format("%4.2f", level / 1000.0)});
    }
    d.labels.push_back({0, 5, "T[µs]"});
    for (std::size_t s = 0; s < kSeries.size(); ++s) {
        if (!shown[s]) {
            continue;
        }
        const Series& series = kSeries[s];
        for (int i = 0; i < kM0GainSteps; ++i) {
            const int h = M0BarHeight(
                grid[static_cast<std::size_t>(i + 1)][static_cast<std::size_t>(series.column)],
                scale);
            // A bar whose height rounds to zero pixels is not drawn at all.
            if (h == 0) {
                continue;
            }
            // Each bar is two pixels wide, and the series' offsets of 46, 48, 50 and 52 place the
            // four bars side by side within gain step i's slot.
            const int x = 8 * i + series.offset;
            d.lines.push_back({x, kBaseY, x, kBaseY - h, series.color, 1});
            d.lines.push_back({x + 1, kBaseY, x + 1, kBaseY - h, series.color, 1});
        }
    }
    return d;
}

} // namespace flow

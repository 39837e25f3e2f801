#pragma once

#include "core/settings.h"
#include "device/mem_images.h"
#include "link/link.h"
#include "measurement/record_decoder.h"
#include "sensor/sensor_type.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace flow {

inline constexpr int kM0Words = 110;
inline constexpr int kM0TableBytes = 2 * kM0Words;
inline constexpr int kM0GainSteps = 51;
inline constexpr int kM0GridRows = 56;
inline constexpr int kM0GridColumns = 6;

using M0Words = std::array<std::uint16_t, kM0Words>;
using M0Grid = std::array<std::array<std::string, kM0GridColumns>, kM0GridRows>;

// The words of one table in an SRAM image; nothing when the table does not fit below 64 KiB
// (an ident record that was never read names address -1).
std::optional<M0Words> M0WordsAt(std::span<const std::uint8_t> sram, std::int32_t address);

// The signal search's gain parameters (M0_max_gain, M0_gain_step).
struct M0Gains {
    int maxGain = 0;
    int gainStep = 0;
};

// StGM0Tab before a read: the header row only.
M0Grid EmptyM0Grid();

// StGM0Tab: header row, one row per gain step, then gains and times of both channels.
// `timeResolution` in seconds converts the time words.
M0Grid BuildM0Grid(const M0Words& ch1, const M0Words& ch2, const M0Gains& gains,
                   double timeResolution = kDefaultTimeResolution);

// The clipboard takes the index, the gain and channel 1's columns.
inline constexpr std::size_t kM0ClipboardColumns = 4;

// Clipboard text of the grid: cells TAB-separated, rows ended by CR LF.
std::string M0ClipboardText(const M0Grid& grid);

// Reads both channels' tables from the SRAM of the sensor that `settings` and the selected `type`
// address into the image (status text "Read SRAM: ") and builds the grid; nothing when a read
// fails or an address lies outside the SRAM.
std::optional<M0Grid> ALReadM0TabExecute(Link& link, DeviceMemory& memory, const Settings& settings,
                                         const tSensorType& type, std::int32_t addressCh1,
                                         std::int32_t addressCh2, const M0Gains& gains,
                                         double timeResolution = kDefaultTimeResolution);

// Scale of the diagram in ns (entered in µs).
struct M0Scale {
    int min = 0;
    int max = 16000;
    bool operator==(const M0Scale&) const = default;
};

// The scale that goes with a sensor type: with type flag bit 12 the window starts at 35 µs.
M0Scale DefaultM0Scale(bool lateSignalWindow);

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct DiagramLine {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    Rgb color;
    int width = 1;
};

struct DiagramLabel {
    int x = 0;
    int y = 0;
    std::string text;
};

// The bar diagram as drawing instructions: background black, lines in order, labels in yellow.
struct M0Diagram {
    int width = 0;
    int height = 0;
    std::vector<DiagramLine> lines;
    std::vector<DiagramLabel> labels;
};

// Which series are shown: CH1 b, CH1 f, CH2 b, CH2 f.
using M0Series = std::array<bool, 4>;

// Height in pixels of a bar for a grid cell.
int M0BarHeight(const std::string& cell, const M0Scale& scale);

M0Diagram DrawDiagramT1(const M0Grid& grid, const M0Scale& scale, const M0Series& shown, int width,
                        int height);

} // namespace flow

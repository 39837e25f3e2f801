/*
 * Checks the M0 table tools. They read two channels of 110 little-endian words from SRAM and lay
 * them out as a grid of gains and scaled times. They also copy the grid to the clipboard and draw
 * it as a bar diagram. BuildM0Grid turns the words into text cells, M0ClipboardText and
 * DrawDiagramT1 work only from those cells, and M0BarHeight turns one cell into pixels on a given
 * scale. ALReadM0TabExecute reads both channels over the link into the memory image and builds the
 * grid from them.
 */
#include "service/m0_table.h"

#include "device/mem_images.h"
#include "service_fixture.h"

#include <algorithm>

namespace flow::test {
namespace {

// Fills every word with base plus its index, so each cell shows which word it came from.
M0Words Ramp(std::uint16_t base) {
    M0Words words{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        words[i] = static_cast<std::uint16_t>(base + i);
    }
    return words;
}

TEST(M0Grid, TimesAreScaledAndGainsClipAtZero) {
    M0Words ch1{};
    M0Words ch2{};
    ch1[0] = 10000;
    ch1[55] = 1;
    ch2[0] = 2;  // 3.81 -> 4
    ch2[55] = 3; // 5.715 -> 6
    ch1[51] = 700;
    ch1[106] = 650;
    ch2[52] = 17;
    ch1[53] = 100;
    ch2[109] = 65535;
    // Rows 1 to 51 show word i: T1 b is ch1[i], T1 f is ch1[i + 55], T2 b is ch2[i] and T2 f is
    // ch2[i + 55]. Times are multiplied by 1.905 and rounded, so 10000 shows 19050. The gain
    // column starts at 1000 and falls by 30 per row.
    const M0Grid grid = BuildM0Grid(ch1, ch2, {1000, 30});
    EXPECT_EQ(grid[0], (std::array<std::string, 6>{"Ix", "Gain", "T1 b", "T1 f", "T2 b", "T2 f"}));
    EXPECT_EQ(grid[1], (std::array<std::string, 6>{"0", "1000", "19050", "2", "4", "6"}));
    // Row 34 is index 33, and 1000 - 33 * 30 = 10.
    EXPECT_EQ(grid[34][1], "10");
    EXPECT_EQ(grid[35][0], "34");
    EXPECT_EQ(grid[35][1], "0") << "1000 - 34 * 30 is -20";
    EXPECT_EQ(grid[51][0], "50");
    // Rows 52 to 55 come from words 51 to 54 of each half. The gain rows are unscaled and the time
    // rows scaled: 100 * 1.905 = 190.5 rounds to the even 190, and 65535 * 1.905 = 124844.175
    // becomes 124844.
    EXPECT_EQ(grid[52], (std::array<std::string, 6>{"Gain 0", "", "700", "650", "0", "0"}));
    EXPECT_EQ(grid[53], (std::array<std::string, 6>{"Gain 1", "", "0", "0", "17", "0"}));
    EXPECT_EQ(grid[54], (std::array<std::string, 6>{"Time 0", "", "190", "0", "0", "0"}));
    EXPECT_EQ(grid[55], (std::array<std::string, 6>{"Time 1", "", "0", "0", "0", "124844"}));
}

TEST(M0Grid, WordsAreTakenLittleEndianWhereTheyFit) {
    std::vector<std::uint8_t> sram(kImageSize, 0);
    sram[0x400] = 0x10;
    sram[0x401] = 0x27;
    sram[0x400 + 219] = 0xAB;
    // Bytes 0x10 and 0x27 make 0x2710 = 10000, and the byte at offset 219 is the high byte of word
    // 109.
    const auto words = M0WordsAt(sram, 0x400);
    ASSERT_TRUE(words);
    EXPECT_EQ((*words)[0], 10000);
    EXPECT_EQ((*words)[109], 0xAB00);
    // All 220 bytes must fit: a start at 0xFFFF - 219 ends on 0xFFFF, one address later does not,
    // and -1 is refused.
    EXPECT_TRUE(M0WordsAt(sram, 0xFFFF - 219));
    EXPECT_FALSE(M0WordsAt(sram, 0xFFFF - 218));
    EXPECT_FALSE(M0WordsAt(sram, -1)) << "an ident record never read";
}

TEST(M0Grid, ClipboardHoldsTheFirstFourColumns) {
    const M0Grid grid = BuildM0Grid(Ramp(0), Ramp(100), {1000, 30});
    const std::string text = M0ClipboardText(grid);
    // With Ramp(0), word 55 holds 55, so T1 f starts at 55 * 1.905 = 104.775, shown as 105. Row 2
    // has 1.905 shown as 2 and 56 * 1.905 = 106.68 shown as 107.
    EXPECT_TRUE(text.starts_with("Ix\tGain\tT1 b\tT1 f\r\n0\t1000\t0\t105\r\n1\t970\t2\t107\r\n"))
        << text.substr(0, 80);
    EXPECT_TRUE(text.ends_with("Time 1\t\t" + grid[55][2] + "\t" + grid[55][3] + "\r\n"))
        << text.substr(text.size() - 40);
    // Each grid row gives one CRLF line with three tabs, for four columns.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kM0GridRows);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 3 * kM0GridRows);
}

TEST(M0Diagram, BarHeights) {
    const M0Scale scale{35000, 51000};
    struct Case {
        std::string cell;
        int height;
    };
    // The height is (cell - min) / (max - min) * 400, clipped to 0..400 and rounded half to even.
    // For example, 39000 gives 4000 / 16000 * 400 = 100, 35060 gives 1.5 and so 2, and 35020 gives
    // 0.5 and so 0. Text that is not a number gives 0.
    const Case cases[] = {{"39000", 100}, {"60000", 400}, {"34000", 0}, {"35000", 0},
                          {"35060", 2},   {"35020", 0},   {"abc", 0},   {"", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(M0BarHeight(c.cell, scale), c.height) << c.cell;
    }
    EXPECT_EQ(M0BarHeight("500", {0, 16000}), 12) << "12.5 to the even 12";
    EXPECT_EQ(M0BarHeight("39000", {35000, 35000}), 0) << "no room without a span";
    EXPECT_EQ(M0BarHeight("39000", {51000, 35000}), 0);
}

TEST(M0Diagram, AxesLabelsAndBars) {
    M0Grid grid{};
    grid[1][2] = "39000";
    grid[1][5] = "60000";
    grid[2][3] = "10";
    // The diagram gets 4 frame lines, then 11 vertical grid lines from x 45 to 445, then 9
    // horizontal ones from y 420 to 20. A line for each drawn bar follows. The vertical lines are
    // labelled 40 down to 0, then comes G[dB], then 35.00 to 51.00 in steps of 2.00 for the
    // horizontal lines.
    const M0Diagram d =
        DrawDiagramT1(grid, DefaultM0Scale(true), {true, true, false, true}, 500, 450);
    EXPECT_EQ(d.width, 500);
    ASSERT_EQ(d.lines.size(), 4U + 11U + 9U + 4U);
    EXPECT_EQ(d.lines[4].x1, 45);
    EXPECT_EQ(d.lines[4].color, (Rgb{255, 0, 0}));
    EXPECT_EQ(d.lines[14].x1, 445);
    EXPECT_EQ(d.lines[14].color, (Rgb{128, 128, 128}));
    EXPECT_EQ(d.lines[15].y1, 420);
    EXPECT_EQ(d.lines[23].y1, 20);
    // The 39000 cell rises 100 pixels from the base line at 420, and the 60000 cell is clipped at
    // the top line, 20.
    const DiagramLine& bar = d.lines[24];
    EXPECT_EQ(bar.x1, 46);
    EXPECT_EQ(bar.y1, 420);
    EXPECT_EQ(bar.y2, 320);
    EXPECT_EQ(d.lines[25].x1, 47);
    EXPECT_EQ(d.lines[26].x1, 52);
    EXPECT_EQ(d.lines[26].y2, 20);
    EXPECT_EQ(d.lines[26].color, (Rgb{255, 0, 0}));
    ASSERT_EQ(d.labels.size(), 11U + 1U + 9U + 1U);
    EXPECT_EQ(d.labels[0].text, "40");
    EXPECT_EQ(d.labels[10].text, "0");
    EXPECT_EQ(d.labels[10].x, 445);
    EXPECT_EQ(d.labels[11].text, "G[dB]");
    EXPECT_EQ(d.labels[12].text, "35.00");
    EXPECT_EQ(d.labels[13].text, "37.00");
    EXPECT_EQ(d.labels[20].text, "51.00");
    EXPECT_EQ(d.labels[20].y, 20);
}

TEST(M0Diagram, DefaultScales) {
    EXPECT_EQ(DefaultM0Scale(true).min, 35000);
    EXPECT_EQ(DefaultM0Scale(true).max, 51000);
    EXPECT_EQ(DefaultM0Scale(false).min, 0);
    EXPECT_EQ(DefaultM0Scale(false).max, 16000);
}

class M0ReadTest : public ServiceTest {};

TEST_F(M0ReadTest, ReadsBothChannelsFromTheSimulatedSensor) {
    auto bus = AttachSimulator();
    waiter.Wait(2000); // the signal search has filled its tables
    link.LinkPurge();
    DeviceMemory memory;
    const auto grid = ALReadM0TabExecute(link, memory, settings, type, 0x400, 0x500, {1000, 30});
    ASSERT_TRUE(grid) << Messages();
    const auto sram = bus->sensor(0).Sram();
    // The first channel's 220 bytes land in the memory image at their own address.
    EXPECT_TRUE(std::equal(sram.begin() + 0x400, sram.begin() + 0x400 + 220,
                           memory.SramImage().begin() + 0x400));
    const auto expected = BuildM0Grid(*M0WordsAt(sram, 0x400), *M0WordsAt(sram, 0x500), {1000, 30});
    EXPECT_EQ(*grid, expected);
    // The report names the last read, the second channel, from 0x500 to 0x500 + 219 = 0x5DB.
    EXPECT_TRUE(Reported("Read SRAM: from 0500 to 05DB, okay, has been done successfully"))
        << Messages();
}

TEST_F(M0ReadTest, RefusesAnAddressOutsideTheSram) {
    ScriptedTransport& wire = AttachScripted();
    DeviceMemory memory;
    // -1 is refused before any byte is written and is reported in hex as FFFFFFFF.
    EXPECT_FALSE(ALReadM0TabExecute(link, memory, settings, type, -1, 0x500, {1000, 30}));
    EXPECT_TRUE(wire.written.empty());
    EXPECT_TRUE(Reported("Read SRAM: Illegal call! Check addresses! FFFFFFFF")) << Messages();
    EXPECT_FALSE(ALReadM0TabExecute(link, memory, settings, type, 0x400, 0x500, {1000, 30}))
        << "nobody answers";
}

} // namespace
} // namespace flow::test

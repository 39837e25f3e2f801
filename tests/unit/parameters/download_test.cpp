/*
 * Drives a firmware download against a simulated sensor: each test writes an Intel HEX file into a
 * per-test temporary directory, runs Download::DownLoad and compares the sensor's flash before and
 * after along with the reported messages. The fixture builds a 64 KiB image, 0xFF except for seven
 * 16-byte runs of seeded random bytes, and writes one data record per run plus an end-of-file
 * record. The tests pin down the range written for each boot loader and for fast programming, that
 * flawed or incomplete files are refused before any erase, and the last line left when the sensor
 * stops answering.
 */
#include "core/main_text_ids.h"
#include "device/download.h"
#include "device/intel_hex.h"
#include "sim_sensor_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace flow::test {
namespace {

// Last message line after a refusal made before erasing: flash untouched, boot loader still
// running.
constexpr const char* kBootLoaderStillRuns =
    "The sensor's memory is unchanged, but its boot loader still runs: restart the sensor (boot "
    "page, Restart) or switch it off and on.";

class DownloadTest : public SimSensorTest {
protected:
    DownloadTest() {
        // The test's name keeps each test's fw.hex apart; the destructor removes the directory.
        dir_ = std::filesystem::temp_directory_path() /
               ("flow_download_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_);
        // A firmware image with gaps: data at the bottom, around 0x7000 and up to the boot sector.
        std::mt19937 random(3);
        // Runs at 0x6FF0 and 0x7000 sit on either side of the fast-programming limit, and 0xFBF0
        // ends at 0xFBFF, just below the 0xFC00 boot sector.
        for (std::size_t at : {0x0000u, 0x0010u, 0x1230u, 0x6FF0u, 0x7000u, 0xF000u, 0xFBF0u}) {
            for (std::size_t i = 0; i < 16; ++i) {
                firmware_[at + i] = static_cast<std::uint8_t>(random());
            }
            present_.push_back(at);
        }
    }
    ~DownloadTest() override { std::filesystem::remove_all(dir_); }

    std::string FirmwareText() const {
        std::string text;
        for (std::size_t at : present_) {
            text += HexDataRecord(static_cast<std::uint16_t>(at),
                                  std::span<const std::uint8_t, 16>(firmware_.data() + at, 16)) +
                    "\r\n";
        }
        // Each line ends in CR LF; tests that need the end record missing cut it off.
        return text + ":00000001FF\r\n";
    }
    std::filesystem::path Write(const std::string& text) {
        const auto path = dir_ / "fw.hex";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    bool Run(const std::filesystem::path& file, bool fast) {
        Download download(link_, memory_, prompts_);
        download.acb = type_.acb;
        download.ChBBootFastProg = fast;
        memory_.HexFileName = file.string();
        return download.DownLoad();
    }

    // The last two message lines.
    std::vector<std::string> LastLines() const {
        const auto& lines = reporter_.messages().lines();
        return lines.size() < 2 ? std::vector<std::string>(lines.begin(), lines.end())
                                : std::vector<std::string>(lines.end() - 2, lines.end());
    }

    std::filesystem::path dir_;
    std::vector<std::uint8_t> firmware_ = std::vector<std::uint8_t>(0x10000, 0xFF);
    std::vector<std::size_t> present_;
};

TEST_F(DownloadTest, FlashEqualsTheFileBelowTheBootSector) {
    Connect("v250");
    const auto before = Flash();
    ASSERT_TRUE(Run(Write(FirmwareText()), false));
    const auto after = Flash();
    // Everything below 0xFC00, gaps included, must equal the image, so gaps end up 0xFF; the boot
    // sector keeps its old contents.
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 0xFC00, firmware_.begin()));
    EXPECT_TRUE(std::equal(after.begin() + 0xFC00, after.end(), before.begin() + 0xFC00));
    for (int text : {320, 321, 322, 323, 324}) {
        EXPECT_TRUE(Said(texts_.LangText(text))) << text;
    }
    EXPECT_TRUE(Said("Erase Code: from 0000 to FBFF, okay, has been done successfully"));
}

TEST_F(DownloadTest, FastProgrammingStopsBelow7000) {
    Connect("v250");
    const auto before = Flash();
    ASSERT_TRUE(Run(Write(FirmwareText()), true));
    const auto after = Flash();
    // Fast programming writes only 0x0000..0x6FFF, so the runs from 0x7000 up are left out.
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 0x7000, firmware_.begin()));
    EXPECT_TRUE(std::equal(after.begin() + 0x7000, after.end(), before.begin() + 0x7000));
    EXPECT_TRUE(Said("Verify Code: from 0000 to 6FFF, okay, has been done successfully"));
}

TEST_F(DownloadTest, SmallBootLoader) {
    // For this sensor the written range ends at 0x3BFF; the runs from 0x6FF0 up fall outside it.
    Connect("kx16");
    const auto before = Flash();
    std::string text = FirmwareText();
    ASSERT_TRUE(Run(Write(text), false));
    const auto after = Flash();
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 0x3C00, firmware_.begin()));
    EXPECT_TRUE(std::equal(after.begin() + 0x3C00, after.end(), before.begin() + 0x3C00));
}

TEST_F(DownloadTest, FlawedFilesAreRefusedBeforeAnyErase) {
    Connect("v250");
    const auto before = Flash();
    const std::string good = FirmwareText();
    struct Case {
        std::string text;
        std::string line;
    };
    std::string badSum = good;
    // Changes one checksum character of the second record so its sum no longer matches.
    badSum[good.find("\r\n:") + 2 + 41] ^= 0x01; // last checksum digit of line 2
    std::string badDigit = good;
    badDigit[good.find(":10123000") + 12] = 'G';
    std::string shortLine = good;
    shortLine.insert(shortLine.find(":107000"), ":1000\r\n");
    const Case cases[] = {
        {badSum, "HEX-Import: Checksum wrong (line 2): fw.hex"},
        {badDigit, "HEX-Import: Format of file not valid (line 3): fw.hex"},
        {shortLine, "HEX-Import: Format of file not valid (line 5): fw.hex"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Run(Write(c.text), false));
        EXPECT_EQ(LastLines(), (std::vector<std::string>{c.line, kBootLoaderStillRuns}));
        EXPECT_EQ(Flash(), before);
    }
}

TEST_F(DownloadTest, IncompleteFilesAreRefusedBeforeAnyErase) {
    Connect("v250");
    const auto before = Flash();
    const std::string good = FirmwareText();
    const std::string cut = good.substr(0, good.find(":00000001FF"));
    const std::string high =
        HexDataRecord(0xF000, std::span<const std::uint8_t, 16>(firmware_.data() + 0xF000, 16)) +
        "\r\n:00000001FF\r\n";
    // An empty file and a lone end record carry no data; high has data only at 0xF000, outside the
    // fast range; cut lacks the end record.
    const struct {
        std::string text;
        bool fast;
        std::string line;
    } cases[] = {
        {"", false, "HEX-Import: no data for the code range 0000..FBFF; nothing erased: fw.hex"},
        {":00000001FF\r\n", false,
         "HEX-Import: no data for the code range 0000..FBFF; nothing erased: fw.hex"},
        {high, true, "HEX-Import: no data for the code range 0000..6FFF; nothing erased: fw.hex"},
        {cut, false,
         "HEX-Import: no end-of-file record (:00000001FF), the file is incomplete; nothing "
         "erased: fw.hex"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_FALSE(Run(Write(c.text), c.fast));
        EXPECT_EQ(LastLines(), (std::vector<std::string>{c.line, kBootLoaderStillRuns}));
        EXPECT_FALSE(Said(texts_.LangText(MainTextId::Congratulations)));
        EXPECT_EQ(Flash(), before);
    }
    // The same data with its end record and code in the range goes through.
    EXPECT_TRUE(Run(Write(high), false));
}

TEST_F(DownloadTest, SensorThatStopsAnsweringLeavesALineOfWhatItHolds) {
    const std::string incomplete =
        "The firmware in the sensor is incomplete (erased or partly written), its boot loader "
        "still runs: download the firmware again before the sensor is switched off.";
    const struct {
        const char* silentAt;
        std::string last;
    } cases[] = {
        {"Download: Hexfile loaded", kBootLoaderStillRuns},
        {"Erase Code: ", incomplete},
        {"Write Code: ", incomplete},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.silentAt);
        // A new bus before Connect gives each case a newly connected sensor.
        bus_ = std::make_shared<flowsim::Bus>();
        Connect("v250");
        SilenceAt(c.silentAt);
        EXPECT_FALSE(Run(Write(FirmwareText()), true));
        // Before the erase the old firmware is intact, so the last line is the boot-loader notice;
        // once erasing or writing has begun, it says the firmware is incomplete.
        EXPECT_EQ(reporter_.messages().lines().back(), c.last);
        EXPECT_FALSE(Said(texts_.LangText(MainTextId::Congratulations)));
    }
}

TEST(FirmwareFlaws, RecordsAreCheckedStrictly) {
    // 0x10 + 16 × 0xFF = 0x1000, low byte 0, so checksum 00 is right.
    EXPECT_FALSE(FindFirmwareFlaw(":10000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF00\n:00000001FF\n"));
    // Blank lines, trailing spaces and text after the end record pass.
    EXPECT_FALSE(FindFirmwareFlaw("\r\n:00000001FF  \r\n[PARAMETER]\r\n"));
    EXPECT_FALSE(FindFirmwareFlaw(":020000040000FA\n"));
    const auto flaw = FindFirmwareFlaw(":00000001FF\n\n:0100000001FF\n");
    ASSERT_TRUE(flaw);
    EXPECT_EQ(flaw->line, 3u);
    EXPECT_EQ(flaw->kind, HexFlawKind::Checksum);
    // No colon, record type 09 (whose sum 09 + F7 = 0x100 is right), and a cut line are malformed,
    // not checksum faults.
    EXPECT_EQ(FindFirmwareFlaw("00000001FF")->kind, HexFlawKind::Malformed);
    EXPECT_EQ(FindFirmwareFlaw(":00000009F7")->kind, HexFlawKind::Malformed);
    EXPECT_EQ(FindFirmwareFlaw(":0000000")->kind, HexFlawKind::Malformed);
}

TEST(DownloadRanges, ByBootLoaderAddress) {
    // The range ends just below the boot loader, except that fast programming with a boot loader
    // at 0xFC00 stops at 0x6FFF; 0xF800 gives no range.
    EXPECT_EQ(DownloadRange(0x3C00, true)->end, 0x3BFF);
    EXPECT_EQ(DownloadRange(0x7C00, false)->end, 0x7BFF);
    EXPECT_EQ(DownloadRange(0xFC00, false)->end, 0xFBFF);
    EXPECT_EQ(DownloadRange(0xFC00, true)->end, 0x6FFF);
    EXPECT_FALSE(DownloadRange(0xF800, false));
}

} // namespace
} // namespace flow::test

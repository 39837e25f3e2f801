/*
 * Tests the Intel HEX reader and writer. HexDataRecord and HexExportText build CR LF text from a
 * 64 KiB image, and ImportHexData parses text into a span of that size. ExportHexData and
 * ImportHexFile do the same through files. Import sets every byte the text does not give to 0xFF,
 * reads leniently, stops at the first address above the given highest one, and reports through the
 * Reporter. A parameter-file header makes it ask once through the prompts. Results are checked
 * against known records, by round trips, and against objcopy when that tool is installed.
 */
#include "core/main_text_ids.h"
#include "device/intel_hex.h"

#include "scripted_prompts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace flow {
namespace {

std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        // Text after the last CR LF fails the test and ends the loop, which could not advance
        // otherwise.
        EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
        if (end == std::string::npos) {
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class IntelHexTest : public ::testing::Test {
protected:
    // Each process gets its own folder, created on demand, so parallel runs do not share files.
    std::filesystem::path Temp(const std::string& name) {
        const auto dir = std::filesystem::temp_directory_path() /
                         ("intel_hex_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir / name;
    }
    void TearDown() override {
        std::error_code ignored;
        // Temp("x") is used only for its parent folder; removing that folder deletes every file a
        // test made.
        std::filesystem::remove_all(Temp("x").parent_path(), ignored);
    }
    const std::string& LastLine() const { return reporter_.messages().lines().back(); }

    Texts texts_{Language::English};
    Reporter reporter_{texts_};
    test::ScriptedPrompts prompts_;
    IntelHex hex_{texts_, reporter_, prompts_};
    // spareBytes_ is declared before spare_, so the vector exists when the fixed-size span is
    // bound to it.
    std::vector<std::uint8_t> spareBytes_ = std::vector<std::uint8_t>(kImageSize, 0x00);
    std::span<std::uint8_t, kImageSize> spare_{spareBytes_};
};

TEST_F(IntelHexTest, AllFfEepromExportsThirtyTwoLines) {
    std::fill(spare_.begin(), spare_.end(), 0xFF);
    const auto lines = SplitCrLf(HexExportText(spare_, 0, 0x1FF));
    ASSERT_EQ(lines.size(), 33u);
    // Checksum of the first record: 0x10 + 16 * 0xFF = 0x1000, whose low byte is 00, and the two's
    // complement of 00 is 00.
    EXPECT_EQ(lines.front(), ":10000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF00");
    // For address 01F0 the sum is 0x10 + 0x01 + 0xF0 + 0xFF0 = 0x10F1, so the checksum is 0x100 -
    // 0xF1 = 0x0F.
    EXPECT_EQ(lines[31], ":1001F000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF0F");
    EXPECT_EQ(lines.back(), ":00000001FF");
}

TEST_F(IntelHexTest, DataRecordKnownAnswers) {
    const std::array<std::uint8_t, 16> data{0x21, 0x46, 0x01, 0x36, 0x01, 0x21, 0x47, 0x01,
                                            0x36, 0x00, 0x7E, 0xFE, 0x09, 0xD2, 0x19, 0x01};
    EXPECT_EQ(HexDataRecord(0x0100, data), ":10010000214601360121470136007EFE09D2190140");
    const std::array<std::uint8_t, 16> zeros{};
    // All-zero data leaves only the count 0x10 in the sum, so the checksum is 0x100 - 0x10 = 0xF0.
    EXPECT_EQ(HexDataRecord(0x0000, zeros), ":10000000" + std::string(32, '0') + "F0");
}

TEST_F(IntelHexTest, ExportCoversWholeLinesOfTheRangeOnly) {
    // 0x105..0x121 touches the lines at 0x100, 0x110 and 0x120, each exported whole, followed by
    // the end record.
    const auto lines = SplitCrLf(HexExportText(spare_, 0x0105, 0x0121));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(0, 9), ":10010000");
    EXPECT_EQ(lines[2].substr(0, 9), ":10012000");
    EXPECT_EQ(SplitCrLf(HexExportText(spare_, 0, 0xFFFF)).size(), 4097u);
    // The range is cut at 0xFFFF, leaving one data line at FFF0 and the end record.
    EXPECT_EQ(SplitCrLf(HexExportText(spare_, 0xFFF0, 0x1FFFF)).size(), 2u)
        << "nothing beyond the image";
}

TEST_F(IntelHexTest, ImportFillsTheRestWithFf) {
    EXPECT_TRUE(hex_.ImportHexData(":10000000000102030405060708090A0B0C0D0E0F78\r\n:00000001FF\r\n",
                                   0xFFFF, spare_));
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(spare_[static_cast<std::size_t>(i)], i);
    }
    EXPECT_TRUE(std::all_of(spare_.begin() + 16, spare_.end(), [](auto b) { return b == 0xFF; }));
    // Text without a parameter header raises no question.
    EXPECT_TRUE(prompts_.asked().empty());
}

TEST_F(IntelHexTest, LenientReading) {
    struct Case {
        std::string text;
        std::vector<std::pair<std::size_t, std::uint8_t>> expect;
    };
    // In the third case the record of count 04 at 0020 meets "12", "x4", "A" and then nothing.
    // That gives 0x12, then 0x04 with x read as 0, then 0x0A from the lone digit, then 0x00 past
    // the end. The fourth case stores 0x18 = 24 bytes, from 0x30 to 0x47.
    const Case cases[] = {
        // Extended address records and other types do not move or carry data.
        {":020000040001F9\n:0200000210000C\n:02001000AABB89\n:0400000300000100F8\n",
         {{0x10, 0xAA}, {0x11, 0xBB}, {0x00, 0xFF}}},
        // LF, CR LF and lone CR end lines; the checksum is not checked.
        {":01000000110E\r:01000100220E\n:01000200330E\r\n", {{0, 0x11}, {1, 0x22}, {2, 0x33}}},
        // Data beyond the end of the line read as 0, a lone digit as itself; "x" counts as 0.
        {":0400200012x4A", {{0x20, 0x12}, {0x21, 0x04}, {0x22, 0x0A}, {0x23, 0x00}}},
        // Lower-case digits, a longer record.
        {":18003000" + std::string(48, 'a') + "00", {{0x30, 0xAA}, {0x47, 0xAA}, {0x48, 0xFF}}},
        // An end record anywhere in a line hides the line.
        {"junk:00000001FF:01000000550E\n", {{0, 0xFF}}},
    };
    for (const Case& c : cases) {
        // The cases share spare_, and later cases expect 0xFF where earlier ones stored data, so
        // each import resets the whole span.
        EXPECT_TRUE(hex_.ImportHexData(c.text, 0xFFFF, spare_)) << c.text;
        for (const auto& [at, value] : c.expect) {
            EXPECT_EQ(spare_[at], value) << c.text << " at " << at;
        }
    }
}

TEST_F(IntelHexTest, AddressAboveTheHighestEndsTheImport) {
    // The highest allowed address is 0x1FF: the record at 0x1F0 fits, the one at 0x200 does not,
    // and the record after it is never stored.
    EXPECT_FALSE(hex_.ImportHexData(":1001F000000102030405060708090A0B0C0D0E0F00\n"
                                    ":0102000055A8\n:01000000770E\n",
                                    0x1FF, spare_));
    EXPECT_EQ(LastLine(), "HEX-Import: Address too high: 0200");
    EXPECT_EQ(spare_[0x1F0], 0x00) << "bytes stored before stay";
    EXPECT_EQ(spare_[0x000], 0xFF) << "nothing after the failure";

    // Count FF at FFF0 asks for 255 bytes of 0x11 (510 digits). The bytes up to 0xFFFF are stored,
    // and 10000 is reported as the first address refused.
    EXPECT_FALSE(hex_.ImportHexData(":FFFFF000" + std::string(510, '1') + "\n", 0xFFFF, spare_));
    EXPECT_EQ(LastLine(), "HEX-Import: Address too high: 10000");
    EXPECT_EQ(spare_[0xFFFF], 0x11);
}

TEST_F(IntelHexTest, ParameterFileAsksOnce) {
    // The bracketed header lines mark a parameter file and carry no image data.
    const std::string file = "[PARAMETER]\r\n[IDENTCODE=19]\r\n[CODE]\r\n:0200000480007A\r\n"
                             ":02F00000ABCD86\r\n:00000001FF\r\n";
    prompts_.Script(PromptAnswer::Yes);
    // The answer Yes lets the import go on and store the data.
    EXPECT_TRUE(hex_.ImportHexData(file, 0xFFFF, spare_));
    ASSERT_EQ(prompts_.asked().size(), 1u);
    EXPECT_EQ(prompts_.asked()[0].text, texts_.LangText(MainTextId::ParameterFileQuestion));
    EXPECT_EQ(prompts_.asked()[0].buttons, PromptButtons::YesCancel);
    EXPECT_EQ(spare_[0xF000], 0xAB) << "the 04 record does not move the data";
    EXPECT_EQ(spare_[0xF001], 0xCD);

    prompts_.Script(PromptAnswer::Cancel);
    // Cancel ends the import with false, and 0xF000 is left at 0xFF.
    EXPECT_FALSE(hex_.ImportHexData(file, 0xFFFF, spare_));
    EXPECT_EQ(prompts_.asked().size(), 2u);
    EXPECT_EQ(spare_[0xF000], 0xFF);
}

TEST_F(IntelHexTest, FilesRoundTripAndReportTheirFailures) {
    // A fixed seed gives the same random image in every run.
    std::mt19937 random(7);
    for (auto& b : spare_) {
        b = static_cast<std::uint8_t>(random());
    }
    const std::vector<std::uint8_t> original(spare_.begin(), spare_.end());
    const auto path = Temp("image.hex");
    ASSERT_TRUE(hex_.ExportHexData(path, 0, 0xFFFF, spare_));
    std::fill(spare_.begin(), spare_.end(), 0);
    ASSERT_TRUE(hex_.ImportHexFile(path, 0xFFFF, spare_));
    EXPECT_TRUE(std::equal(spare_.begin(), spare_.end(), original.begin()));

    // A missing file is reported by its file name only, while an export that cannot open its file
    // reports the full path.
    EXPECT_FALSE(hex_.ImportHexFile(Temp("missing.hex"), 0xFFFF, spare_));
    EXPECT_EQ(LastLine(), "HEX-Import: Can´t find file missing.hex");
    const auto unwritable = Temp("no/such/dir/out.hex");
    EXPECT_FALSE(hex_.ExportHexData(unwritable, 0, 0xFF, spare_));
    EXPECT_EQ(LastLine(), "HEX-Export: Can´t open file " + unwritable.string());
    std::filesystem::create_directory(Temp("folder.hex"));
    // A folder at the path is reported as an I/O error, not as a missing file.
    EXPECT_FALSE(hex_.ImportHexFile(Temp("folder.hex"), 0xFFFF, spare_));
    EXPECT_EQ(LastLine(), "HEX-Import: I/O-Error occured folder.hex");
}

// objcopy stands for the common Intel HEX tools: it reads our files to the same bytes, and we
// read what it writes (CR LF, start and extended address records).
TEST_F(IntelHexTest, CommonToolsAgreeWithUs) {
    // Where objcopy is absent the test is skipped rather than failed.
    if (std::system("objcopy --version > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "objcopy is not installed";
    }
    std::mt19937 random(11);
    for (auto& b : spare_) {
        b = static_cast<std::uint8_t>(random());
    }
    const auto ours = Temp("ours.hex");
    const auto back = Temp("back.bin");
    ASSERT_TRUE(hex_.ExportHexData(ours, 0, 0xFFFF, spare_));
    ASSERT_EQ(
        std::system(("objcopy -I ihex -O binary " + ours.string() + " " + back.string()).c_str()),
        0);
    const std::string bytes = ReadFile(back);
    // Getting exactly 64 KiB back shows the export covered the whole image.
    ASSERT_EQ(bytes.size(), kImageSize);
    EXPECT_TRUE(std::equal(spare_.begin(), spare_.end(),
                           reinterpret_cast<const std::uint8_t*>(bytes.data())));

    const auto theirs = Temp("theirs.hex");
    // --change-addresses 0x20 moves every byte up by 0x20, so the last 0x20 bytes of the image lie
    // above 0xFFFF in the written file.
    ASSERT_EQ(std::system(("objcopy -I binary -O ihex --change-addresses 0x20 " + back.string() +
                           " " + theirs.string() + " 2>/dev/null")
                              .c_str()),
              0);
    std::vector<std::uint8_t> copy(kImageSize, 0);
    std::span<std::uint8_t, kImageSize> imported(copy);
    // The import succeeds even though objcopy's file holds record types other than data.
    EXPECT_TRUE(hex_.ImportHexFile(theirs, 0xFFFF, imported));
    // The file runs past 0xFFFF in a new 64 KiB segment; with 16-bit addresses the part above
    // wraps onto the start, which holds the file's last 32 bytes then.
    EXPECT_TRUE(std::equal(spare_.begin(), spare_.end() - 0x20, copy.begin() + 0x20));
    EXPECT_TRUE(std::equal(spare_.end() - 0x20, spare_.end(), copy.begin()));
}

} // namespace
} // namespace flow

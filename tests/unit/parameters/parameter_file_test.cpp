/*
 * Checks writing and reading parameter files. Such a file has bracketed identity lines and a
 * [CODE] line, followed by Intel HEX records of the parameter block, with each line ending in
 * CRLF. Each test gets its own temporary directory, removed by the destructor, and a 64 KiB image
 * filled with 0xFF. The ParameterFile reports through a Reporter and asks through ScriptedPrompts.
 * The tests therefore read the last report line and the list of prompts asked to see why an import
 * was refused.
 */
#include "device/parameter_file.h"
#include "parameters/block_layout.h"
#include "parameters/standard_values.h"
#include "scripted_prompts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace flow::test {
namespace {

// Splits the text at each "\r\n". A final terminator adds no empty trailing line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Ident 19, type 2 and subtype 51 are fixed. Firmware and block vary per test.
TransferType Type(std::int32_t fw, std::uint32_t flags, std::int32_t acp, std::int32_t psize) {
    TransferType t;
    t.id = 19;
    t.type = 2;
    t.subTy = 51;
    t.fw = fw;
    t.block = BlockType{flags, acp, psize};
    t.acb = 0xFC00;
    return t;
}

class ParameterFiles : public ::testing::Test {
protected:
    ParameterFiles() {
        // The random seed and the test name make the directory name, so runs and tests never share
        // files.
        dir_ =
            std::filesystem::temp_directory_path() /
            ("flow_parfile_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    ~ParameterFiles() override { std::filesystem::remove_all(dir_); }

    std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool Import(std::string_view content, const TransferType& type) {
        return file_.ImportHexParameterData(content, code_, type);
    }
    const std::string& LastLine() { return reporter_.messages().lines().back(); }

    std::filesystem::path dir_;
    Texts texts_{Language::English};
    Reporter reporter_{texts_};
    ScriptedPrompts prompts_;
    ParameterFile file_{texts_, reporter_, prompts_};
    std::vector<std::uint8_t> storage_ = std::vector<std::uint8_t>(0x10000, 0xFF);
    // code_ views the first kImageSize bytes of the 64 KiB storage, so bytes beyond it stay out of
    // reach.
    std::span<std::uint8_t, kImageSize> code_{storage_.data(), kImageSize};
};

TEST_F(ParameterFiles, HeaderAndRecords) {
    const TransferType type = Type(250, 0x00001FFF, 0xFA00, 512);
    ParameterRecord dialog = BuiltInStandardValues(type.block);
    const auto path = dir_ / "p.hex";
    ASSERT_TRUE(file_.ExportHexParameter(path, dialog, code_, type));
    const auto lines = Lines(Read(path));
    // Six header lines, 512 / 16 = 32 data records, and the end record.
    ASSERT_EQ(lines.size(), 6u + 32u + 1u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6),
              (std::vector<std::string>{"[PARAMETER]", "[IDENTCODE=19]", "[TYPE=2]", "[SUBTYPE=51]",
                                        "[FIRMWARE=250]", "[CODE]"}));
    EXPECT_EQ(lines[6].substr(0, 9), ":10FA0000");
    // The checksum byte is written as the dialog holds it.
    EXPECT_EQ(lines[6].substr(9, 2), "61");
    // The last record starts at 0xFA00 + 0x1F0 = 0xFBF0.
    EXPECT_EQ(lines[37].substr(0, 9), ":10FBF000");
    EXPECT_EQ(lines.back(), ":00000001FF");

    // A 1024-byte block gives 64 records, and the last one is at 0xF000 + 0x3F0 = 0xF3F0.
    const auto longLines = Lines(ParameterFileContent(Type(250, 0, 0xF000, 1024), code_));
    EXPECT_EQ(longLines.size(), 6u + 64u + 1u);
    EXPECT_EQ(longLines[69].substr(0, 9), ":10F3F000");
}

TEST_F(ParameterFiles, ReadBackGivesTheRecord) {
    const TransferType type = Type(250, 0x007C1FFF, 0xF000, 1024);
    ParameterRecord dialog = BuiltInStandardValues(type.block);
    dialog.M_hits = 3;
    dialog.Sw_Vol = 123.5F;
    const auto path = dir_ / "p.hex";
    ASSERT_TRUE(file_.ExportHexParameter(path, dialog, code_, type));
    // The image is zeroed before the import, so the values read back can only come from the file.
    std::fill(storage_.begin(), storage_.end(), std::uint8_t{0});
    ASSERT_TRUE(file_.ImportHexParameter(path, code_, type));
    ParameterRecord back;
    MoveMvP(back, kUnpack, code_, type.block);
    EXPECT_EQ(back.M_hits, 3);
    EXPECT_EQ(back.Sw_Vol, 123.5F);
    // The byte just below the block at 0xF000 reads 0xFF again after the import, even though the
    // image was zeroed.
    EXPECT_EQ(storage_[0xEFFF], 0xFF);
    EXPECT_TRUE(prompts_.asked().empty());
}

TEST_F(ParameterFiles, ExtendedAddressDoesNotMoveTheData) {
    const TransferType type = Type(250, 0x00005FFF, 0xFA00, 512);
    ParameterRecord dialog = BuiltInStandardValues(type.block);
    const std::string text = [&] {
        MoveMvP(dialog, kPack, code_, type.block);
        return ParameterFileContent(type, code_);
    }();
    const auto lines = Lines(text);
    // With these flags the file begins with an extended address record. The import still puts the
    // data at 0xFA00..0xFBFF, byte for byte as packed.
    EXPECT_EQ(lines[6], ":0200000480007A");
    EXPECT_EQ(lines[7].substr(0, 9), ":10FA0000");
    const std::vector<std::uint8_t> packed = storage_;
    ASSERT_TRUE(Import(text, type));
    EXPECT_TRUE(
        std::equal(packed.begin() + 0xFA00, packed.begin() + 0xFC00, storage_.begin() + 0xFA00));
}

TEST_F(ParameterFiles, RefusesOtherTypesAndBrokenFiles) {
    const TransferType v250 = Type(250, 0x00001FFF, 0xFA00, 512);
    const TransferType v242 = Type(242, 0x00001FFF, 0xFA00, 512);
    ParameterRecord dialog = BuiltInStandardValues(v250.block);
    MoveMvP(dialog, kPack, code_, v250.block);
    const std::string text = ParameterFileContent(v250, code_);

    // A firmware mismatch both reports the file's identity and asks once, with only an Ok button.
    EXPECT_FALSE(Import(text, v242));
    EXPECT_EQ(LastLine(), "Import Parameters: Inkompatible: Type 02, Subtype 51, Firmware V2.50");
    ASSERT_EQ(prompts_.asked().size(), 1u);
    EXPECT_EQ(prompts_.asked()[0].text, "Type of sensor does not match file of parameters!");
    EXPECT_EQ(prompts_.asked()[0].buttons, PromptButtons::Ok);

    std::string noIdent = text;
    noIdent.erase(noIdent.find("[IDENTCODE=19]\r\n"), 16);
    EXPECT_FALSE(Import(noIdent, v250));
    EXPECT_EQ(LastLine(), "Import Parameters: Format of file not valid");

    // A type that cannot be read is shown as -1 in the report.
    std::string badType = text;
    badType.replace(badType.find("[TYPE=2]"), 8, "[TYPE=abc]");
    EXPECT_FALSE(Import(badType, v250));
    EXPECT_EQ(LastLine(), "Import Parameters: Inkompatible: Type -01, Subtype 51, Firmware V2.50");

    const std::string header = "[PARAMETER]\n[IDENTCODE=19]\n[TYPE=2]\n[SUBTYPE=51]\n"
                               "[FIRMWARE=250]\n";
    // An extended address of 0x7FFF is refused. So is a data record at 0x0010 that comes before
    // [CODE].
    EXPECT_FALSE(Import(header + "[CODE]\n:020000047FFF7C\n", v250));
    EXPECT_EQ(LastLine(), "Import Parameters: Address too high: 7FFF");
    EXPECT_FALSE(Import(header + ":020010000102EB\n", v250));
    EXPECT_EQ(LastLine(), "Import Parameters: Address too high: 0010");
    // Address 0 passes before "[CODE]"; the file is still refused, as it lacks the block.
    EXPECT_FALSE(Import(header + ":01000000AB54\n", v250));
    EXPECT_EQ(storage_[0], 0xAB);
    EXPECT_EQ(LastLine(), "Import Parameters: the file does not hold the whole parameter block "
                          "FA00..FBFF");
    // Extended address 0x8001 plus offset 0xFFFF gives 0x1FFFF, which is refused.
    EXPECT_FALSE(Import(header + "[CODE]\n:02000004800179\n:02FFFF000102FD\n", v250));
    EXPECT_EQ(LastLine(), "Import Parameters: Address too high: 1FFFF");

    EXPECT_FALSE(file_.ImportHexParameter(dir_ / "none.hex", code_, v250));
    EXPECT_EQ(LastLine(), "Import Parameters: Can´t find file none.hex");
}

TEST_F(ParameterFiles, RefusesFilesCutShortOrDamaged) {
    const TransferType type = Type(250, 0x007C1FFF, 0xF000, 1024);
    ParameterRecord dialog = BuiltInStandardValues(type.block);
    MoveMvP(dialog, kPack, code_, type.block);
    const std::string text = ParameterFileContent(type, code_);
    const std::size_t record40 = text.find(":10F27000");

    std::string digit = text;
    digit[text.find(":10F01000") + 20] ^= 0x01;
    std::string missing = text;
    // Removes that whole record together with its CRLF, leaving a gap in the block.
    missing.erase(record40, text.find("\r\n", record40) + 2 - record40);
    const struct {
        std::string content;
        std::string line;
    } cases[] = {
        {text.substr(0, record40 + 20), "Import Parameters: Format of file not valid (line 46)"},
        {text.substr(0, record40),
         "Import Parameters: the file does not hold the whole parameter block F000..F3FF"},
        {missing, "Import Parameters: the file does not hold the whole parameter block F000..F3FF"},
        {digit, "Import Parameters: Checksum wrong (line 8)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_FALSE(Import(c.content, type));
        EXPECT_EQ(LastLine(), c.line);
    }
    // The file before these changes imports without a prompt.
    EXPECT_TRUE(Import(text, type));
    EXPECT_TRUE(prompts_.asked().empty());
}

} // namespace
} // namespace flow::test

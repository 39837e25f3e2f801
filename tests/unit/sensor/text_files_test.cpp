/*
 * Checks the text helpers behind the sensor files: SplitCommaList and QuoteField for comma lists,
 * the Windows-1252 codec, CRLF line files, and ReadHwIdentFile with its built-in hardware names.
 * The HWIDENT fixture pairs a temp home with an English reporter. The reporter's last message line
 * tells whether a read succeeded or failed.
 */
#include "core/text_codec.h"
#include "sensor/comma_list.h"
#include "sensor/hardware_names.h"
#include "temp_home.h"

#include <gtest/gtest.h>

namespace flow {
namespace {

using test::TempHome;
using Fields = std::vector<std::string>;

TEST(CommaListTest, SplitsLikeTheOldListFiles) {
    struct Case {
        std::string line;
        Fields fields;
    };
    // Commas or runs of blanks separate fields, and blanks around a comma are dropped. A trailing
    // comma adds one empty field, but a comma followed by a blank does not. A doubled quote inside
    // quotes gives one quote, and text after a closing quote starts a new field. An unclosed quote
    // runs to the end, and a NUL ends the line.
    const Case cases[] = {
        {"a,b", {"a", "b"}},
        {"  a  b\tc ", {"a", "b", "c"}},
        {"a , b", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {"a, ", {"a"}},
        {",a", {"", "a"}},
        {R"("a b","c,d")", {"a b", "c,d"}},
        {R"("say ""hi""")", {R"(say "hi")"}},
        {R"("ab"cd,e)", {"ab", "cd", "e"}},
        {R"("open)", {"open"}},
        {R"("a","","b","","")", {"a", "", "b", "", ""}},
        {"", {}},
        {std::string("a\0b", 3), {"a"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitCommaList(c.line), c.fields) << c.line;
    }
    // QuoteField doubles inner quotes, and splitting its result restores the blanks, quotes and
    // comma.
    EXPECT_EQ(QuoteField(R"(a"b)"), R"("a""b")");
    EXPECT_EQ(SplitCommaList(QuoteField(R"( x "y", z )")), Fields{R"( x "y", z )"});
}

TEST(TextCodecTest, Windows1252BothWays) {
    // Byte 0x80 maps to the euro sign, while 0x81 passes through as U+0081.
    EXPECT_EQ(FromWindows1252("Gr\xF6\xDF"
                              "e \x80 \x81"),
              "Größe € \xC2\x81");
    EXPECT_EQ(ToWindows1252("Größe € \xC2\x81"), "Gr\xF6\xDF"
                                                 "e \x80 \x81");
    // A character with no code-page byte becomes one '?', and each byte of an incomplete UTF-8
    // sequence becomes its own '?'.
    EXPECT_EQ(ToWindows1252("Ω \xFF \xE2\x82"), "? ? ??");
    std::string all;
    // Every one of the 256 byte values survives decoding and then encoding again.
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    EXPECT_EQ(ToWindows1252(FromWindows1252(all)), all);
}

TEST(TextCodecTest, LinesEndWithCrLfAndReadBackFromEither) {
    TempHome home;
    // An empty error means success. Each line is written in Windows-1252 and ends with CRLF,
    // including the empty line and the last one.
    ASSERT_FALSE(WriteTextLines(home.path() / "a.txt", {"Größe", "", "x"}));
    EXPECT_EQ(home.Read("a.txt"), "Gr\xF6\xDF"
                                  "e\r\n\r\nx\r\n");
    // Reading accepts LF, CRLF and a final line with no ending. A missing file gives an empty
    // optional, and a missing folder is not created but reported as no_such_file_or_directory.
    home.Write("b.txt", "one\ntwo\r\nthree");
    EXPECT_EQ(*ReadTextLines(home.path() / "b.txt"), (Fields{"one", "two", "three"}));
    EXPECT_FALSE(ReadTextLines(home.path() / "none.txt"));
    EXPECT_EQ(WriteTextLines(home.path() / "no" / "dir.txt", {"x"}),
              std::errc::no_such_file_or_directory);
}

class HwIdentTest : public ::testing::Test {
protected:
    TempHome home_;
    Texts texts_{Language::English};
    Reporter reporter_{texts_};
    HardwareNameList names_;
};

TEST_F(HwIdentTest, ReadsNamesInsideTheSectionOnly) {
    // Only entries after a [HW VERSIONS] at the very start of a line count, and a // line ends the
    // section. The entries before the section, index 31, the entry after the comment and the
    // indented marker are all ignored. A name may hold a comma and may follow a bare marker.
    home_.Write("HWIDENT.INI", "\"[#HW_05]\",\"before the section\"\r\n"
                               "[HW VERSIONS]\r\n"
                               "\"[#HW_01]\", \"Board One\"\r\n"
                               "[#HW_30] \"Last, board\"\r\n"
                               "\"[#HW_31]\",\"out of range\"\r\n"
                               "// end\r\n"
                               "\"[#HW_02]\",\"after the comment\"\r\n"
                               " [HW VERSIONS] not at the start\r\n"
                               "\"[#HW_03]\",\"still off\"\r\n");
    EXPECT_TRUE(ReadHwIdentFile(home_.path(), "hwident", names_, texts_, reporter_));
    EXPECT_EQ(reporter_.messages().lines().back(), "Read Configuration from File: HWIDENT.INI");
    const HardwareNameList builtIn = BuiltInHardwareNames();
    EXPECT_EQ(names_[1], "Board One");
    EXPECT_EQ(names_[30], "Last, board");
    EXPECT_EQ(names_[2], builtIn[2]);
    EXPECT_EQ(names_[3], builtIn[3]);
    EXPECT_EQ(names_[5], builtIn[5]);
    // HardwareName falls back to name 0 for an index outside 0..30.
    EXPECT_EQ(HardwareName(names_, 31), builtIn[0]);
    EXPECT_EQ(HardwareName(names_, -1), builtIn[0]);
}

TEST_F(HwIdentTest, MissingFileLeavesTheBuiltInNames) {
    // The changed slot comes back built in, so a failed read restores every name. The message uses
    // the upper-case file name even for the lower-case sub path.
    names_[4] = "changed";
    EXPECT_FALSE(ReadHwIdentFile(home_.path(), "sub/hwident.ini", names_, texts_, reporter_));
    EXPECT_EQ(reporter_.messages().lines().back(),
              "Error occured during reading from Configuration File: HWIDENT.INI");
    EXPECT_EQ(names_, BuiltInHardwareNames());
    EXPECT_EQ(names_[9], "Board RW1  - V2.1 / ATmega644");
    EXPECT_EQ(names_[10], "??????");

    // A section with no entries also counts as a failed read.
    home_.Write("HWIDENT.INI", "// nothing\r\n[HW VERSIONS]\r\n");
    EXPECT_FALSE(ReadHwIdentFile(home_.path(), "HWIDENT.INI", names_, texts_, reporter_))
        << "no line inside the section";
}

} // namespace
} // namespace flow

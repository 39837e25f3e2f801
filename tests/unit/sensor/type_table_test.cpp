/*
 * Tests the sensor type table: VersionKey, the exact and near match rules, writing with
 * FormatTypeFile and WriteTypeFile, and reading with ReadTypeFile. The fixture's Read writes the
 * content to T.INI, resets table_ to empty entries and then reads the file. Every case therefore
 * starts from the empty values. LastLine returns the reporter's latest message, which tells
 * success from error. Header builds the three opening lines: section marker, monitor line and
 * quoted column headers.
 */
#include "sensor/type_table.h"

#include "sensor/comma_list.h"
#include "temp_home.h"

#include <gtest/gtest.h>

namespace flow {
namespace {

using test::TempHome;

class TypeTableTest : public ::testing::Test {
protected:
    // Resetting first means any entry or column the file leaves out compares equal to
    // tSensorType{}.
    bool Read(const std::string& content) {
        home_.Write("T.INI", content);
        ResetTypeTable(table_);
        return ReadTypeFile(home_.path() / "T.INI", table_, texts_, reporter_);
    }
    std::string LastLine() const { return reporter_.messages().lines().back(); }

    static std::string Header() {
        return "[TYPE OF SENSOR]\r\n[Some Monitor, Version: V1]\r\n"
               "\"[Id]\",\"[Type]\",\"[SubTy]\",\"[FW]\",\"[Model]\",\"[Flag]\",\"[PSize]\","
               "\"[Show]\",\"[TextTy]\"\r\n";
    }

    TempHome home_;
    Texts texts_{Language::English};
    Reporter reporter_{texts_};
    SensorTypeTable table_;
};

// VersionKey is Type·10^8 + SubTy·10^5 + FW·100 + Model. For 4, 1, 250 and 2 that is 400000000 +
// 100000 + 25000 + 2 = 400125002.
TEST(VersionKeyTest, CombinesTheIdentityAndWrapsIn32Bits) {
    tSensorType t;
    t.Type = 4;
    t.SubTy = 1;
    t.FW = 250;
    t.Model = 2;
    EXPECT_EQ(VersionKey(t), 400125002);
    EXPECT_EQ(BuiltInType(0).VersionKey, 24200);
    EXPECT_EQ(BuiltInType(1).VersionKey, 25000);
    // An empty entry's fields overflow: 255e8 + 255e5 + 65535e2 + 255 taken modulo 2^32.
    const tSensorType empty;
    // The sum is done in 64-bit unsigned, cut to 32 bits and read as signed, which matches how
    // VersionKey wraps.
    const auto expected = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(25500000000ULL + 25500000ULL + 6553500ULL + 255ULL));
    EXPECT_EQ(VersionKey(empty), expected);
}

// Changing Model and Flag breaks the exact match but not the near one. Changing FW as well breaks
// both.
TEST(TypeMatchTest, NearIgnoresTheModelOnly) {
    const tSensorType a = BuiltInType(1);
    tSensorType b = a;
    b.Model = 7;
    b.Flag = 0;
    EXPECT_FALSE(TypeMatchesExact(a, b));
    EXPECT_TRUE(TypeMatchesNear(a, b));
    b.FW = 242;
    EXPECT_FALSE(TypeMatchesNear(a, b));
}

// Each cell is padded to a fixed width: eight characters for numbers and for the eight-digit hex
// Flag, and 32 for text columns. The file has three header lines plus one line per table entry,
// including the empty ones.
TEST_F(TypeTableTest, WritesTheBuiltInEntryInItsColumnFormats) {
    ResetTypeTable(table_);
    table_[0] = BuiltInType(1);
    const std::vector<std::string> lines = FormatTypeFile(table_);
    ASSERT_EQ(lines.size(), 3u + kTypeCount);
    EXPECT_EQ(lines[0], "[TYPE OF SENSOR]");
    EXPECT_NE(lines[1].find("Monitor, Version: "), std::string::npos);
    EXPECT_TRUE(lines[2].starts_with(R"("[Id]    ","[Type]  ","[SubTy] ","[FW]    ",)"));
    EXPECT_TRUE(lines[2].ends_with(R"("[Brief]                         ")"));
    const std::vector<std::string> cells = SplitCommaList(lines[3]);
    ASSERT_EQ(cells.size(), 18u);
    EXPECT_EQ(cells[0], "19      ");
    EXPECT_EQ(cells[1], "00      ");
    EXPECT_EQ(cells[3], "250     ");
    EXPECT_EQ(cells[5], "007C1FFF");
    EXPECT_EQ(cells[6], "F000    ");
    EXPECT_EQ(cells[7], "1024    ");
    EXPECT_EQ(cells[11], "0       ");
    EXPECT_EQ(cells[13], "KXxx.xx" + std::string(25, ' '));
    EXPECT_EQ(cells[16], "P0000938500.hex" + std::string(17, ' '));
    // The empty entries are written too, with their empty values.
    const std::vector<std::string> empty = SplitCommaList(lines.back());
    EXPECT_EQ(empty[0], "255     ");
    EXPECT_EQ(empty[3], "65535   ");
    EXPECT_EQ(empty[5], "FFFFFFFF");
    EXPECT_EQ(empty[11], "-1      ");
}

// The long quoted TextTy, the umlauts, the high-bit Flag and the negative Model all go through a
// write and a read. After the write, table_ holds Model 0 for entry 3 but keeps the VersionKey it
// had before.
TEST_F(TypeTableTest, WrittenFileReadsBackToTheSameEntries) {
    ResetTypeTable(table_);
    table_[0] = BuiltInType(0);
    table_[1] = BuiltInType(1);
    table_[2] = BuiltInType(1);
    table_[2].TextTy = "A \"quoted\" name that is far longer than thirty-two characters";
    table_[2].TextV = "Größe";
    table_[2].Flag = static_cast<std::int32_t>(0x80000001u);
    table_[2].VersionKey = VersionKey(table_[2]);
    table_[3] = BuiltInType(0);
    table_[3].Model = -5;
    table_[3].VersionKey = VersionKey(table_[3]);
    const std::int32_t keyBefore = table_[3].VersionKey;
    ASSERT_TRUE(WriteTypeFile(home_.path() / "out.ini", table_, texts_, reporter_));
    EXPECT_EQ(LastLine(), "Text-Export: okay, has been done successfully");
    EXPECT_EQ(table_[3].Model, 0) << "the table holds what the file says";
    EXPECT_EQ(table_[3].VersionKey, keyBefore) << "the version menu still finds the entry";
    // The file name is used as given, so no upper-case twin is created.
    EXPECT_FALSE(std::filesystem::exists(home_.path() / "OUT.INI"));
    const std::string bytes = home_.Read("out.ini");
    EXPECT_NE(bytes.find("\r\n"), std::string::npos);
    // The umlauts are stored as single Windows-1252 bytes, not as UTF-8.
    EXPECT_NE(bytes.find("Gr\xF6\xDF"
                         "e"),
              std::string::npos)
        << "Windows-1252 on disk";

    SensorTypeTable back;
    ResetTypeTable(back);
    ASSERT_TRUE(ReadTypeFile(home_.path() / "out.ini", back, texts_, reporter_));
    EXPECT_EQ(LastLine(), "Read Configuration from File: out.ini");
    SensorTypeTable expected = table_;
    // The text comes back cut to 32 characters, the width of its column.
    expected[2].TextTy = "A \"quoted\" name that is far long";
    // The empty entries and the entry whose model became 0 come back with keys of their own;
    // only the first 50 of the 51 data lines are read.
    for (std::size_t i = 3; i < 50; ++i) {
        expected[i].VersionKey = VersionKey(expected[i]);
    }
    expected[50] = tSensorType{};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(back[i], expected[i]) << "entry " << i;
    }
}

// Sixty lines with FW 200 to 259 are given. Entry 49 holds the fiftieth line (FW 249), and entry
// 50 stays empty.
TEST_F(TypeTableTest, TakesAtMostFiftyEntries) {
    std::string content = Header();
    for (int i = 0; i < 60; ++i) {
        content += "19, 4, 1, " + std::to_string(200 + i) + ", 2, 1FFF, 512, 1, \"E" +
                   std::to_string(i) + "\"\n";
    }
    ASSERT_TRUE(Read(content));
    EXPECT_EQ(table_[49].FW, 249);
    EXPECT_EQ(table_[49].TextTy, "E49");
    EXPECT_EQ(table_[50], tSensorType{});
}

// Columns are found by their header text, even among extra words and an unknown header. Cells may
// be separated by commas or blanks, and quoted cells may contain commas. Blanks inside a numeric
// cell are dropped, so "2 50" gives 250 and " 7c 1fff " gives 0x007C1FFF. The blank line adds no
// entry, and a line with an empty first cell gives an empty entry. The markers may appear in any
// order.
TEST_F(TypeTableTest, FindsColumnsByTheirHeaderAndToleratesLooseLists) {
    const std::string content =
        "Monitor, Version: 1\n"
        "\"[Brief] file\" [Model] \"[Other]\",[TextTy],\"[Id]\" , [FW],[Flag],[Type],[SubTy]\n"
        "KX.TXT 3 ignored \"Name, with comma\" 19 , \"2 50\",\" 7c 1fff \",4,1\n"
        "\n"
        ",5,x,Skipped,19,250,1,4,1\n"
        "abc 1 x \"Third\" 35 100 ff 2 2\n"
        "[TYPE OF SENSOR]\n";
    ASSERT_TRUE(Read(content));
    EXPECT_EQ(LastLine(), "Read Configuration from File: T.INI");
    EXPECT_EQ(table_[0].Brief, "KX.TXT");
    EXPECT_EQ(table_[0].Model, 3);
    EXPECT_EQ(table_[0].TextTy, "Name, with comma");
    EXPECT_EQ(table_[0].Id, 19);
    EXPECT_EQ(table_[0].FW, 250);
    EXPECT_EQ(table_[0].Flag, 0x007C1FFF);
    // Type 4, SubTy 1, FW 250 and Model 3 give 400125003.
    EXPECT_EQ(table_[0].VersionKey, 400125003);
    EXPECT_EQ(table_[0].ACP, 0xFFFF) << "no such column";
    EXPECT_EQ(table_[1], tSensorType{}) << "first cell empty";
    EXPECT_EQ(table_[2].Id, 35);
    EXPECT_EQ(table_[2].Flag, 0xFF);
}

// Without the section and monitor lines an error is reported, but text columns are still read. A
// bad digit stops number conversion from that cell onward, for the rest of the file. A Flag with
// nine hex digits is also an error.
TEST_F(TypeTableTest, ReportsMissingMarkersAndBadNumbersButTakesTheTexts) {
    ASSERT_TRUE(Read("\"[Id]\",\"[TextTy]\",\"[FW]\"\n19,\"Name\",250\n"));
    EXPECT_EQ(LastLine(), "Error occured during reading from Configuration File: T.INI");
    EXPECT_EQ(table_[0].TextTy, "Name");
    EXPECT_EQ(table_[0].Id, 255) << "nothing numeric is converted once the error stands";

    ASSERT_TRUE(Read(Header() + "19,4,1,2x0,2,1FFF,512,1,A\n19,4,1,250,2,1FFF,512,1,B\n"));
    EXPECT_EQ(LastLine(), "Error occured during reading from Configuration File: T.INI");
    EXPECT_EQ(table_[0].Id, 19);
    EXPECT_EQ(table_[0].FW, 0xFFFF);
    EXPECT_EQ(table_[0].Model, 255) << "after the bad cell";
    EXPECT_EQ(table_[1].Id, 255);
    EXPECT_EQ(table_[1].TextTy, "B");

    ASSERT_TRUE(Read(Header() + "19,4,1,250,2,123456789,512,1,A\n"));
    EXPECT_EQ(LastLine(), "Error occured during reading from Configuration File: T.INI")
        << "nine hexadecimal digits";
}

// A missing file and a directory both fail, and the message names only the file.
TEST_F(TypeTableTest, MissingFileFails) {
    ResetTypeTable(table_);
    EXPECT_FALSE(ReadTypeFile(home_.path() / "NONE.INI", table_, texts_, reporter_));
    EXPECT_EQ(LastLine(), "Error occured during reading from Configuration File: NONE.INI");
    EXPECT_FALSE(ReadTypeFile(home_.path(), table_, texts_, reporter_)) << "a directory";
}

// TypeFilePath adds .INI only when the name has no extension at all. Writing type.ini leaves
// TYPE.INI untouched, and a directory in the way fails with the write-protected message and is
// left as it is.
TEST_F(TypeTableTest, WritesTheFileNamedWithTheExtensionAddedWhenMissing) {
    EXPECT_EQ(TypeFilePath("/some/Dir/types"), std::filesystem::path("/some/Dir/types.INI"));
    EXPECT_EQ(TypeFilePath("/some/Dir/t.ini"), std::filesystem::path("/some/Dir/t.ini"));
    EXPECT_EQ(TypeFilePath("/some/Dir/t.Ini.bak"), std::filesystem::path("/some/Dir/t.Ini.bak"));
    home_.Write("TYPE.INI", "the file of another name stays");
    ASSERT_TRUE(WriteTypeFile(home_.path() / "type.ini", table_, texts_, reporter_));
    EXPECT_EQ(home_.Read("TYPE.INI"), "the file of another name stays");
    std::filesystem::create_directories(home_.path() / "x.ini");
    EXPECT_FALSE(WriteTypeFile(home_.path() / "x.ini", table_, texts_, reporter_));
    EXPECT_EQ(LastLine(), "Text-Export: File is write protected x.ini");
    EXPECT_TRUE(std::filesystem::is_directory(home_.path() / "x.ini"));
}

} // namespace
} // namespace flow

/*
 * Tests importing spreadsheet workbooks. A type workbook replaces the sensor type table. A
 * briefing workbook holds blocks per item and language, which become Briefing values or, through
 * ConvertAllBriefings, text files in the image source folder. Most cases use the shipped
 * workbooks, and one builds its own with Workbook to hold characters a text file cannot store.
 * Outcomes are read from the reporter's message lines and its result panel.
 */
#include "sensor/briefing_workbook.h"
#include "sensor/sensor_types.h"
#include "spreadsheet/workbook_writer.h"

#include "scripted_prompts.h"
#include "temp_home.h"

#include <gtest/gtest.h>

namespace flow {
namespace {

using test::TempHome;

const std::filesystem::path kData = FLOW_DATA_DIR;
const std::filesystem::path kWorkbooks = FLOW_WORKBOOKS_DIR;

class WorkbookImportsTest : public ::testing::Test {
protected:
    TempHome home_;
    Texts texts_{Language::English};
    Reporter reporter_{texts_};
    Settings settings_;
};

// StartUp runs on the shipped TYPE.INI first, so the import has to replace a filled table. The
// workbook supplies two entries and the rest become empty. The current type and the menu are then
// chosen again from the new table.
TEST_F(WorkbookImportsTest, TypeWorkbookReplacesTheTableAndSelectsAnew) {
    std::filesystem::copy_file(kData / "TYPE.INI", home_.path() / "TYPE.INI");
    SensorTypes types(texts_, reporter_, home_.path());
    test::ScriptedPrompts prompts;
    types.StartUp(settings_, prompts, [] {});

    ASSERT_TRUE(types.ReadTypeWorkbook(kWorkbooks / "types.xlsx", settings_));
    // The success line is searched for anywhere in the log rather than taken as the last line.
    const auto& lines = reporter_.messages().lines();
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "Excel-Import: okay, has been done successfully"),
        lines.end());
    const tSensorType& second = types.table[1];
    EXPECT_EQ(second.Type, 4);
    EXPECT_EQ(second.Flag, 0x00401FFF);
    EXPECT_EQ(second.ACP, 0xFA00);
    EXPECT_EQ(second.PSize, 512);
    EXPECT_EQ(second.TextM, "Model B");
    EXPECT_EQ(second.VersionKey, 400125002);
    EXPECT_EQ(types.table[2], tSensorType{}) << "the rest of the table is empty";
    EXPECT_EQ(types.CurrentType.TextTy, "KX Workbook");
    EXPECT_EQ(types.menu.items.size(), 2u);
}

TEST_F(WorkbookImportsTest, BadWorkbooksLeaveTheTypeTableAsItWas) {
    // Id 7 marks the table, so any reset during a failed import would show up here.
    SensorTypeTable table;
    ResetTypeTable(table);
    table[0].Id = 7;
    for (const char* name : {"missing.xlsx", "truncated.xls", "million_columns.ods"}) {
        EXPECT_FALSE(ReadTypeWorkbook(kWorkbooks / name, table, texts_, reporter_)) << name;
        EXPECT_EQ(table[0].Id, 7) << name;
    }
    // The result panel holds the message of the last failure, the one about sheet limits.
    EXPECT_EQ(reporter_.panel(Reporter::kResultPanel),
              "Excel-Import: Can´t open file million_columns.ods: a cell lies beyond the sheet "
              "limits");
}

// Item 2 in English and item 1 in German come from different blocks of the same workbook. A cell
// with several lines becomes a memo with one entry per line. A file that is not a workbook fails,
// and so does item 0. Both leave the briefing exactly as it was.
TEST_F(WorkbookImportsTest, BriefingWorkbookGivesTheBlockOfTheItemAndLanguage) {
    Briefing briefing;
    ASSERT_TRUE(ReadBriefingWorkbook(kWorkbooks / "briefings.xlsx", 2, Language::English, briefing,
                                     texts_, reporter_));
    EXPECT_EQ(briefing.title, "Sensor KS");
    EXPECT_EQ(briefing.textFile, "KXSEE.TXT");
    EXPECT_EQ(briefing.language, "English");
    EXPECT_EQ(briefing.imageFile, "KXSE.JPG");
    EXPECT_EQ(briefing.left[1], std::vector<std::string>{"Range"});
    EXPECT_EQ(briefing.right[1], std::vector<std::string>{"0 .. 10 l/min"});
    EXPECT_TRUE(briefing.left[2].empty());

    ASSERT_TRUE(ReadBriefingWorkbook(kWorkbooks / "briefings.xlsx", 1, Language::German, briefing,
                                     texts_, reporter_));
    EXPECT_EQ(briefing.textFile, "KXWBD.TXT");
    EXPECT_EQ(briefing.right[0], (std::vector<std::string>{"Ultraschall", "Durchfluss"}))
        << "a cell's lines are the memo's lines";

    const Briefing kept = briefing;
    EXPECT_FALSE(ReadBriefingWorkbook(kWorkbooks / "not_a_workbook.xlsx", 1, Language::German,
                                      briefing, texts_, reporter_));
    EXPECT_FALSE(ReadBriefingWorkbook(kWorkbooks / "briefings.xlsx", 0, Language::German, briefing,
                                      texts_, reporter_));
    EXPECT_EQ(briefing, kept);
}

TEST_F(WorkbookImportsTest, CellsABriefingFileCannotHoldAreReportedWithTheirCell) {
    // The first argument of WriteText is the row and the second the column, so (1, 5) is reported
    // as cell E1.
    Workbook book("Data");
    book.WriteText(1, 5, "Sensor Ω");
    book.WriteText(2, 5, "OMEGA.TXT");
    book.WriteText(5, 5, "Range");
    book.WriteText(5, 6, "≤ 5 l/min at 20 °C, ≤ 10 bar");
    book.WriteText(1, 3, "Sensor Ω");
    book.WriteText(2, 3, "OMEGAD.TXT");
    ASSERT_EQ(book.SaveAs(home_.path() / "omega.xlsx"), WorkbookError::None);
    const auto count = [this](const std::string& line) {
        const auto& lines = reporter_.messages().lines();
        return std::count(lines.begin(), lines.end(), line);
    };
    const std::string unwritable =
        "Excel-Import: characters a text file cannot hold (written as \"?\") in cell ";

    Briefing briefing;
    // Reading item 1 in English reports E1 and F5. Each unwritable character is listed once per
    // cell, even though ≤ appears twice in F5.
    ASSERT_TRUE(ReadBriefingWorkbook(home_.path() / "omega.xlsx", 1, Language::English, briefing,
                                     texts_, reporter_));
    EXPECT_EQ(count(unwritable + "E1: Ω"), 1);
    EXPECT_EQ(count(unwritable + "F5: ≤"), 1) << "each character once; ° is one a file holds";

    std::filesystem::create_directories(home_.path() / kImageSourceDir);
    // Converting reads every block again, so E1 is reported a second time and C1 for the first
    // time. The written title carries '?' in place of Ω.
    EXPECT_TRUE(ConvertAllBriefings(home_.path(), home_.path() / "omega.xlsx", briefing, texts_,
                                    reporter_));
    EXPECT_EQ(count(unwritable + "C1: Ω"), 1);
    EXPECT_EQ(count(unwritable + "E1: Ω"), 2);
    EXPECT_NE(home_.Read("IMG_SRC/OMEGA.TXT").find("[#TITLE]\t\"Sensor ?\""), std::string::npos);
}

TEST_F(WorkbookImportsTest, ConvertAllBriefingsWritesEachBriefingAndLanguage) {
    std::filesystem::create_directories(home_.path() / kImageSourceDir);
    // An unreadable workbook writes nothing into the source folder. The shipped one yields one
    // text file per item and language, and last holds the briefing converted last.
    Briefing last;
    EXPECT_FALSE(
        ConvertAllBriefings(home_.path(), kWorkbooks / "truncated.xls", last, texts_, reporter_));
    EXPECT_TRUE(std::filesystem::is_empty(home_.path() / kImageSourceDir));

    ASSERT_TRUE(
        ConvertAllBriefings(home_.path(), kWorkbooks / "briefings.xlsx", last, texts_, reporter_));
    EXPECT_EQ(last.textFile, "KXSEE.TXT");
    for (const char* name : {"KXWBD.TXT", "KXWBE.TXT", "KXSED.TXT", "KXSEE.TXT"}) {
        EXPECT_TRUE(std::filesystem::exists(home_.path() / kImageSourceDir / name)) << name;
    }
    // What was written reads back as the briefing of the workbook.
    std::filesystem::create_directories(home_.path() / kImageDir);
    // The copy into kImageDir is what lets ReadBriefing, given only the home path and file name,
    // find the written file.
    std::filesystem::copy_file(home_.path() / kImageSourceDir / "KXWBD.TXT",
                               home_.path() / kImageDir / "KXWBD.TXT");
    Briefing read;
    ASSERT_TRUE(ReadBriefing(home_.path(), "KXWBD.TXT", Language::German, read, reporter_));
    EXPECT_EQ(read.right[0], (std::vector<std::string>{"Ultraschall", "Durchfluss"}));
    EXPECT_EQ(read.title, "Sensor KX");
}

} // namespace
} // namespace flow

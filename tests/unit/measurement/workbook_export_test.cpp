/*
 * Tests workbook export and import. Measure fills the bench store with type-2 records, and Export
 * writes them through ExportExcel into the test's temporary directory. Results are read back by a
 * Python script using openpyxl, and by ImportExcel. They are compared with text export and import,
 * with fixtures in three workbook formats, and with a run under a German locale. Other tests cover
 * workbooks longer than the store, damaged files, and how an export path is named.
 */
#include "meas_test_support.h"

#include "core/date_time.h"
#include "german_locale.h"
#include "measurement/text_export.h"
#include "measurement/workbook_export.h"
#include "run_process.h"

#include <sstream>

namespace flow {
namespace {

using test::StoreBench;
using test::TempDir;

const std::filesystem::path kFixtures = FLOW_WORKBOOKS_DIR;

std::string Trimmed(const std::string& cell) {
    // Only spaces at both ends are removed, and an all-blank cell becomes empty.
    const std::size_t first = cell.find_first_not_of(' ');
    return first == std::string::npos ? ""
                                      : cell.substr(first, cell.find_last_not_of(' ') - first + 1);
}

TableRow TrimmedRow(const TableRow& row) {
    TableRow cells;
    for (const std::string& cell : row) {
        cells.push_back(Trimmed(cell));
    }
    return cells;
}

// What openpyxl, a reader that knows nothing of this program, finds in a workbook
// (check_export.py).
std::vector<std::string> OpenpyxlFacts(const std::filesystem::path& file) {
    // A nonzero exit fails the test, but whatever lines were printed are still returned for
    // comparison.
    const test::ProcessResult read =
        test::RunProcess({FLOW_PYTHON3, (kFixtures / "check_export.py").string(), file.string()});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    std::vector<std::string> lines;
    std::istringstream in(read.out);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class WorkbookExportTest : public ::testing::Test {
protected:
    // A measurement of protocol type 2 with `count` records.
    void Measure(int count) {
        b_.store.SetHeader(2);
        for (int i = 0; i < count; ++i) {
            MeasRecord r;
            // Record i gets flow i×100-250 (-250, -150, -50…), temp_k 90+i and fwarning 0xF0+i.
            // ferror is 0x0A only in record 1, so rows differ column by column.
            r.flow = i * 100 - 250;
            r.temp_k = static_cast<std::int16_t>(90 + i);
            r.ferror = static_cast<std::uint8_t>(i == 1 ? 0x0A : 0);
            r.fwarning = static_cast<std::uint8_t>(0xF0 + i);
            r.mode = 2;
            r.time_b = 123456 + i;
            r.vol = i * 1000;
            r.curr2 = static_cast<std::uint16_t>(4000 + i);
            // Each record is one second (1/86400 of a day) after the one before.
            r.timeStamp = 45000.25 + i / 86400.0;
            b_.Add(r);
        }
    }

    bool Export(const std::string& name) {
        // Sensor name, firmware and creation time 45000.5 go into the header rows.
        return ExportExcel(b_.store, dir_.path() / name, {"KXxx.xx", "V2.50"}, 45000.5, b_.texts,
                           b_.reporter);
    }

    TempDir dir_;
    StoreBench b_;
};

TEST_F(WorkbookExportTest, OpenpyxlReadsTheExportedSheet) {
    Measure(3);
    ASSERT_TRUE(Export("run"));
    const std::filesystem::path file = dir_.path() / "run.xlsx";
    const std::vector<std::string> lines = OpenpyxlFacts(file);
    // Per these rows, temp_k is exported divided by four: 90 gives 22.5, 91 gives 22.75 and 92
    // gives 23. Status bytes become two-digit hex text, and records start in row 12, after the
    // title row.
    const std::vector<std::string> expected{
        "sheet Data",
        "row 1 'REPORT'",
        "row 2 'Filename: " + file.string() + "'",
        "row 3 'recorded on: " + DateText(45000.5) + " / Zeit: " + TimeText(45000.5) + "'",
        "row 4 'Dude Vavudov, Version: V2.50'",
        "row 5 None",
        "row 6 'Identification'",
        "row 7 'Sensor: KXxx.xx'",
        "row 8 'Firmware: V2.50'",
        "row 9 None",
        "row 10 'Measuring Data'",
        "row 11 'date'",
        "titles date time flow temp_k ferror gerror fwarning mode time_b time_f fdev vol mtime "
        "daca dacb curr1 curr2",
        "record 12 str:" + DateText(45000.25) + ":@ str:" + TimeText(45000.25 + 0 / 86400.0) +
            ":@ int:-250:0 float:22.5:0.00 str:00:@ str:00:@ "
            "str:F0:@ str:02:@ int:123456:0 int:0:0 int:0:0 int:0:0 int:0:0 int:0:0 int:0:0 "
            "int:0:0 "
            "int:4000:0",
        "record 13 str:" + DateText(45000.25) + ":@ str:" + TimeText(45000.25 + 1 / 86400.0) +
            ":@ int:-150:0 float:22.75:0.00 str:0A:@ str:00:@ "
            "str:F1:@ str:02:@ int:123457:0 int:0:0 int:0:0 int:1000:0 int:0:0 int:0:0 int:0:0 "
            "int:0:0 int:4001:0",
        "record 14 str:" + DateText(45000.25) + ":@ str:" + TimeText(45000.25 + 2 / 86400.0) +
            ":@ int:-50:0 int:23:0.00 str:00:@ str:00:@ "
            "str:F2:@ str:02:@ int:123458:0 int:0:0 int:0:0 int:2000:0 int:0:0 int:0:0 int:0:0 "
            "int:0:0 int:4002:0",
        "widths 15.7109375", // what a spreadsheet stores for 15 characters of its default font
        "formats @ @ 0 0.00 @ @ @ @ 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
    };
    EXPECT_EQ(lines, expected);
}

// Qt takes the locale from a German desktop's environment, where printf writes decimal commas;
// the workbook's XML must not follow it.
TEST_F(WorkbookExportTest, AWorkbookWrittenUnderAGermanLocaleIsTheSame) {
    // The reference workbook is written before the German locale is set.
    Measure(3);
    ASSERT_TRUE(Export("c.xlsx"));
    const test::GermanLocale german;
    FLOW_REQUIRE_GERMAN_LOCALE(german);
    ASSERT_TRUE(Export("german.xlsx"));
    std::vector<std::string> inC = OpenpyxlFacts(dir_.path() / "c.xlsx");
    std::vector<std::string> inGerman = OpenpyxlFacts(dir_.path() / "german.xlsx");
    ASSERT_GT(inGerman.size(), 2u);
    // Only the file name in row 2 differs.
    inC.erase(inC.begin() + 2);
    inGerman.erase(inGerman.begin() + 2);
    EXPECT_EQ(inGerman, inC);
}

TEST_F(WorkbookExportTest, WorkbookAndTextExportImportToTheSameRows) {
    // Both exports come from the same 40 records and are imported into fresh benches.
    Measure(40);
    ASSERT_TRUE(Export("both"));
    ASSERT_TRUE(ExportText(b_.store, dir_.path() / "both", {"KXxx.xx", "V2.50"}, 45000.5, b_.texts,
                           b_.reporter));
    StoreBench fromBook;
    StoreBench fromText;
    ASSERT_TRUE(
        ImportExcel(fromBook.store, dir_.path() / "both.xlsx", fromBook.texts, fromBook.reporter));
    ASSERT_TRUE(
        ImportText(fromText.store, dir_.path() / "both.txt", fromText.texts, fromText.reporter));
    EXPECT_EQ(fromBook.reporter.panel(Reporter::kResultPanel),
              "Excel-Import: okay, has been done successfully");
    ASSERT_EQ(fromBook.store.GetMaxItem(), 40);
    ASSERT_EQ(fromText.store.GetMaxItem(), 40);
    // A spreadsheet keeps numbers, not the blanks the table puts before them.
    for (int r = 0; r <= 41; ++r) {
        EXPECT_EQ(TrimmedRow(fromBook.store.row(r)), TrimmedRow(fromText.store.row(r))) << r;
        EXPECT_EQ(TrimmedRow(fromBook.store.row(r)), TrimmedRow(b_.store.row(r))) << r;
    }
    EXPECT_EQ(fromBook.store.index(), fromText.store.index());
    for (int i = 0; i < 40; ++i) {
        const MeasRecord& a = fromBook.store.record(i);
        const MeasRecord& c = fromText.store.record(i);
        EXPECT_EQ(a.flow, c.flow);
        EXPECT_EQ(a.temp_k, c.temp_k);
        EXPECT_EQ(a.ferror, c.ferror);
        EXPECT_EQ(a.fwarning, c.fwarning);
        EXPECT_EQ(a.time_b, c.time_b);
        EXPECT_EQ(a.curr2, c.curr2);
        EXPECT_NEAR(a.timeStamp, c.timeStamp, 1e-9);
        // Imported records are numbered again from 0.
        EXPECT_EQ(a.recordNumber, i);
    }
}

TEST_F(WorkbookExportTest, FixturesOfTheThreeFormatsImportToTheirRecords) {
    // The same measurement kept as .xlsx, .ods and .xls must give the same records.
    for (const char* name : {"measurement.xlsx", "measurement.ods", "measurement.xls"}) {
        SCOPED_TRACE(name);
        StoreBench in;
        ASSERT_TRUE(ImportExcel(in.store, kFixtures / name, in.texts, in.reporter));
        EXPECT_EQ(in.store.GetMaxItem(), 3);
        EXPECT_EQ(in.store.row(0).size(), 17u);
        const MeasRecord& second = in.store.record(1);
        EXPECT_EQ(second.flow, -35);
        EXPECT_EQ(second.temp_k, 95);
        EXPECT_EQ(second.ferror, 0x0A);
        EXPECT_EQ(second.gerror, 0x01);
        EXPECT_EQ(second.time_b, 123457);
        EXPECT_EQ(second.curr2, 4101);
        EXPECT_EQ(in.store.record(2).fwarning, 0xFF);
        EXPECT_EQ(in.store.index(), 2);
    }
}

TEST_F(WorkbookExportTest, FloatColumnsShowTheDecimalsTheTableShows) {
    // A protocol-11 table whose float variables show two and one decimals.
    b_.store.row(0) = {"date", "time", "state", "frame_seq", "flow_f_mlmin", "flow_zero"};
    b_.store.row(1) = {"13.12.2026", "10:00:00", "00", "    1", "   83.33", "  12.3"};
    b_.store.row(2) = {"13.12.2026", "10:00:01", "00", "    2", "   -0.50", "   7.0"};
    ASSERT_TRUE(Export("floats"));
    const std::filesystem::path file = dir_.path() / "floats.xlsx";
    const test::ProcessResult read =
        test::RunProcess({FLOW_PYTHON3, (kFixtures / "check_export.py").string(), file.string()});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    EXPECT_NE(read.out.find("record 12 str:13.12.2026:@ str:10:00:00:@ str:00:@ int:1:0 "
                            "float:83.33:0.00 float:12.3:0.0\n"),
              std::string::npos)
        << read.out;
    EXPECT_NE(read.out.find("formats @ @ @ 0 0.00 0.0 0 "), std::string::npos) << read.out;

    StoreBench in;
    ASSERT_TRUE(ImportExcel(in.store, file, in.texts, in.reporter));
    EXPECT_EQ(TrimmedRow(in.store.row(1)), TrimmedRow(b_.store.row(1)));
    // Import turns flow_f_mlmin back into flow_f by ×1000/60.
    EXPECT_FLOAT_EQ(in.store.record(0).flow_f, 83.33F * 1000 / 60);
}

TEST_F(WorkbookExportTest, RealDatesTimesAndRoundingFormatsImportCleanly) {
    // As a spreadsheet keeps a CSV it has read: date and time cells, numbers in formats with
    // fewer decimals than they hold.
    for (const char* name : {"dated.xlsx", "dated_1904.xlsx", "dated.ods", "dated.xls"}) {
        SCOPED_TRACE(name);
        StoreBench in;
        EXPECT_TRUE(ImportExcel(in.store, kFixtures / name, in.texts, in.reporter));
        EXPECT_EQ(in.reporter.panel(Reporter::kResultPanel),
                  "Excel-Import: okay, has been done successfully");
        ASSERT_EQ(in.store.GetMaxItem(), 2);
        const MeasRecord& first = in.store.record(0);
        // Timestamps are day numbers: the date plus 10/24 for 10:00.
        EXPECT_NEAR(first.timeStamp, *ParseDateText("13.12.2026") + 10 / 24.0, 1e-9);
        EXPECT_EQ(first.flow, 2342);
        EXPECT_FLOAT_EQ(first.flow_f, 2341.8F);
        EXPECT_EQ(first.temp_k, 94);
        const MeasRecord& second = in.store.record(1);
        EXPECT_NEAR(second.timeStamp, *ParseDateText("14.12.2026") + *ParseTimeText("23:59:59"),
                    1e-9);
        EXPECT_FLOAT_EQ(second.flow_f, -0.25F);
        EXPECT_EQ(second.temp_k, 95);
    }
}

TEST_F(WorkbookExportTest, ALongWorkbookFillsTheTableAndSaysHowMuchItRead) {
    // More records than the store takes: the first ones are kept, the rest only counted.
    constexpr int kRecords = MeasStore::kSlots + 99;
    Workbook book("Data");
    book.WriteText(kWorkbookTitleRow, 1, "date");
    book.WriteText(kWorkbookTitleRow, 2, "flow");
    std::string block;
    for (int i = 0; i < kRecords; ++i) {
        // Tab-separated cells and CR LF rows are pasted from the first record row on. The flow of
        // each row equals its index.
        block += "13.12.2026\t" + std::to_string(i) + "\r\n";
    }
    book.PasteText(kWorkbookFirstRecordRow, 1, block);
    ASSERT_EQ(book.SaveAs(dir_.path() / "long.xlsx"), WorkbookError::None);

    // The import reports failure even though the rows it could take are kept.
    EXPECT_FALSE(ImportExcel(b_.store, dir_.path() / "long.xlsx", b_.texts, b_.reporter));
    EXPECT_EQ(b_.reporter.panel(Reporter::kResultPanel),
              "Excel-Import: only 32000 of 32100 rows were read, the table is full");
    EXPECT_EQ(b_.store.GetMaxItem(), MeasStore::kSlots - 1);
    EXPECT_EQ(b_.store.record(MeasStore::kSlots - 2).flow, MeasStore::kSlots - 2);
}

TEST_F(WorkbookExportTest, BadWorkbooksLeaveTheStoreAsItWas) {
    const struct {
        std::string_view name;
        std::string_view line;
    } cases[] = {
        {"missing.xlsx", "Excel-Import: Can´t find file missing.xlsx"},
        {"not_a_workbook.xlsx",
         "Excel-Import: Can´t open file not_a_workbook.xlsx: not a workbook (.xlsx, .ods or .xls)"},
        {"bomb.xlsx",
         "Excel-Import: Can´t open file bomb.xlsx: the workbook or one of its parts is too large"},
        {"million_columns.ods",
         "Excel-Import: Can´t open file million_columns.ods: a cell lies beyond the sheet limits"},
        {"no_shared_strings.xlsx",
         "Excel-Import: Can´t open file no_shared_strings.xlsx: shared strings are missing"},
        {"beyond_limits.xlsx",
         "Excel-Import: Can´t open file beyond_limits.xlsx: a cell lies beyond the sheet limits"},
        {"truncated.xls",
         "Excel-Import: Can´t open file truncated.xls: the file is damaged or truncated"},
    };
    // The store is filled first so that every failed import can be checked to leave the count and
    // row 3 unchanged. All cases run one after another on the same store.
    Measure(5);
    const TableRow kept = b_.store.row(3);
    for (const auto& c : cases) {
        EXPECT_FALSE(ImportExcel(b_.store, kFixtures / c.name, b_.texts, b_.reporter));
        EXPECT_EQ(b_.reporter.panel(Reporter::kResultPanel), c.line);
        EXPECT_EQ(b_.store.GetMaxItem(), 5) << c.name;
        EXPECT_EQ(b_.store.row(3), kept) << c.name;
    }
}

TEST_F(WorkbookExportTest, EmptyTitleRowImportsNothingWithFailures) {
    // The sheet has a record cell in row 12 but no title row.
    TempDir dir;
    Workbook book("Data");
    book.WriteText(12, 1, "13.12.2026");
    ASSERT_EQ(book.SaveAs(dir.path() / "untitled.xlsx"), WorkbookError::None);
    EXPECT_FALSE(ImportExcel(b_.store, dir.path() / "untitled.xlsx", b_.texts, b_.reporter));
    EXPECT_EQ(b_.reporter.panel(Reporter::kResultPanel), "Excel-Import: Read data with failures");
}

TEST(WorkbookExportPath, WritesXlsxWhateverTheName) {
    const struct {
        std::string_view chosen;
        std::string_view written;
        bool legacy;
    } cases[] = {
        {"/d/run", "/d/run.xlsx", false},      {"/d/run.xlsx", "/d/run.xlsx", false},
        {"/d/run.XLSX", "/d/run.XLSX", false}, {"/d/run.xls", "/d/run.xlsx", true},
        {"/d/run.XLS", "/d/run.xlsx", true},   {"/d/run.1", "/d/run.1.xlsx", false},
    };
    for (const auto& c : cases) {
        // legacy starts at the opposite of the expected value, so a function that left it
        // untouched would fail.
        bool legacy = !c.legacy;
        // A name without .xlsx gets .xlsx appended, an .xlsx in any case is kept, and .xls in any
        // case is replaced with legacy set.
        EXPECT_EQ(WorkbookExportPath(c.chosen, legacy), c.written);
        EXPECT_EQ(legacy, c.legacy) << c.chosen;
    }
}

TEST_F(WorkbookExportTest, LegacyNameIsWrittenAsXlsxAndSaysSo) {
    Measure(1);
    // Asking for old.xls writes only old.xlsx and says so exactly once.
    ASSERT_TRUE(Export("old.xls"));
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "old.xlsx"));
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "old.xls"));
    EXPECT_EQ(
        test::CountLines(b_.reporter.messages(),
                         "Excel-Export: The legacy format .xls is written as .xlsx: old.xlsx"),
        1);
    EXPECT_EQ(b_.reporter.panel(Reporter::kResultPanel),
              "Excel-Export: okay, has been done successfully");
}

} // namespace
} // namespace flow

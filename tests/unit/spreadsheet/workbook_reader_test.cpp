/*
 * Tests ReadWorkbook on fixture workbooks in xlsx, ods and xls form, and Workbook by writing an
 * xlsx and reading it back. The readers must give the same cell texts in every format and keep to
 * ReadLimits. They report progress through a callback that can stop them, and on any error they
 * leave the target Sheet as it was. WorkbookErrorReason turns error codes into texts in the chosen
 * language.
 */
#include "spreadsheet/workbook_reader.h"
#include "spreadsheet/workbook_writer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace flow {
namespace {

// Fixture workbooks are read from the directory FLOW_WORKBOOKS_DIR names.
const std::filesystem::path kFixtures = FLOW_WORKBOOKS_DIR;

// A file of its own for each test, removed afterwards.
class TempFile {
public:
    // The process id in the name keeps separate test processes from sharing one file.
    explicit TempFile(std::string_view name)
        : path_(std::filesystem::temp_directory_path() /
                ("flow_sheet_" + std::to_string(getpid()) + "_" + std::string(name))) {}
    // The error_code overload of remove does not throw when the file was never written.
    ~TempFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// EXPECT is used because ASSERT cannot be used in a function returning a value. After a failed
// read the caller still gets the sheet as it was, and its own checks fail.
Sheet Read(const std::filesystem::path& file) {
    Sheet sheet;
    EXPECT_EQ(ReadWorkbook(file, sheet), WorkbookError::None) << file;
    return sheet;
}

// Each format stores 23.5 in its own way. The xlsx applies its 0.00 format, while the ods and xls
// give the value. Row 12's cells 5 and 6 must read 00 in all three.
TEST(ReadWorkbook, ReadsTheThreeFormatsByTheirContent) {
    const struct {
        std::string_view name;
        std::string_view temperature; // 23.5 as read
    } cases[] = {
        {"measurement.xlsx", "23.50"}, // number format 0.00
        {"measurement.ods", "23.5"},   // the value of a cell whose German text shows "23,50"
        {"measurement.xls", "23.5"},   // general format
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Sheet sheet = Read(kFixtures / c.name);
        EXPECT_EQ(sheet.CellText(1, 1), "REPORT");
        EXPECT_EQ(sheet.BlockText(11, 1, 1, 4), "date\ttime\tflow\ttemp_k\r\n");
        EXPECT_EQ(sheet.BlockText(12, 1, 1, 6),
                  "13.12.2026\t10:00:00\t1200\t" + std::string(c.temperature) + "\t00\t00\r\n");
        EXPECT_EQ(sheet.CellText(13, 3), "-35");
        EXPECT_EQ(sheet.CellText(13, 5), "0A");
        EXPECT_EQ(sheet.CellText(14, 9), "123458");
        EXPECT_EQ(sheet.LastRow(), 14);
    }
}

TEST(ReadWorkbook, ReadsStoredValuesAndRealDatesAndTimes) {
    // Dates, times and date-times as real cells, numbers in formats that show fewer decimals
    // ("#,##0" shows 2341.8 as "2,342"); the .ods cells show English or German text.
    for (std::string_view name : {"dated.xlsx", "dated_1904.xlsx", "dated.ods", "dated.xls"}) {
        SCOPED_TRACE(name);
        // The file named for the 1904 date base must give the same dates as the others.
        const Sheet sheet = Read(kFixtures / name);
        EXPECT_EQ(sheet.BlockText(11, 1, 3, 6),
                  "date\ttime\tflow\ttemp_k\tflow_f\tstamp\r\n"
                  "13.12.2026\t10:00:00\t1200\t23.5\t2341.8\t13.12.2026 10:00:00\r\n"
                  "14.12.2026\t23:59:59\t-35\t23.75\t-0.25\t14.12.2026 23:59:59\r\n");
    }
}

// With keptRows 12, later rows are still counted but not stored, so LastRow and LastSheetRow
// differ.
TEST(ReadWorkbook, KeepsTheRowsItIsToldToAndCountsTheRest) {
    ReadLimits limits;
    limits.keptRows = 12;
    for (std::string_view name : {"measurement.xlsx", "measurement.ods", "measurement.xls"}) {
        SCOPED_TRACE(name);
        Sheet sheet;
        ASSERT_EQ(ReadWorkbook(kFixtures / name, sheet, limits), WorkbookError::None);
        EXPECT_EQ(sheet.LastRow(), 12);
        EXPECT_EQ(sheet.CellText(12, 3), "1200");
        EXPECT_EQ(sheet.CellText(13, 3), "") << "not kept";
        EXPECT_EQ(sheet.LastSheetRow(), 14) << "but counted";
    }
}

// The callback receives done and total. Returning true carries on, and false makes ReadWorkbook
// return Stopped.
TEST(ReadWorkbook, TellsItsProgressAndStopsWhenAsked) {
    for (std::string_view name : {"measurement.xlsx", "measurement.ods"}) {
        SCOPED_TRACE(name);
        Sheet sheet;
        std::int64_t lastDone = 0;
        std::int64_t lastTotal = 0;
        const auto watch = [&](std::int64_t done, std::int64_t total) {
            lastDone = done;
            lastTotal = total;
            return true;
        };
        ASSERT_EQ(ReadWorkbook(kFixtures / name, sheet, {}, watch), WorkbookError::None);
        EXPECT_GT(lastDone, 0);
        EXPECT_EQ(lastDone, lastTotal) << "the whole sheet was read";
        const auto stop = [](std::int64_t, std::int64_t) { return false; };
        EXPECT_EQ(ReadWorkbook(kFixtures / name, sheet, {}, stop), WorkbookError::Stopped);
    }
}

// Each case first fills the sheet from a good file, then expects the bad one to fail without
// touching it. Both an .xlsx that is not a workbook and a Python script give NotAWorkbook.
TEST(ReadWorkbook, RefusesBadInputAsAWhole) {
    const struct {
        std::string_view name;
        WorkbookError error;
    } cases[] = {
        {"missing.xlsx", WorkbookError::NotFound},
        {"not_a_workbook.xlsx", WorkbookError::NotAWorkbook},
        {"make_workbooks.py", WorkbookError::NotAWorkbook},
        {"bomb.xlsx", WorkbookError::TooLarge},
        {"million_columns.ods", WorkbookError::BeyondLimits},
        {"no_shared_strings.xlsx", WorkbookError::MissingSharedStrings},
        {"beyond_limits.xlsx", WorkbookError::BeyondLimits},
        {"truncated.xls", WorkbookError::Damaged},
    };
    for (const auto& c : cases) {
        Sheet sheet = Read(kFixtures / "measurement.xlsx");
        EXPECT_EQ(ReadWorkbook(kFixtures / c.name, sheet), c.error) << c.name;
        EXPECT_EQ(sheet.CellText(1, 1), "REPORT") << c.name << ": the sheet stays as it was";
    }
}

// fileBytes caps the whole file, partBytes each part inside it, and cells the stored cells. small
// = {} restores the defaults before each check.
TEST(ReadWorkbook, KeepsToTheLimitsItIsGiven) {
    Sheet sheet;
    ReadLimits small;
    small.fileBytes = 1000;
    EXPECT_EQ(ReadWorkbook(kFixtures / "measurement.xlsx", sheet, small), WorkbookError::TooLarge);
    small = {};
    small.partBytes = 1000;
    EXPECT_EQ(ReadWorkbook(kFixtures / "measurement.xlsx", sheet, small), WorkbookError::TooLarge);
    small = {};
    small.cells = 50;
    EXPECT_EQ(ReadWorkbook(kFixtures / "measurement.ods", sheet, small),
              WorkbookError::TooManyCells);
    EXPECT_EQ(ReadWorkbook(kFixtures / "measurement.xls", sheet, small),
              WorkbookError::TooManyCells);
}

// SetColumn gives columns 1–3 the formats @, 0.00 and 0. So "  23.5" pasted into column 2 reads
// back as 23.50, while 0A and 12 in column 1 stay as typed. The umlauts test the encoding round
// trip.
TEST(Workbook, WritesWhatTheReaderReadsBack) {
    TempFile file("written.xlsx");
    Workbook book("Data");
    book.SetColumn(1, 15, "@");
    book.SetColumn(2, 15, "0.00");
    book.SetColumn(3, 15, "0");
    book.WriteText(1, 1, "REPORT äöü", CellStyle{14, true, 0x000080, {}});
    book.PasteText(2, 1, "0A\t  23.5\t  -12\r\n12\tx\t\r\n\t\t7\r\n");
    ASSERT_EQ(book.SaveAs(file.path()), WorkbookError::None);
    const Sheet sheet = Read(file.path());
    EXPECT_EQ(sheet.CellText(1, 1), "REPORT äöü");
    EXPECT_EQ(sheet.BlockText(2, 1, 3, 3), "0A\t23.50\t-12\r\n12\tx\t\r\n\t\t7\r\n")
        << "numbers lose their blanks, a text column keeps its text";
}

TEST(Workbook, ReportsAFileItCannotWrite) {
    Workbook book("Data");
    book.WriteText(1, 1, "x");
    // A path in a directory that does not exist makes SaveAs return CannotWrite.
    EXPECT_EQ(book.SaveAs("/nonexistent-dir/x.xlsx"), WorkbookError::CannotWrite);
}

// setLanguage switches an existing Texts. Each reason begins with ": " so it can follow a message,
// and None gives an empty string.
TEST(WorkbookErrorReason, NamesTheReasonInTheProgramsLanguage) {
    Texts texts(Language::English);
    EXPECT_EQ(WorkbookErrorReason(WorkbookError::BeyondLimits, texts),
              ": a cell lies beyond the sheet limits");
    texts.setLanguage(Language::German);
    EXPECT_EQ(WorkbookErrorReason(WorkbookError::Damaged, texts),
              ": die Datei ist beschädigt oder unvollständig");
    EXPECT_EQ(WorkbookErrorReason(WorkbookError::None, texts), "");
}

} // namespace
} // namespace flow

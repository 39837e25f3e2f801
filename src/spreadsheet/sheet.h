#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace flow {

// Why a workbook could not be read or written.
enum class WorkbookError {
    None,
    NotFound,
    NotAWorkbook,         // neither .xlsx, .ods nor .xls, or its parts are not well-formed
    TooLarge,             // the file or one of its parts inflates beyond the limit
    TooManyCells,         // more cells or text than the limits allow
    BeyondLimits,         // a cell, row or column outside the sheet limits
    MissingSharedStrings, // a cell refers to a shared string that is not there
    Damaged,              // truncated or inconsistent
    CannotWrite,
    Stopped, // the caller stopped the read
};

// Told how far a long read has come (`done` of `total` steps, total 0 when not known); returns
// false to stop it.
using ReadProgress = std::function<bool(std::int64_t done, std::int64_t total)>;

// The largest sheet of a workbook: what .xlsx and .ods allow.
inline constexpr int kMaxSheetRows = 1048576;
inline constexpr int kMaxSheetColumns = 16384;

// What a reader accepts. A workbook beyond them is refused as a whole rather than read in part.
struct ReadLimits {
    std::int64_t fileBytes = std::int64_t{256} << 20;
    std::int64_t partBytes = std::int64_t{256} << 20; // one inflated part of a zip
    std::int64_t cells = 2'000'000;                   // cell slots up to the last one of each row
    std::int64_t textBytes = std::int64_t{128} << 20; // text of all cells and shared strings
    // The rows kept: the cells of rows below are only counted, so that a long sheet costs the
    // memory of the rows a caller can use, not of the whole sheet.
    std::int64_t keptRows = kMaxSheetRows;
};

// The first sheet of a workbook as the text of its cells; rows and columns count from 1.
class Sheet {
public:
    // The text of one cell; empty outside the sheet.
    std::string CellText(int row, int column) const;
    // A block of `rows` x `columns` cells from (row, column): cells separated by TAB, every row
    // ended by CR LF, as a spreadsheet copies a selection to the clipboard.
    std::string BlockText(int row, int column, int rows, int columns) const;
    // The last row kept that holds a cell; 0 for an empty sheet.
    int LastRow() const { return rows_.empty() ? 0 : rows_.rbegin()->first; }
    // The last row of the workbook's sheet that holds a cell, kept or not.
    int LastSheetRow() const { return lastSheetRow_; }

private:
    friend class SheetBuilder;
    std::map<int, std::vector<std::string>> rows_;
    int lastSheetRow_ = 0;
};

// Fills a sheet within the limits; every reader puts its cells through one of these.
class SheetBuilder {
public:
    explicit SheetBuilder(const ReadLimits& limits) : limits_(limits) {}

    // Puts `text` into `rows` x `columns` cells from (row, column), as repeated rows and columns
    // of a sheet ask for; rows past the kept ones are only counted. Empty text only checks the
    // limits.
    WorkbookError Put(std::int64_t row, std::int64_t column, std::string_view text,
                      std::int64_t rows = 1, std::int64_t columns = 1);
    // Counts text held outside the sheet (shared strings) against the limits.
    WorkbookError Charge(std::int64_t cells, std::int64_t textBytes);

    // Whether a cell in `row` would still be kept.
    bool Keeps(std::int64_t row) const { return row <= limits_.keptRows; }

    Sheet Take() { return std::move(sheet_); }

private:
    ReadLimits limits_;
    Sheet sheet_;
    std::int64_t cells_ = 0;
    std::int64_t textBytes_ = 0;
};

// The name a spreadsheet gives a cell: "C5" for row 5, column 3.
std::string CellName(int row, int column);

// A block of TAB / CR LF text cut into rows of cells: TAB ends a cell, CR ends a cell and a row,
// the LF after a CR is skipped. Empty cells at the end of a row are dropped.
std::vector<std::vector<std::string>> SplitBlockText(std::string_view text);

} // namespace flow

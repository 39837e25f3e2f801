/*
 * Moves the measurement table between the store and spreadsheet workbooks. The export writes
 * header lines for report, file, date, program and sensor. It then sets each column's width and
 * number format from its title in table row 0 and the decimals its cells show, and pastes titles
 * and records as TAB / CR LF text. The import copies the sheet's rows from the title row on into
 * an ImportedTable in blocks, and only then puts the table into the store and reports. A stopped
 * read returns before PutTable touches the store.
 */
#include "measurement/workbook_export.h"

#include "core/date_time.h"
#include "core/format.h"
#include "core/main_text_ids.h"
#include "measurement/text_export.h"
#include "spreadsheet/cell_number.h"
#include "spreadsheet/workbook_reader.h"

#include <algorithm>
#include <array>

namespace flow {

namespace {
constexpr double kColumnWidth = 15;
// Rows asked of the sheet per BlockText call; the last block takes what is left, so 2500 rows come
// as 1000, 1000 and 500.
constexpr int kImportBlockRows = 1000;

// Columns whose trimmed title matches one of these exactly, case included, get the text format
// instead of a decimal count.
constexpr std::array<std::string_view, 11> kTextColumns{"date",    "time",     "ferror", "ferror1",
                                                        "ferror2", "gerror",   "mode",   "fwarning",
                                                        "warning", "io_flags", "state"};
// Columns with these titles show at least two decimals even when every cell shows fewer.
constexpr std::array<std::string_view, 6> kTwoDecimalColumns{"temp_k", "vol_f",      "flow2_f_uls",
                                                             "flow_f", "flow_f_uls", "flow1_f_uls"};
constexpr int kTwoDecimals = 2;
// More places than a double holds would only show noise.
constexpr int kMostDecimals = 15;

// Only the title style carries kTextFormat, so the titles in the title row stay text.
const CellStyle kReportStyle{14, true, 0x000080, {}};
const CellStyle kHeaderStyle{11, false, 0x000080, {}};
const CellStyle kCaptionStyle{12, true, 0x000080, {}};
const CellStyle kTitleStyle{11, true, 0x800000, std::string(kTextFormat)};

// Strips spaces only, not tabs; an empty or all-space text gives an empty view. find_last_not_of
// cannot fail once find_first_not_of found a character.
std::string_view TrimmedBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos
               ? std::string_view{}
               : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The places after the decimal point of a number as the table shows it (none for an empty cell
// or text); nothing for a number in exponent form, which only the general format shows as it is.
std::optional<int> ShownDecimals(std::string_view cell) {
    cell = TrimmedBlanks(cell);
    // A cell that is empty or not a number counts as 0 places, so it neither widens the format nor
    // forces the general one.
    if (!CellNumber(cell)) {
        return 0;
    }
    if (cell.find_first_of("eE") != std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t point = cell.find('.');
    // For "12.50" the point is at index 2 of 5 characters, giving 2 places; trailing zeros count.
    return point == std::string_view::npos ? 0 : static_cast<int>(cell.size() - point - 1);
}

// The number format of a column: text for the text columns; for the others as many decimals as
// the table shows in the column, so that a spreadsheet shows the table's values (a float
// variable's "83.33" stays 83.33, not 83); the columns that always had two keep at least two.
std::string NumberFormatOf(const MeasStore& store, int column, std::string_view title) {
    if (std::ranges::find(kTextColumns, title) != kTextColumns.end()) {
        return std::string(kTextFormat);
    }
    int decimals =
        std::ranges::find(kTwoDecimalColumns, title) != kTwoDecimalColumns.end() ? kTwoDecimals : 0;
    // Row 0 holds the titles, so only records 1 .. GetMaxItem are scanned; with no records the
    // column keeps its starting decimals.
    const int last = store.GetMaxItem();
    for (int r = 1; r <= last; ++r) {
        const TableRow& row = store.row(r);
        const auto at = static_cast<std::size_t>(column);
        const std::optional<int> shown = at < row.size() ? ShownDecimals(row[at]) : 0;
        // One cell in exponent form gives the whole column the general format, as no fixed count
        // of places shows it.
        if (!shown) {
            return {}; // the general format
        }
        // The widest cell decides, capped at kMostDecimals: a two-decimal column holding "83.3"
        // and "1.125" gets max(2, 1, 3) = 3, which becomes "0.000".
        decimals = std::max(decimals, std::min(*shown, kMostDecimals));
    }
    return decimals == 0 ? "0" : "0." + std::string(static_cast<std::size_t>(decimals), '0');
}

// The cast to unsigned char keeps std::tolower defined for bytes above 127.
std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    return text;
}

} // namespace

// The extension is compared lowered: "run.XLS" becomes "run.xlsx" with legacy set, "run.XLSX" is
// kept as chosen, "run.csv" becomes "run.csv.xlsx".
std::filesystem::path WorkbookExportPath(const std::filesystem::path& chosen, bool& legacy) {
    const std::string extension = Lower(chosen.extension().string());
    legacy = extension == ".xls";
    if (extension == ".xlsx") {
        return chosen;
    }
    std::filesystem::path file = chosen;
    return legacy ? file.replace_extension(".xlsx") : file += ".xlsx";
}

void ExportExcelComments(Workbook& book, const MeasStore& store, const std::filesystem::path& file,
                         double nowDays, const LogHeaderInfo& info, const Texts& texts) {
    // RecordedOn serves as a format string taking the date and then the time of nowDays.
    const std::string recordedOn = texts.LangText(MainTextId::RecordedOn);
    book.WriteText(1, 1, texts.LangText(MainTextId::Report), kReportStyle);
    book.WriteText(2, 1, texts.LangText(MainTextId::FileName) + file.string(), kHeaderStyle);
    book.WriteText(3, 1,
                   Format(recordedOn.c_str(), DateText(nowDays).c_str(), TimeText(nowDays).c_str()),
                   kHeaderStyle);
    book.WriteText(4, 1, std::string(kVersionLine), kHeaderStyle);
    book.WriteText(6, 1, texts.LangText(MainTextId::IdentificationSheet), kCaptionStyle);
    book.WriteText(7, 1, "Sensor: " + info.sensorName, kHeaderStyle);
    book.WriteText(8, 1, "Firmware: " + info.firmware, kHeaderStyle);
    book.WriteText(10, 1, texts.LangText(MainTextId::MeasuringDataSheet), kCaptionStyle);
    // A title row shorter than kTableColumns gives the remaining columns an empty title, whose
    // format still comes from their cells.
    const TableRow& titles = store.row(0);
    for (int c = 0; c < kTableColumns; ++c) {
        const auto at = static_cast<std::size_t>(c);
        const std::string title = at < titles.size() ? std::string(TrimmedBlanks(titles[at])) : "";
        book.SetColumn(c + 1, kColumnWidth, NumberFormatOf(store, c, title));
    }
}

void ExportExcelData(Workbook& book, const MeasStore& store) {
    const TableRow& titles = store.row(0);
    for (std::size_t c = 0; c < titles.size() && c < kTableColumns; ++c) {
        book.WriteText(kWorkbookTitleRow, static_cast<int>(c) + 1, titles[c], kTitleStyle);
    }
    std::string block;
    const int last = store.GetMaxItem();
    // Every record line gets the same count of TAB-separated fields, empty ones where a row is
    // short, so each value lands under its title when pasted; with no records the block is empty.
    for (int r = 1; r <= last; ++r) {
        const TableRow& row = store.row(r);
        for (std::size_t c = 0; c < kTableColumns; ++c) {
            if (c > 0) {
                block += '\t';
            }
            if (c < row.size()) {
                block += row[c];
            }
        }
        block += "\r\n";
    }
    book.PasteText(kWorkbookFirstRecordRow, 1, block);
}

bool ExportExcel(const MeasStore& store, const std::filesystem::path& chosen,
                 const LogHeaderInfo& info, double nowDays, const Texts& texts,
                 Reporter& reporter) {
    // Every status line starts with the export text; the .xls notice comes before the write line.
    const auto report = [&](int textId, const std::string& detail = {}) {
        reporter.ShowStatus(Reporter::kResultPanel, texts.LangText(MainTextId::ExcelExport) +
                                                        texts.LangText(textId) + detail);
    };
    bool legacy = false;
    const std::filesystem::path file = WorkbookExportPath(chosen, legacy);
    if (legacy) {
        report(MainTextId::LegacyXlsWritten, file.filename().string());
    }
    report(MainTextId::WriteInFile, file.string());
    // If the existence check itself fails, exists gives false and the save goes ahead.
    std::error_code error;
    // Only a file is replaced, and only once the new one is complete: a directory of that name
    // stays, and the write fails.
    if (std::filesystem::exists(file, error) && !std::filesystem::is_regular_file(file, error)) {
        report(MainTextId::WriteProtected, file.filename().string());
        return false;
    }
    Workbook book("Data");
    ExportExcelComments(book, store, file, nowDays, info, texts);
    ExportExcelData(book, store);
    if (book.SaveAs(file) != WorkbookError::None) {
        report(MainTextId::IoError, file.filename().string());
        return false;
    }
    report(MainTextId::Okay);
    return true;
}

int AssignCommaStringToStringGrid(std::string_view text, std::vector<TableRow>& rows,
                                  int firstRow) {
    int r = firstRow;
    for (std::vector<std::string>& row : SplitBlockText(text)) {
        // Text rows beyond MeasStore::RowCount() are dropped and not counted in the result.
        if (r >= MeasStore::RowCount()) {
            break;
        }
        // Resizing to r + 1 also leaves any rows skipped before firstRow empty.
        if (static_cast<std::size_t>(r) >= rows.size()) {
            rows.resize(static_cast<std::size_t>(r) + 1);
        }
        rows[static_cast<std::size_t>(r++)] = std::move(row);
    }
    return r - firstRow;
}

ImportedTable ImportExcelData(const Sheet& sheet) {
    ImportedTable table;
    // As many rows as the store has slots, the titles included, and no further than the sheet.
    const int rows =
        std::min(MeasStore::kSlots, std::max(0, sheet.LastRow() - kWorkbookTitleRow + 1));
    for (int filled = 0; filled < rows; filled += kImportBlockRows) {
        const int block = std::min(kImportBlockRows, rows - filled);
        // Each block lands at table rows filled .. filled + block - 1 from sheet row
        // kWorkbookTitleRow + filled, so table row 0 is always the title row.
        AssignCommaStringToStringGrid(
            sheet.BlockText(kWorkbookTitleRow + filled, 1, block, kTableColumns), table.rows,
            filled);
    }
    // fileRows comes from LastSheetRow, not LastRow, so rows that were counted but not kept still
    // reach the report.
    table.fileRows = std::max(0, sheet.LastSheetRow() - kWorkbookTitleRow);
    return table;
}

ImportedTable ReadWorkbookTable(const std::filesystem::path& file, const ReadProgress& progress) {
    // The rows beyond what the store takes are only counted.
    ReadLimits limits;
    // Table slot 0 is the title row, so the last slot, kSlots - 1, is sheet row kWorkbookTitleRow
    // + kSlots - 1.
    limits.keptRows = kWorkbookTitleRow + MeasStore::kSlots - 1;
    Sheet sheet;
    const WorkbookError error = ReadWorkbook(file, sheet, limits, progress);
    if (error != WorkbookError::None) {
        ImportedTable table;
        // Every error other than NotFound and Stopped shows as CannotOpen; reason keeps the exact
        // error for ReportWorkbookError.
        table.outcome = error == WorkbookError::NotFound  ? ImportedTable::Outcome::NotFound
                        : error == WorkbookError::Stopped ? ImportedTable::Outcome::Stopped
                                                          : ImportedTable::Outcome::CannotOpen;
        table.reason = error;
        return table;
    }
    return ImportExcelData(sheet);
}

bool FinishWorkbookImport(MeasStore& store, const std::filesystem::path& file,
                          ImportedTable&& table, const Texts& texts, Reporter& reporter) {
    // A stopped read returns without a report; a failed one returns once ReportWorkbookError
    // declines to go on.
    if (table.outcome == ImportedTable::Outcome::Stopped ||
        !ReportWorkbookError(file, table.reason, texts, reporter)) {
        return false;
    }
    // Both counts are taken before PutTable takes the table by move.
    const std::int64_t kept = table.keptRows();
    const std::int64_t fileRows = table.fileRows;
    const bool cellsRead = PutTable(store, std::move(table));
    return ReportImported(
        kept, fileRows, cellsRead, texts.LangText(MainTextId::ExcelImport), texts,
        [&](const std::string& line) { reporter.ShowStatus(Reporter::kResultPanel, line); });
}

bool ImportExcel(MeasStore& store, const std::filesystem::path& file, const Texts& texts,
                 Reporter& reporter) {
    // No progress callback is passed, so this read cannot be stopped.
    ReportWorkbookRead(file, texts, reporter);
    return FinishWorkbookImport(store, file, ReadWorkbookTable(file), texts, reporter);
}

} // namespace flow

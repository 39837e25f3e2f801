#pragma once

#include "core/reporter.h"
#include "core/texts.h"
#include "measurement/meas_log.h"
#include "measurement/meas_store.h"
#include "spreadsheet/sheet.h"
#include "spreadsheet/workbook_writer.h"

#include <filesystem>
#include <string_view>

namespace flow {

inline constexpr std::string_view kWorkbookSaveFilter = "*.xlsx|*.xlsx|*.*|*.*";
inline constexpr std::string_view kWorkbookOpenFilter =
    "*.xlsx *.ods *.xls|*.xlsx;*.ods;*.xls|*.*|*.*";

// Sheet rows of an exported workbook.
inline constexpr int kWorkbookTitleRow = 11;
inline constexpr int kWorkbookFirstRecordRow = 12;

// Where the export writes a chosen name: ".xlsx" added to a name without it; a name ending in
// ".xls" gets ".xlsx" instead (`legacy` says so), as only .xlsx is written.
std::filesystem::path WorkbookExportPath(const std::filesystem::path& chosen, bool& legacy);

// The header of an exported sheet: rows 1 to 8 (report, file, date, program, sensor), row 10,
// and the column widths and number formats that the titles in row 0 of the table call for.
void ExportExcelComments(Workbook& book, const MeasStore& store, const std::filesystem::path& file,
                         double nowDays, const LogHeaderInfo& info, const Texts& texts);
// The titles into row 11 and the records from row 12 on, pasted as TAB / CR LF text.
void ExportExcelData(Workbook& book, const MeasStore& store);

// Writes the table as a workbook. Returns success.
bool ExportExcel(const MeasStore& store, const std::filesystem::path& chosen,
                 const LogHeaderInfo& info, double nowDays, const Texts& texts, Reporter& reporter);

// Splits TAB-separated, CR LF-ended text into table rows from `firstRow` on; returns the number
// of rows it filled.
int AssignCommaStringToStringGrid(std::string_view text, MeasStore& store, int firstRow);

// Fills the table from sheet row 11 on (the titles of an exported workbook) in blocks of 1000
// rows and 26 columns until the table is full, then rebuilds the records. Returns false when a
// cell could not be read.
bool ImportExcelData(MeasStore& store, const Sheet& sheet);

// Clears the store and loads a workbook (.xlsx, .ods or .xls) into it. A workbook that cannot be
// read leaves the store as it was. Returns true when it was read without failures.
bool ImportExcel(MeasStore& store, const std::filesystem::path& file, const Texts& texts,
                 Reporter& reporter);

} // namespace flow

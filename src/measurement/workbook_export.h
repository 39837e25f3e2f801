#pragma once

#include "core/reporter.h"
#include "core/texts.h"
#include "measurement/imported_table.h"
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

// Splits TAB-separated, CR LF-ended text into table rows from `firstRow` on, as far as the store's
// table reaches; returns the number of rows it filled.
int AssignCommaStringToStringGrid(std::string_view text, std::vector<TableRow>& rows, int firstRow);

// The table rows of a sheet from row 11 on (the titles of an exported workbook), in blocks of
// 1000 rows and 26 columns until the table is full, and how many rows the sheet holds below the
// titles.
ImportedTable ImportExcelData(const Sheet& sheet);

// Reads a workbook (.xlsx, .ods or .xls) for the import, apart from the store: only the rows the
// store takes are kept, the rest are counted. `progress` hears of the bytes read and may stop
// the read.
ImportedTable ReadWorkbookTable(const std::filesystem::path& file,
                                const ReadProgress& progress = {});
// The rest of a workbook import after "Read from file": why the workbook was not read (the store
// stays as it was), or the table put into the store and how it went. Returns true when the whole
// sheet was read without failures.
bool FinishWorkbookImport(MeasStore& store, const std::filesystem::path& file,
                          ImportedTable&& table, const Texts& texts, Reporter& reporter);

// Clears the store and loads a workbook into it, as the two above. A workbook that cannot be
// read leaves the store as it was. Returns true when the whole sheet was read without failures.
bool ImportExcel(MeasStore& store, const std::filesystem::path& file, const Texts& texts,
                 Reporter& reporter);

} // namespace flow

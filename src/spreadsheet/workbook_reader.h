#pragma once

#include "core/reporter.h"
#include "core/texts.h"
#include "spreadsheet/sheet.h"

#include <filesystem>
#include <string>

namespace flow {

// Reads the first sheet of a workbook, telling .xlsx, .ods and .xls apart by their content, not
// by the file's extension. On an error `sheet` stays as it was. `progress` hears of the sheet's
// bytes as they are read, and may stop the read.
WorkbookError ReadWorkbook(const std::filesystem::path& file, Sheet& sheet,
                           const ReadLimits& limits = {}, const ReadProgress& progress = {});

// The same for the zip-based formats (.xlsx, .ods) held in memory.
WorkbookError ReadZipWorkbook(std::string bytes, Sheet& sheet, const ReadLimits& limits = {},
                              const ReadProgress& progress = {});

// Why a workbook was refused, as ": " and the reason in the program's language, to follow the
// file name in a status line; empty for errors that have their own status line.
std::string WorkbookErrorReason(WorkbookError error, const Texts& texts);

// The first status line of a workbook import: "Excel-Import: Read from file" and the path.
void ReportWorkbookRead(const std::filesystem::path& file, const Texts& texts, Reporter& reporter);
// The status line of a workbook that was not read: why it was not found or not opened. Returns
// whether it was read.
bool ReportWorkbookError(const std::filesystem::path& file, WorkbookError error, const Texts& texts,
                         Reporter& reporter);

// The import's reading of a workbook with its status lines: "Excel-Import: Read from file" and
// the path, then on failure why the file was not found or not opened. False on failure, when
// `sheet` stays as it was.
bool OpenWorkbook(const std::filesystem::path& file, Sheet& sheet, const Texts& texts,
                  Reporter& reporter);

// Whether workbooks can be written here: the writer needs temporary files while it packs one.
bool ProbeSpreadsheet();

} // namespace flow

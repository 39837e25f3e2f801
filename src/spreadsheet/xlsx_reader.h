#pragma once

#include "spreadsheet/sheet.h"
#include "spreadsheet/zip_archive.h"

namespace flow {

// Whether the archive holds an Office Open XML workbook (.xlsx).
bool IsXlsx(const ZipArchive& archive);

// The first sheet of an .xlsx workbook: shared strings, inline strings, numbers in the decimals
// of their number format, booleans, and the cached results of formulas.
WorkbookError ReadXlsx(const ZipArchive& archive, const ReadLimits& limits, Sheet& sheet);

} // namespace flow

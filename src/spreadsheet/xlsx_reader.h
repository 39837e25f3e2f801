#pragma once

#include "spreadsheet/sheet.h"
#include "spreadsheet/zip_archive.h"

namespace flow {

// Whether the archive holds an Office Open XML workbook (.xlsx).
bool IsXlsx(const ZipArchive& archive);

// The first sheet of an .xlsx workbook: shared strings, inline strings, numbers in full (not
// rounded to the decimals their format shows), dates and times as the table writes them,
// booleans, and the cached results of formulas. The sheet is read piece by piece.
WorkbookError ReadXlsx(const ZipArchive& archive, const ReadLimits& limits, Sheet& sheet,
                       const ReadProgress& progress = {});

} // namespace flow

#pragma once

#include "spreadsheet/sheet.h"
#include "spreadsheet/zip_archive.h"

namespace flow {

// Whether the archive holds an OpenDocument spreadsheet (.ods).
bool IsOds(const ZipArchive& archive);

// The first table of an .ods workbook, each cell as the text it shows (its paragraphs joined by
// line breaks), repeated rows and columns repeated.
WorkbookError ReadOds(const ZipArchive& archive, const ReadLimits& limits, Sheet& sheet);

} // namespace flow

#pragma once

#include "spreadsheet/sheet.h"
#include "spreadsheet/zip_archive.h"

namespace flow {

// Whether the archive holds an OpenDocument spreadsheet (.ods).
bool IsOds(const ZipArchive& archive);

// The first table of an .ods workbook, repeated rows and columns repeated: each cell by its
// stored value (numbers in full, dates and times as the table writes them), a text cell as its
// paragraphs joined by line breaks. The content is read piece by piece.
WorkbookError ReadOds(const ZipArchive& archive, const ReadLimits& limits, Sheet& sheet,
                      const ReadProgress& progress = {});

} // namespace flow

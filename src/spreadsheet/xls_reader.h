#pragma once

#include "spreadsheet/sheet.h"

#include <filesystem>

namespace flow {

// Whether `head` (the first bytes of a file) starts a compound document, the container of .xls.
bool IsXls(std::string_view head);

// The first sheet of a legacy .xls workbook (BIFF); numbers in the general format, dates and
// times as the table writes them.
WorkbookError ReadXls(const std::filesystem::path& file, const ReadLimits& limits, Sheet& sheet);

} // namespace flow

#pragma once

#include "core/reporter.h"
#include "sensor/briefing.h"
#include "spreadsheet/sheet.h"

#include <filesystem>

namespace flow {

// Briefings are numbered 1 .. 100 in a briefing workbook.
inline constexpr int kWorkbookBriefings = 100;

// Briefing `item` of a briefing workbook in `language`: its block of 20 rows from row
// 20 x item - 19, the German texts in column 3 (memo texts in 3 and 4), the English in 5 (and 6).
Briefing BriefingFromSheet(const Sheet& sheet, int item, Language language);

// Reads briefing `item` of a workbook into `briefing`. A workbook that cannot be read, or an item
// below 1, leaves `briefing` as it was. Returns success.
bool ReadBriefingWorkbook(const std::filesystem::path& file, int item, Language language,
                          Briefing& briefing, const Texts& texts, Reporter& reporter);

// Writes every briefing of a workbook, German and English, to home/IMG_SRC as text files, up to
// the first block without a text file name; `last` gets the last one written. Returns success.
bool ConvertAllBriefings(const std::filesystem::path& home, const std::filesystem::path& file,
                         Briefing& last, const Texts& texts, Reporter& reporter);

} // namespace flow

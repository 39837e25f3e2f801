/*
 * Reads briefings out of a workbook sheet, where each briefing fills a block of rows with one
 * column pair per language. BriefingFromSheet takes one block apart: four single cells, then eight
 * memo rows of label and text, each cell split into lines. ReadBriefingWorkbook loads one item.
 * ConvertAllBriefings walks the items, German before English, and exports each with
 * ExportBriefing. ReportUnwritableCells lists the characters in a block's cells that a briefing
 * file cannot store.
 */
#include "sensor/briefing_workbook.h"

#include "core/main_text_ids.h"
#include "core/text_codec.h"
#include "spreadsheet/workbook_reader.h"

namespace flow {

namespace {
constexpr int kBlockRows = 20;
constexpr int kGermanColumn = 3;
constexpr int kEnglishColumn = 5;
constexpr int kFirstMemoRow = 4;

// A cell's text as the lines of a memo.
std::vector<std::string> MemoLinesOf(const std::string& text) {
    // Splits on line feeds and drops a carriage return before each: "a\r\nb\n" gives {"a", "b"},
    // an empty cell gives no lines, and "a\n\nb" keeps the empty middle line.
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(from, end - from);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        from = end + 1;
    }
    return lines;
}

void ReportOkay(const Texts& texts, Reporter& reporter) {
    reporter.ShowStatus(Reporter::kResultPanel,
                        texts.LangText(MainTextId::ExcelImport) + texts.LangText(MainTextId::Okay));
}

int FirstRow(int item) {
    // Item 1 starts at row 1 and item 3 at row 41.
    return kBlockRows * item - (kBlockRows - 1);
}

int TextColumn(Language language) {
    return language == Language::English ? kEnglishColumn : kGermanColumn;
}

// A briefing file holds single bytes of Windows-1252: each cell of the block with characters it
// cannot hold says so, so that the workbook can be mended before the files go out with "?".
void ReportUnwritableCells(const Sheet& sheet, int item, Language language, const Texts& texts,
                           Reporter& reporter) {
    const int first = FirstRow(item);
    const int column = TextColumn(language);
    // Covers rows first to first + 11. The four single cells are checked in the text column only;
    // the eight memo rows are checked in it and in the column to its right. For German item 1 that
    // is rows 1 to 4 in column 3, then rows 5 to 12 in columns 3 and 4.
    for (int row = first; row < first + kFirstMemoRow + kMemoPairs; ++row) {
        for (int c = column; c <= column + (row >= first + kFirstMemoRow ? 1 : 0); ++c) {
            const std::string characters = UnwritableCharacters(sheet.CellText(row, c));
            if (!characters.empty()) {
                reporter.ShowStatus(Reporter::kResultPanel,
                                    texts.LangText(MainTextId::ExcelImport) +
                                        texts.LangText(MainTextId::UnwritableCharacters) +
                                        CellName(row, c) + ": " + characters);
            }
        }
    }
}

} // namespace

Briefing BriefingFromSheet(const Sheet& sheet, int item, Language language) {
    const int row = FirstRow(item);
    const int column = TextColumn(language);
    Briefing briefing;
    briefing.title = sheet.CellText(row, column);
    briefing.textFile = sheet.CellText(row + 1, column);
    briefing.language = sheet.CellText(row + 2, column);
    briefing.imageFile = sheet.CellText(row + 3, column);
    for (int i = 0; i < kMemoPairs; ++i) {
        const auto pair = static_cast<std::size_t>(i);
        briefing.left[pair] = MemoLinesOf(sheet.CellText(row + kFirstMemoRow + i, column));
        briefing.right[pair] = MemoLinesOf(sheet.CellText(row + kFirstMemoRow + i, column + 1));
    }
    return briefing;
}

bool ReadBriefingWorkbook(const std::filesystem::path& file, int item, Language language,
                          Briefing& briefing, const Texts& texts, Reporter& reporter) {
    Sheet sheet;
    if (!OpenWorkbook(file, sheet, texts, reporter)) {
        return false;
    }
    // The item is checked after the workbook opens, so a bad item returns false with no message of
    // its own.
    if (item < 1) {
        return false;
    }
    briefing = BriefingFromSheet(sheet, item, language);
    ReportUnwritableCells(sheet, item, language, texts, reporter);
    ReportOkay(texts, reporter);
    return true;
}

bool ConvertAllBriefings(const std::filesystem::path& home, const std::filesystem::path& file,
                         Briefing& last, const Texts& texts, Reporter& reporter) {
    Sheet sheet;
    if (!OpenWorkbook(file, sheet, texts, reporter)) {
        return false;
    }
    bool ok = true;
    for (int item = 1; item <= kWorkbookBriefings; ++item) {
        bool ended = false;
        for (Language language : {Language::German, Language::English}) {
            Briefing briefing = BriefingFromSheet(sheet, item, language);
            // A block without a text file name ends the whole walk. If the German block is empty
            // the English one is not tried; if only the English block is empty, the German one has
            // already been exported.
            if (briefing.textFile.empty()) {
                ended = true;
                break;
            }
            ReportUnwritableCells(sheet, item, language, texts, reporter);
            // ExportBriefing comes first in the expression, so every briefing is still written
            // after an earlier failure.
            ok = ExportBriefing(home, briefing, texts, reporter) && ok;
            // last takes each briefing handed to the export, whether or not its write succeeded.
            last = std::move(briefing);
        }
        if (ended) {
            break;
        }
    }
    // A file that could not be written has said so; that line stays.
    if (ok) {
        ReportOkay(texts, reporter);
    }
    return ok;
}

} // namespace flow

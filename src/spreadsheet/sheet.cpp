/*
 * Keeps a sheet's cell texts as a map from row number to that row's cells, starting at column 1.
 * The file reads those cells back one at a time or as clipboard-style blocks, and turns such
 * blocks back into rows. SheetBuilder::Put is the only place shown that fills the rows. It checks
 * the position against the sheet limits, counts new cell slots and text bytes through Charge, and
 * stores only the rows within keptRows.
 */
#include "spreadsheet/sheet.h"

#include <algorithm>

namespace flow {

std::string Sheet::CellText(int row, int column) const {
    const auto found = rows_.find(row);
    if (found == rows_.end() || column < 1 ||
        static_cast<std::size_t>(column) > found->second.size()) {
        return {};
    }
    return found->second[static_cast<std::size_t>(column - 1)];
}

std::string Sheet::BlockText(int row, int column, int rows, int columns) const {
    std::string text;
    // Cells that are missing or lie outside the sheet come out empty. For example, with A1="a" and
    // B2="b", the block (1,1,2,2) is "a\t\r\n\tb\r\n".
    for (int r = row; r < row + rows; ++r) {
        const auto found = rows_.find(r);
        for (int c = column; c < column + columns; ++c) {
            if (c > column) {
                text += '\t';
            }
            if (found != rows_.end() && c >= 1 &&
                static_cast<std::size_t>(c) <= found->second.size()) {
                text += found->second[static_cast<std::size_t>(c - 1)];
            }
        }
        text += "\r\n";
    }
    return text;
}

WorkbookError SheetBuilder::Charge(std::int64_t cells, std::int64_t textBytes) {
    cells_ += cells;
    textBytes_ += textBytes;
    // The totals keep growing even after a refusal, so one failure means every later charge fails
    // too.
    return cells_ > limits_.cells || textBytes_ > limits_.textBytes ? WorkbookError::TooManyCells
                                                                    : WorkbookError::None;
}

WorkbookError SheetBuilder::Put(std::int64_t row, std::int64_t column, std::string_view text,
                                std::int64_t rows, std::int64_t columns) {
    // The range is checked before the empty-text return, so Put with empty text serves as a plain
    // limit check.
    if (row < 1 || column < 1 || rows < 1 || columns < 1 || row + rows - 1 > kMaxSheetRows ||
        column + columns - 1 > kMaxSheetColumns) {
        return WorkbookError::BeyondLimits;
    }
    if (text.empty()) {
        return WorkbookError::None;
    }
    // This is set before the rows are cut to keptRows, so rows that are dropped still count toward
    // LastSheetRow.
    sheet_.lastSheetRow_ = std::max(sheet_.lastSheetRow_, static_cast<int>(row + rows - 1));
    // If keptRows is 100, a put of 5 rows from row 99 keeps rows 99 and 100. A put starting past
    // keptRows leaves `rows` at 0 or below, so nothing is stored.
    rows = std::min(rows, limits_.keptRows - row + 1);
    const std::int64_t lastColumn = column + columns - 1;
    for (std::int64_t r = row; r < row + rows; ++r) {
        const auto found = sheet_.rows_.find(static_cast<int>(r));
        const std::int64_t size =
            found == sheet_.rows_.end() ? 0 : static_cast<std::int64_t>(found->second.size());
        // Only the slots the row grows by are charged. Putting into column 5 of a row with 3 slots
        // charges 2, the empty gap slot included. Text is charged for every cell, even when it
        // overwrites earlier text.
        if (Charge(std::max<std::int64_t>(0, lastColumn - size),
                   columns * static_cast<std::int64_t>(text.size())) != WorkbookError::None) {
            return WorkbookError::TooManyCells;
        }
        std::vector<std::string>& cells = sheet_.rows_[static_cast<int>(r)];
        cells.resize(std::max(cells.size(), static_cast<std::size_t>(lastColumn)));
        for (std::int64_t c = column; c <= lastColumn; ++c) {
            cells[static_cast<std::size_t>(c - 1)] = text;
        }
    }
    return WorkbookError::None;
}

std::string CellName(int row, int column) {
    std::string letters;
    // Columns are numbered in base 26 with no zero digit, so 26 gives "Z" and 28 gives "AB". A
    // column below 1 gives only the row number.
    for (int c = column; c > 0; c = (c - 1) / 26) {
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    }
    return letters + std::to_string(row);
}

std::vector<std::vector<std::string>> SplitBlockText(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    const auto endRow = [&] {
        row.push_back(std::move(cell));
        cell.clear();
        // Empty trailing cells are dropped, so "a\t\t\r" gives ["a"].
        while (!row.empty() && row.back().empty()) {
            row.pop_back();
        }
        rows.push_back(std::move(row));
        row.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t') {
            row.push_back(std::move(cell));
            cell.clear();
        } else if (c == '\r') {
            endRow();
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            // A lone LF that does not follow a CR stays inside the cell text.
            cell += c;
        }
    }
    // Text that ends with CR LF adds no extra empty row, while a last row without CR is still
    // kept.
    if (!cell.empty() || !row.empty()) {
        endRow();
    }
    return rows;
}

} // namespace flow

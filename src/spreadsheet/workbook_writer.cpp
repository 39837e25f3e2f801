/*
 * Collects cells, column settings and styles in memory and turns them into an .xlsx file through
 * libxlsxwriter only when SaveAs runs. Each cell keeps an index into a list of distinct styles, so
 * cells that look alike share one libxlsxwriter format; the list starts with the default style at
 * index 0. PasteText splits a block of text and sends each cell to WriteNumber or WriteText
 * according to its column's number format. SaveAs writes to a temporary path and commits it only
 * after every write and the close have succeeded.
 */
#include "spreadsheet/workbook_writer.h"

#include "core/c_locale.h"
#include "core/whole_file.h"
#include "spreadsheet/cell_number.h"

#include <xlsxwriter.h>

#include <algorithm>

namespace flow {

// A later call for the same column replaces both its width and its format.
void Workbook::SetColumn(int column, double width, std::string numberFormat) {
    columns_[column] = Column{width, std::move(numberFormat)};
}

// A linear search with the defaulted ==, so two styles share an index only when font size,
// boldness, colour and format all match; a default CellStyle{} always gives 0, because styles_
// starts with it.
std::size_t Workbook::StyleIndex(const CellStyle& style) {
    const auto found = std::find(styles_.begin(), styles_.end(), style);
    if (found != styles_.end()) {
        return static_cast<std::size_t>(found - styles_.begin());
    }
    styles_.push_back(style);
    return styles_.size() - 1;
}

// Columns never set get a reference to a function-local static empty string, which stays valid
// after the call and stands for the general format.
const std::string& Workbook::ColumnFormat(int column) const {
    static const std::string general;
    const auto found = columns_.find(column);
    return found == columns_.end() ? general : found->second.numberFormat;
}

// Writing to a position that is already filled replaces the earlier cell, whether it held text or
// a number.
void Workbook::WriteText(int row, int column, std::string text, const CellStyle& style) {
    cells_[{row, column}] = Cell{std::move(text), StyleIndex(style)};
}

void Workbook::WriteNumber(int row, int column, double value, const CellStyle& style) {
    cells_[{row, column}] = Cell{value, StyleIndex(style)};
}

void Workbook::PasteText(int row, int column, std::string_view text) {
    const std::vector<std::vector<std::string>> rows = SplitBlockText(text);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const std::string& cell = rows[r][c];
            // An empty pasted cell is skipped, so a cell already written at that position keeps
            // its contents.
            if (cell.empty()) {
                continue;
            }
            const int at = column + static_cast<int>(c);
            CellStyle style;
            style.numberFormat = ColumnFormat(at);
            // Under a column formatted as text ("@"), even "12" stays text; under any other
            // column, text that CellNumber accepts is stored as a number.
            const std::optional<double> number =
                style.numberFormat == kTextFormat ? std::nullopt : CellNumber(cell);
            if (number) {
                WriteNumber(row + static_cast<int>(r), at, *number, style);
            } else {
                WriteText(row + static_cast<int>(r), at, cell, style);
            }
        }
    }
}

WorkbookError Workbook::SaveAs(const std::filesystem::path& file) const {
    // libxlsxwriter writes its numbers (cells, widths, margins) with printf, which would follow
    // a German locale into the XML and leave a workbook no spreadsheet program opens.
    const CNumericLocale cNumbers;
    // libxlsxwriter writes to a path of its own choosing; it gets the temporary one.
    WholeFile out(file);
    if (out.error()) {
        return WorkbookError::CannotWrite;
    }
    lxw_workbook* book = workbook_new(out.tempPath().c_str());
    if (book == nullptr) {
        return WorkbookError::CannotWrite;
    }
    // A refused sheet leaves `written` false, so both loops stop before their first step, but the
    // book is still closed below.
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName_.c_str());
    std::vector<lxw_format*> formats;
    // One libxlsxwriter format is made per entry of styles_, in the same order, so Cell::style
    // indexes `formats` directly.
    for (const CellStyle& style : styles_) {
        lxw_format* format = workbook_add_format(book);
        format_set_font_size(format, style.fontSize);
        format_set_font_color(format, style.color);
        if (style.bold) {
            format_set_bold(format);
        }
        if (!style.numberFormat.empty()) {
            format_set_num_format(format, style.numberFormat.c_str());
        }
        formats.push_back(format);
    }
    bool written = sheet != nullptr;
    for (const auto& [column, spec] : columns_) {
        if (!written) {
            break;
        }
        lxw_format* format = nullptr;
        // Column formats are separate from cell styles; an empty one passes a null format, which
        // leaves the column general.
        if (!spec.numberFormat.empty()) {
            format = workbook_add_format(book);
            format_set_num_format(format, spec.numberFormat.c_str());
        }
        // Columns count from 1 here and from 0 in libxlsxwriter: column 3 becomes index 2, given
        // as both first and last column.
        const auto index = static_cast<lxw_col_t>(column - 1);
        written = worksheet_set_column(sheet, index, index, spec.width, format) == LXW_NO_ERROR;
    }
    for (const auto& [at, cell] : cells_) {
        if (!written) {
            break;
        }
        // The same shift for cells, so (1, 1) is written to libxlsxwriter's (0, 0), cell A1.
        const auto row = static_cast<lxw_row_t>(at.first - 1);
        const auto column = static_cast<lxw_col_t>(at.second - 1);
        lxw_format* format = formats[cell.style];
        const lxw_error result =
            std::holds_alternative<double>(cell.value)
                ? worksheet_write_number(sheet, row, column, std::get<double>(cell.value), format)
                : worksheet_write_string(sheet, row, column,
                                         std::get<std::string>(cell.value).c_str(), format);
        written = result == LXW_NO_ERROR;
    }
    // Closing also frees the workbook when the sheet was refused.
    const lxw_error closed = workbook_close(book);
    // Because of &&, Commit is only reached when every write and the close returned LXW_NO_ERROR;
    // any earlier failure returns CannotWrite without committing.
    return written && closed == LXW_NO_ERROR && !out.Commit() ? WorkbookError::None
                                                              : WorkbookError::CannotWrite;
}

} // namespace flow

#pragma once

#include "spreadsheet/sheet.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace flow {

// How a written cell looks.
struct CellStyle {
    double fontSize = 11;
    bool bold = false;
    std::uint32_t color = 0x000000; // font colour, RGB
    std::string numberFormat;       // empty: the general format; "@" text

    bool operator==(const CellStyle&) const = default;
};

inline constexpr std::string_view kTextFormat = "@";

// A workbook being written: one named sheet of formatted cells and columns, saved as .xlsx.
// Rows and columns count from 1.
class Workbook {
public:
    explicit Workbook(std::string sheetName) : sheetName_(std::move(sheetName)) {}

    // Width in characters and number format of a column; pasted cells follow the format.
    void SetColumn(int column, double width, std::string numberFormat);
    void WriteText(int row, int column, std::string text, const CellStyle& style = {});
    void WriteNumber(int row, int column, double value, const CellStyle& style = {});
    // Pastes TAB-separated, CR LF-ended text from (row, column) on: a cell under a text column
    // stays text, any other cell that holds a number becomes that number; empty cells stay empty.
    void PasteText(int row, int column, std::string_view text);

    // Writes the workbook to `file`, replacing it.
    WorkbookError SaveAs(const std::filesystem::path& file) const;

private:
    struct Column {
        double width = 0;
        std::string numberFormat;
    };
    struct Cell {
        std::variant<std::string, double> value;
        std::size_t style = 0;
    };

    std::size_t StyleIndex(const CellStyle& style);
    const std::string& ColumnFormat(int column) const;

    std::string sheetName_;
    std::map<int, Column> columns_;
    std::map<std::pair<int, int>, Cell> cells_;
    std::vector<CellStyle> styles_{CellStyle{}};
};

} // namespace flow

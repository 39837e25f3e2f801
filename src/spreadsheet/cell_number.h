#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace flow {

// How many decimals a number format shows: "0" none, "0.00" two, "#,##0.0" one; nothing for
// the general format and for formats that are more than digits (dates, percentages, text).
std::optional<int> FormatCodeDecimals(std::string_view code);
// The same for the number formats a workbook refers to by number only.
std::optional<int> BuiltInFormatDecimals(int id);

// A number as a spreadsheet shows it: with `decimals` fixed places, or in the general format
// with up to 15 significant digits. Text that is no number stays as it is.
std::string NumberText(std::string_view value, std::optional<int> decimals);
std::string NumberText(double value, std::optional<int> decimals);

// The number a cell text holds (blanks around it allowed); nothing when it holds more than that.
std::optional<double> CellNumber(std::string_view text);

} // namespace flow

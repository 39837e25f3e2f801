#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace flow {

// What a number format makes of the number in a cell: a number, or a day count since
// 30 December 1899 shown as a date, a time of day or both.
enum class NumberKind { Number, Date, Time, DateTime };

// How many decimals a number format shows: "0" none, "0.00" two, "#,##0.0" one; nothing for
// the general format and for formats that are more than digits (dates, percentages, text).
std::optional<int> FormatCodeDecimals(std::string_view code);
// The same for the number formats a workbook refers to by number only.
std::optional<int> BuiltInFormatDecimals(int id);

// The kind of a number format code ("0.00", "dd.mm.yyyy", "hh:mm:ss", "m/d/yy h:mm").
NumberKind FormatCodeKind(std::string_view code);
// The same for the number formats a workbook refers to by number only.
NumberKind BuiltInFormatKind(int id);

// A number in full, as the general format shows it with up to 15 significant digits; with
// `decimals`, with at least that many places, as its number format shows it, and more where the
// number has them (a format's places round what is shown, never the value). Text that is no
// number stays as it is.
std::string NumberText(std::string_view value, std::optional<int> decimals);
std::string NumberText(double value, std::optional<int> decimals);

// A cell's number in full, or its day count as the table writes dates and times:
// "dd.mm.yyyy", "hh:nn:ss" or both separated by a blank.
std::string SerialText(double value, NumberKind kind);
// A date, time or date and time as ISO 8601 writes them ("2026-12-13", "2026-12-13T10:00:00",
// "10:00:00", or a duration "PT10H00M00S") in the table's form; nothing for other text.
std::optional<std::string> IsoDateTimeText(std::string_view iso);

// The number a cell text holds (blanks around it allowed); nothing when it holds more than that.
std::optional<double> CellNumber(std::string_view text);

} // namespace flow

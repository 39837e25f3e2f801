/*
 * Turns spreadsheet cell contents into display text. A number format, given as a code or as a
 * built-in id, yields its decimal places and whether values are dates, times or plain numbers.
 * NumberText and SerialText render a value with that information, with SerialText handing date and
 * time serials to DateText and TimeText. IsoDateTimeText first parses ISO dates, clock times and
 * durations into the same serial day count, so they go through the same rendering. Each parser
 * returns nothing on malformed input rather than a partial result.
 */
#include "spreadsheet/cell_number.h"

#include "core/date_time.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>

namespace flow {

namespace {

// With 15 significant digits, 0.1 + 0.2 shows as "0.3" instead of its 17-digit form.
constexpr int kGeneralDigits = 15;
constexpr double kSecondsPerDay = 86400;
// Day counts start on 30 December 1899, 25569 days before the Unix epoch.
constexpr int kUnixEpochDay = 25569;
// 1 January 10000: no spreadsheet shows a date from there on.
constexpr double kEndOfDates = 2958466;

// Strips spaces only, not tabs; empty or all-space text gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The length of an "AM/PM" or "A/P" marker at the start of `code`; 0 when there is none.
std::size_t AtAmPm(std::string_view code) {
    // The code's characters are upper-cased before the compare, so "am/pm" also matches and has
    // length 5.
    for (const std::string_view marker : {"AM/PM", "A/P"}) {
        if (code.size() >= marker.size() &&
            std::equal(marker.begin(), marker.end(), code.begin(), [](char a, char b) {
                return a == std::toupper(static_cast<unsigned char>(b));
            })) {
            return marker.size();
        }
    }
    return 0;
}

// Fixed-width decimal digits at the front of `text`, taken off it.
std::optional<int> TakeDigits(std::string_view& text, std::size_t width) {
    // Only a full run of `width` parsed characters is taken off; on failure the text is left as it
    // was.
    int value = 0;
    if (text.size() < width) {
        return std::nullopt;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + width, value);
    if (error != std::errc{} || end != text.data() + width) {
        return std::nullopt;
    }
    text.remove_prefix(width);
    return value;
}

bool TakeChar(std::string_view& text, char c) {
    if (!text.starts_with(c)) {
        return false;
    }
    text.remove_prefix(1);
    return true;
}

// Seconds with an optional fraction ("05", "05.25"), the rest of `text`.
std::optional<double> TakeSeconds(std::string_view text) {
    // The whole rest must be the number, in the range 0 up to below 61, so "05Z" fails.
    double seconds = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || seconds < 0 ||
        seconds >= 61) {
        return std::nullopt;
    }
    return seconds;
}

// "hh:mm:ss[.fff]" as a fraction of a day.
std::optional<double> ClockDays(std::string_view text) {
    // Every step runs even after an earlier one failed, and the check below rejects the result as
    // a whole. Example: "12:30:15" gives 45015 / 86400 ≈ 0.52101 days, and "12:30" with no seconds
    // is accepted.
    const auto hours = TakeDigits(text, 2);
    const bool colon = TakeChar(text, ':');
    const auto minutes = TakeDigits(text, 2);
    if (!hours || !colon || !minutes || *hours > 23 || *minutes > 59) {
        return std::nullopt;
    }
    std::optional<double> seconds = 0.0;
    if (TakeChar(text, ':')) {
        seconds = TakeSeconds(text);
    } else if (!text.empty()) {
        return std::nullopt;
    }
    if (!seconds) {
        return std::nullopt;
    }
    return (*hours * 3600.0 + *minutes * 60.0 + *seconds) / kSecondsPerDay;
}

// "yyyy-mm-dd" as a day count.
std::optional<double> CalendarDays(std::string_view text) {
    const auto year = TakeDigits(text, 4);
    const bool dash1 = TakeChar(text, '-');
    const auto month = TakeDigits(text, 2);
    const bool dash2 = TakeChar(text, '-');
    const auto day = TakeDigits(text, 2);
    if (!year || !dash1 || !month || !dash2 || !day || !text.empty()) {
        return std::nullopt;
    }
    // ok() rejects dates like 2023-02-30. The count is then days since 1970 plus kUnixEpochDay,
    // e.g. 2000-01-01 gives 10957 + 25569 = 36526.
    const std::chrono::year_month_day ymd{std::chrono::year{*year},
                                          std::chrono::month{static_cast<unsigned>(*month)},
                                          std::chrono::day{static_cast<unsigned>(*day)}};
    if (!ymd.ok()) {
        return std::nullopt;
    }
    return static_cast<double>(std::chrono::sys_days{ymd}.time_since_epoch().count() +
                               kUnixEpochDay);
}

// A duration "PnDTnHnMnS" (every part optional, seconds with a fraction) as days.
std::optional<double> DurationDays(std::string_view text) {
    if (!TakeChar(text, 'P')) {
        return std::nullopt;
    }
    double seconds = 0;
    bool inTime = false;
    bool any = false;
    // Each part is a number followed directly by its unit letter; D is valid only before T, and H,
    // M and S only after it. Examples: "P1DT12H" gives 129600 s = 1.5 days, and "PT1H30M" gives
    // 0.0625.
    while (!text.empty()) {
        if (TakeChar(text, 'T')) {
            inTime = true;
            continue;
        }
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value,
                                                  std::chars_format::fixed);
        // A number that runs to the end has no unit and fails, as does one that is negative or
        // above 1e9.
        if (error != std::errc{} || end == text.data() + text.size() || value < 0 || value > 1e9) {
            return std::nullopt;
        }
        const char unit = *end;
        text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
        if (!inTime && unit == 'D') {
            seconds += value * kSecondsPerDay;
        } else if (inTime && unit == 'H') {
            seconds += value * 3600;
        } else if (inTime && unit == 'M') {
            seconds += value * 60;
        } else if (inTime && unit == 'S') {
            seconds += value;
        } else {
            return std::nullopt;
        }
        any = true;
    }
    // "P" or "PT" alone names no part and fails.
    if (!any) {
        return std::nullopt;
    }
    return seconds / kSecondsPerDay;
}

} // namespace

// The integer part may hold only 0, # and comma, and needs at least one 0; the fraction may hold
// only 1 to 30 zeros. Examples: "#,##0.00" gives 2 and "0" gives 0, while "0.0#", "##" and
// "General" give nothing.
std::optional<int> FormatCodeDecimals(std::string_view code) {
    const std::size_t point = code.find('.');
    const std::string_view whole = code.substr(0, point);
    if (whole.empty() || whole.find_first_not_of("0#,") != std::string_view::npos ||
        whole.find('0') == std::string_view::npos) {
        return std::nullopt;
    }
    if (point == std::string_view::npos) {
        return 0;
    }
    const std::string_view places = code.substr(point + 1);
    if (places.empty() || places.size() > 30 ||
        places.find_first_not_of('0') != std::string_view::npos) {
        return std::nullopt;
    }
    return static_cast<int>(places.size());
}

// Ids 1 and 3 have no places and ids 2 and 4 have two; any other id gives nothing.
std::optional<int> BuiltInFormatDecimals(int id) {
    switch (id) {
    case 1:
    case 3:
        return 0;
    case 2:
    case 4:
        return 2;
    default:
        return std::nullopt;
    }
}

// Scans the positive section, skipping quoted text, escaped characters and AM/PM markers, so their
// letters never count. An m counts as a date only when no h or s appears anywhere in the section.
// Examples: "yyyy-mm-dd" is Date, "mm:ss" and "[h]:mm" are Time, "dd.mm.yyyy hh:mm" is DateTime,
// and "[Red]0.00" is Number.
NumberKind FormatCodeKind(std::string_view code) {
    bool date = false;
    bool time = false;
    bool month = false; // "m" is the month unless hours or seconds make it the minutes
    // Only the first section counts: the one for positive numbers.
    for (std::size_t i = 0; i < code.size() && code[i] != ';'; ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
        if (c == '"') {
            // An unclosed quote runs to the end of the code and ends the scan.
            i = std::min(code.find('"', i + 1), code.size());
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i; // the next character is shown as it is
        } else if (c == '[') {
            // Colours and conditions say nothing of the kind; elapsed [h], [m], [s] are times.
            const std::size_t close = std::min(code.find(']', i), code.size());
            const std::string_view inside = code.substr(i + 1, close - i - 1);
            time = time || (!inside.empty() &&
                            inside.find_first_not_of("hHmMsS") == std::string_view::npos);
            i = close;
        } else if (AtAmPm(code.substr(i))) {
            i += AtAmPm(code.substr(i)) - 1;
        } else if (c == 'y' || c == 'd') {
            date = true;
        } else if (c == 'h' || c == 's') {
            time = true;
        } else if (c == 'm') {
            month = true;
        }
    }
    date = date || (month && !time);
    if (date && time) {
        return NumberKind::DateTime;
    }
    return date ? NumberKind::Date : time ? NumberKind::Time : NumberKind::Number;
}

NumberKind BuiltInFormatKind(int id) {
    // 22 is the only built-in date-and-time id; ids outside the listed ranges are plain numbers.
    if (id == 22) {
        return NumberKind::DateTime;
    }
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47)) {
        return NumberKind::Time;
    }
    // 27 to 36 and 50 to 58 are the dates of East Asian locales.
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58)) {
        return NumberKind::Date;
    }
    return NumberKind::Number;
}

std::string NumberText(double value, std::optional<int> decimals) {
    std::array<char, 400> buffer{};
    std::to_chars_result result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                                std::chars_format::general, kGeneralDigits);
    if (result.ec != std::errc{}) {
        return std::to_string(value);
    }
    std::string text(buffer.data(), result.ptr);
    // The format's places are shown, but never at the cost of the number's own digits.
    if (decimals && text.find_first_of("eE") == std::string::npos) {
        const std::size_t point = text.find('.');
        // Examples: 1.5 with 2 places gives "1.50"; 1.2345 with 2 places keeps its own 4 and gives
        // "1.2345"; 1e+20 has an exponent and stays as written.
        const int own = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
        result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                               std::chars_format::fixed, std::max(*decimals, own));
        if (result.ec == std::errc{}) {
            text.assign(buffer.data(), result.ptr);
        }
    }
    // The general form writes negative zero as "-0", which is shown as "0".
    if (text == "-0") {
        text = "0";
    }
    return text;
}

std::string NumberText(std::string_view value, std::optional<int> decimals) {
    const std::optional<double> number = CellNumber(value);
    // Text that does not parse as a number is returned unchanged.
    return number ? NumberText(*number, decimals) : std::string(value);
}

std::string SerialText(double value, NumberKind kind) {
    // Plain numbers, values that are not finite, negative values and values from kEndOfDates on
    // render as numbers. Otherwise a DateTime serial shows the date, a space, then the time.
    if (kind == NumberKind::Number || !std::isfinite(value) || value < 0 || value >= kEndOfDates) {
        return NumberText(value, std::nullopt);
    }
    switch (kind) {
    case NumberKind::Date:
        return DateText(value);
    case NumberKind::Time:
        return TimeText(value);
    default:
        return DateText(value) + ' ' + TimeText(value);
    }
}

std::optional<std::string> IsoDateTimeText(std::string_view iso) {
    iso = TrimBlanks(iso);
    // A leading P is a duration and a colon at index 2 is a clock time; both render as times.
    // Anything else must be a date in the first ten characters, optionally followed by 'T' or a
    // space and a clock. "2000-01-01T12:00:00Z" fails because the clock must end with its seconds.
    if (iso.starts_with('P')) {
        const std::optional<double> days = DurationDays(iso);
        return days ? std::optional(SerialText(*days, NumberKind::Time)) : std::nullopt;
    }
    if (iso.size() > 2 && iso[2] == ':') {
        const std::optional<double> days = ClockDays(iso);
        return days ? std::optional(SerialText(*days, NumberKind::Time)) : std::nullopt;
    }
    // Text shorter than ten characters fails here, so index 10 below is read only on longer text.
    const std::optional<double> day = CalendarDays(iso.substr(0, 10));
    if (!day) {
        return std::nullopt;
    }
    if (iso.size() == 10) {
        return SerialText(*day, NumberKind::Date);
    }
    const std::optional<double> clock =
        iso[10] == 'T' || iso[10] == ' ' ? ClockDays(iso.substr(11)) : std::nullopt;
    return clock ? std::optional(SerialText(*day + *clock, NumberKind::DateTime)) : std::nullopt;
}

std::optional<double> CellNumber(std::string_view text) {
    text = TrimBlanks(text);
    // One leading '+' is dropped before parsing. The rest must parse completely and be finite, so
    // " +3.5e2 " gives 350, while "1,5", "inf" and "nan" give nothing.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace flow

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace flow {

// Time stamps are day counts since 30 December 1899 with the time of day as the fraction.
double LocalNowDays();

// "dd.mm.yyyy" and "hh:nn:ss" of a time stamp.
std::string DateText(double days);
std::string TimeText(double days);
// "yyyy-mm-ddThh:nn:ss.zzz" (ISO 8601, local time to the millisecond) of a time stamp.
std::string IsoDateTimeText(double days);

// The day count of "dd.mm.yyyy" and the day fraction of "hh:nn:ss" (seconds optional); nothing
// when the text is not such a date or time.
std::optional<double> ParseDateText(std::string_view text);
std::optional<double> ParseTimeText(std::string_view text);

} // namespace flow

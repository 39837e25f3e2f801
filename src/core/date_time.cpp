/*
 * Converts between day-count time stamps and calendar text. Every conversion first rounds the
 * stamp to whole milliseconds with MillisOf. CivilOf turns the day part into a civil date through
 * std::chrono, and the time of day is the remainder modulo one day. The parsers split the text
 * with Fields and rebuild either a day count or a day fraction, so a parsed date and a parsed time
 * add up to one stamp.
 */
#include "core/date_time.h"

#include "core/format.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

namespace flow {

namespace {

// Day 0 of the time stamps is 25569 days before the Unix epoch.
constexpr int kUnixEpochDay = 25569;
constexpr std::int64_t kMsPerDay = 86'400'000;

// Non-finite stamps and those beyond ten million days in either direction become 0, which is
// 30.12.1899 00:00:00; the limit keeps the product within range for llround.
std::int64_t MillisOf(double days) {
    if (!std::isfinite(days) || std::fabs(days) > 1e7) {
        return 0;
    }
    return static_cast<std::int64_t>(std::llround(days * static_cast<double>(kMsPerDay)));
}

std::chrono::year_month_day CivilOf(std::int64_t ms) {
    // This is floor division, so a negative stamp falls on the day before: ms = -1 gives day -1.
    // Subtracting 25569 makes day 25569 the chrono epoch, 1970-01-01.
    const std::int64_t day = ms >= 0 ? ms / kMsPerDay : -((-ms + kMsPerDay - 1) / kMsPerDay);
    return std::chrono::year_month_day{
        std::chrono::sys_days{std::chrono::days{day - kUnixEpochDay}}};
}

// Numbers separated by `separator`, each of 1 to 4 digits.
std::optional<std::vector<int>> Fields(std::string_view text, char separator) {
    std::vector<int> fields;
    while (true) {
        const std::size_t end = std::min(text.find(separator), text.size());
        const std::string_view part = text.substr(0, end);
        int value = 0;
        const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || part.size() > 4 || ec != std::errc{} ||
            ptr != part.data() + part.size()) {
            return std::nullopt;
        }
        fields.push_back(value);
        if (end == text.size()) {
            return fields;
        }
        text.remove_prefix(end + 1);
    }
}

} // namespace

double LocalNowDays() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
    // Adding tm_gmtoff shifts UTC to local wall time, so the stamp reads as local time: at UTC+2,
    // 10:00 UTC becomes the fraction for 12:00.
    const double unixDays =
        static_cast<double>(ms.count() + local.tm_gmtoff * 1000) / static_cast<double>(kMsPerDay);
    return unixDays + kUnixEpochDay;
}

std::string DateText(double days) {
    const std::chrono::year_month_day ymd = CivilOf(MillisOf(days));
    return Format("%2.2u.%2.2u.%4.4d", static_cast<unsigned>(ymd.day()),
                  static_cast<unsigned>(ymd.month()), static_cast<int>(ymd.year()));
}

std::string TimeText(double days) {
    // Negative remainders wrap into the day: a stamp of -0.25 gives -21600000 ms, and adding one
    // day gives 64800000, printed as 18:00:00.
    std::int64_t ms = MillisOf(days) % kMsPerDay;
    if (ms < 0) {
        ms += kMsPerDay;
    }
    const std::int64_t s = ms / 1000;
    return Format("%2.2d:%2.2d:%2.2d", static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60),
                  static_cast<int>(s % 60));
}

std::string IsoDateTimeText(double days) {
    const std::int64_t all = MillisOf(days);
    const std::chrono::year_month_day ymd = CivilOf(all);
    std::int64_t ms = all % kMsPerDay;
    if (ms < 0) {
        ms += kMsPerDay;
    }
    const std::int64_t s = ms / 1000;
    return Format("%4.4d-%2.2u-%2.2uT%2.2d:%2.2d:%2.2d.%3.3d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60),
                  static_cast<int>(s % 60), static_cast<int>(ms % 1000));
}

std::optional<double> ParseDateText(std::string_view text) {
    const auto f = Fields(text, '.');
    if (!f || f->size() != 3) {
        return std::nullopt;
    }
    const std::chrono::year_month_day ymd{std::chrono::year{(*f)[2]},
                                          std::chrono::month{static_cast<unsigned>((*f)[1])},
                                          std::chrono::day{static_cast<unsigned>((*f)[0])}};
    // ok() turns away impossible dates such as 31.02.2024 before they reach sys_days.
    if (!ymd.ok()) {
        return std::nullopt;
    }
    // For example, 01.01.1970 is sys_days 0, which gives 25569.
    return static_cast<double>(std::chrono::sys_days{ymd}.time_since_epoch().count() +
                               kUnixEpochDay);
}

std::optional<double> ParseTimeText(std::string_view text) {
    const auto f = Fields(text, ':');
    if (!f || f->size() < 2 || f->size() > 3) {
        return std::nullopt;
    }
    const int h = (*f)[0];
    const int m = (*f)[1];
    const int s = f->size() == 3 ? (*f)[2] : 0;
    if (h > 23 || m > 59 || s > 59) {
        return std::nullopt;
    }
    // For example, "7:05" gives (25200 + 300) / 86400 = 0.2951 days.
    return (h * 3600.0 + m * 60.0 + s) / 86400.0;
}

} // namespace flow

/*
 * Reads numbers from text in several forms: single hex digits, lenient hex words, strict 32-bit
 * decimals, reals with a point or comma, and integer settings after a key. ParseDecimal and
 * ParseReal both end in std::from_chars and refuse any character it leaves unread. ReadKeyValue
 * goes through ParseDecimal, and HexStrToInt through HexDigit.
 */
#include "core/numbers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace flow {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

std::uint32_t HexStrToInt(std::string_view text) {
    std::uint32_t result = 0;
    for (char c : text) {
        // A non-digit adds 0 but still shifts: "1G" gives 16, and a ninth digit pushes the first
        // one out of the 32 bits.
        result = result * 16u + static_cast<std::uint32_t>(std::max(HexDigit(c), 0));
    }
    return result;
}

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
    // from_chars takes a minus but no plus, so a plus is stripped here; a sign after it, as in
    // "+-5", would otherwise read as -5 and is refused.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    // Leftover characters and values beyond int32 both give nothing: "12a" stops at 'a', and
    // "3000000000" is out of range.
    if (ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> ParseReal(std::string_view text, RealForm form) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (form.trailingBlanks && !text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    // from_chars reads the C locale's form whatever locale the process runs under; it takes a
    // minus but no plus, and the decimal comma is turned into its point first.
    const bool negative = !text.empty() && text.front() == '-';
    // The sign is taken off before from_chars reads, and a minus is put back on the result at the
    // end.
    if (!text.empty() && (negative || text.front() == '+')) {
        text.remove_prefix(1);
    }
    std::string digits(text);
    // "1,5" reads as 1.5, but "1,000.5" becomes "1.000.5", stops at the second point and fails.
    std::replace(digits.begin(), digits.end(), ',', '.');
    // A second sign, as in "--1" or "+-1", is refused.
    if (digits.empty() || digits.front() == '-' || digits.front() == '+') {
        return std::nullopt;
    }
    double value = 0;
    const char* end = digits.data() + digits.size();
    auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    // With clampBeyondRange, "1e400" is read again as a long double and, where that type can hold
    // it, limited to the largest double; otherwise ec stays set and nothing is returned.
    if (ec == std::errc::result_out_of_range && form.clampBeyondRange) {
        // Read wide: what is too large becomes the largest double, what is too small its
        // nearest double.
        long double wide = 0;
        const auto read = std::from_chars(digits.data(), end, wide);
        ptr = read.ptr;
        ec = read.ec;
        constexpr long double kMax = std::numeric_limits<double>::max();
        value = static_cast<double>(std::clamp(wide, -kMax, kMax));
    }
    // from_chars accepts "inf" and "nan"; the finiteness check refuses them.
    if (ec != std::errc{} || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

bool ReadKeyValue(std::string_view key, std::string_view line, std::int32_t& value) {
    if (!line.starts_with(key)) {
        return false;
    }
    std::string rest(line.substr(key.size()));
    // Only the first ']' goes, wherever it stands: after key "A=[" both "A=[5]" and "A=[]5" give
    // 5.
    if (auto bracket = rest.find(']'); bracket != std::string::npos) {
        rest.erase(bracket, 1);
    }
    auto number = ParseDecimal(rest);
    value = number.value_or(-1);
    return number.has_value();
}

} // namespace flow

/*
 * Turns typed entry text into parameter values: integers in decimal or $-hex, checked for the
 * 32-bit range, and reals through ParseReal. Each is then clamped to its limits, and text that
 * does not parse keeps the old value.
 */
#include "parameters/input_checks.h"

#include "core/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace flow {

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

std::optional<std::int64_t> ParseEntryInteger(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    // The sign comes before the '$', so "-$10" gives -16, while "$-10" fails in from_chars.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t magnitude = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, magnitude, base);
    if (ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    // Hexadecimal entries are 32-bit patterns, as in "$FFFFFFFF" for -1.
    if (base == 16 && magnitude <= 0xFFFFFFFFull) {
        // Read as int32: "$FFFFFFFF" is -1, "$80000000" is -2147483648; longer hex fails the range
        // check below.
        const auto pattern = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
        return negative ? -std::int64_t{pattern} : std::int64_t{pattern};
    }
    const std::int64_t value =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    // 0x80000000 passes only with a minus: "-2147483648" is kept, "2147483648" fails.
    if (magnitude > 0x80000000ull || value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return value;
}

std::int32_t TestLimitsInteger(std::string_view text, std::int32_t min, std::int32_t max,
                               std::int32_t old) {
    const auto value = ParseEntryInteger(text);
    if (!value) {
        return old;
    }
    std::int64_t v = *value;
    // max is checked before min, so with min above max the result is min; "$FFFFFFFF" with limits
    // 0 .. 100 gives 0.
    if (v > max) {
        v = max;
    }
    if (v < min) {
        v = min;
    }
    return static_cast<std::int32_t>(v);
}

double TestLimitsReal(std::string_view text, double min, double max, double offset, double scale,
                      double old) {
    const auto value = ParseReal(text, kTypedReal);
    if (!value) {
        return old;
    }
    // Offset is removed before clamping and scale applied after: "30" with offset 10, max 15,
    // scale 2 gives 20, clamped to 15, returned as 30.
    double v = *value - offset;
    if (v > max) {
        v = max;
    }
    // Written as !(v >= min) so a NaN also becomes min.
    if (!(v >= min)) {
        v = min;
    }
    return v * scale;
}

} // namespace flow

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace flow {

// An integer as the pages take it: optional sign, a leading $ for hexadecimal, blanks around
// ignored; nothing when the text is no 32-bit integer.
std::optional<std::int64_t> ParseEntryInteger(std::string_view text);

// The entered integer held to min..max; `old` when the text is no integer.
std::int32_t TestLimitsInteger(std::string_view text, std::int32_t min, std::int32_t max,
                               std::int32_t old);

// (entered value - offset) held to min..max, times scale; `old` unchanged (it is in stored units
// already) when the text is no number (ParseReal with kTypedReal). The caller rounds for integer
// fields.
double TestLimitsReal(std::string_view text, double min, double max, double offset, double scale,
                      double old);

} // namespace flow

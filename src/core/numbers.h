#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace flow {

// The value of a hexadecimal digit, -1 for any other character.
int HexDigit(char c);

// Lenient hexadecimal text to 32 bits: every character shifts one digit in, characters that
// are not hexadecimal digits count as 0, overflow wraps.
std::uint32_t HexStrToInt(std::string_view text);

// A whole decimal number in 32 bits (optional sign, digits only), or nothing.
std::optional<std::int32_t> ParseDecimal(std::string_view text);

// How ParseReal takes a number beyond the plain form a file holds.
struct RealForm {
    // Blanks after the number are ignored too.
    bool trailingBlanks = false;
    // A number beyond the range of a double becomes the largest double of its sign, so that an
    // entry is held to its limits like any other too large one.
    bool clampBeyondRange = false;
};

// A number as the user types it, in a field of the window or as an argument of flowmon.
inline constexpr RealForm kTypedReal{.trailingBlanks = true, .clampBeyondRange = true};

// A finite real number with a decimal point or comma (the whole text after leading blanks, an
// optional sign first), or nothing; read the same whatever locale the process runs under. Every
// real number a user types or a file holds is read here; what a user types with kTypedReal.
std::optional<double> ParseReal(std::string_view text, RealForm form = {});

// The integer after `key` at the very start of `line`, with the first "]" that follows removed.
// Returns false and leaves `value` alone when the line does not start with the key; returns false
// with `value` = -1 when the rest is not a number.
bool ReadKeyValue(std::string_view key, std::string_view line, std::int32_t& value);

} // namespace flow

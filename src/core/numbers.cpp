#include "core/numbers.h"

#include <charconv>
#include <string>

namespace flow {

std::uint32_t HexStrToInt(std::string_view text) {
    std::uint32_t result = 0;
    for (char c : text) {
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        }
        result = result * 16u + digit;
    }
    return result;
}

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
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
    if (ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return value;
}

bool ReadKeyValue(std::string_view key, std::string_view line, std::int32_t& value) {
    if (!line.starts_with(key)) {
        return false;
    }
    std::string rest(line.substr(key.size()));
    if (auto bracket = rest.find(']'); bracket != std::string::npos) {
        rest.erase(bracket, 1);
    }
    auto number = ParseDecimal(rest);
    value = number.value_or(-1);
    return number.has_value();
}

} // namespace flow

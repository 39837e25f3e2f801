#include "spreadsheet/cell_number.h"

#include <array>
#include <charconv>
#include <cmath>

namespace flow {

namespace {

constexpr int kGeneralDigits = 15;

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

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

std::string NumberText(double value, std::optional<int> decimals) {
    std::array<char, 400> buffer{};
    const std::to_chars_result result =
        decimals ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::fixed, *decimals)
                 : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::general, kGeneralDigits);
    if (result.ec != std::errc{}) {
        return std::to_string(value);
    }
    std::string text(buffer.data(), result.ptr);
    if (text == "-0") {
        text = "0";
    }
    return text;
}

std::string NumberText(std::string_view value, std::optional<int> decimals) {
    const std::optional<double> number = CellNumber(value);
    return number ? NumberText(*number, decimals) : std::string(value);
}

std::optional<double> CellNumber(std::string_view text) {
    text = TrimBlanks(text);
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

/*
 * Normalizes file names taken from tables and briefings before they are joined onto the program's
 * folders: upper-cased, cut to their last part, or refused.
 */
#include "sensor/file_names.h"

#include <algorithm>
#include <cctype>

namespace flow {

std::string UpperFileName(std::string_view name) {
    std::string upper(name);
    std::ranges::transform(upper, upper.begin(), [](char c) {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    });
    return upper;
}

std::string_view FileNamePart(std::string_view name) {
    const std::size_t separator = name.find_last_of("/\\:");
    return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

std::optional<std::string> PlainFileName(std::string_view name) {
    // ':' is refused along with the separators, so no drive can be named. Any "..", even inside
    // "A..B", refuses the name.
    if (name.find_first_of("/\\:") != std::string_view::npos ||
        name.find("..") != std::string_view::npos || name.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    return UpperFileName(name);
}

} // namespace flow

/*
 * Writes text as a quoted JSON string one byte at a time, so multi-byte UTF-8 passes through
 * unchanged.
 */
#include "core/json_string.h"

#include <array>
#include <cstdio>

namespace flow {

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (byte < 0x20) {
            std::array<char, 8> escape{};
            std::snprintf(escape.data(), escape.size(), "\\u%04X", byte);
            out += escape.data();
        } else {
            out += ch;
        }
    }
    out += '"';
}

} // namespace flow

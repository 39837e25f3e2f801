#include "core/format.h"

#include <cstring>

namespace flow::detail {

std::string UpperHexFormat(const char* format) {
    std::string out(format);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] != '%') {
            continue;
        }
        // Skip flags, width, precision and length up to the conversion character.
        std::size_t j = i + 1;
        while (j < out.size() && std::strchr("-+ #0123456789.*hlLjzt", out[j]) != nullptr) {
            ++j;
        }
        if (j < out.size() && out[j] == 'x') {
            out[j] = 'X';
        }
        i = j;
    }
    return out;
}

} // namespace flow::detail

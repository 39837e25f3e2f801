#pragma once

#include "core/c_locale.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace flow {

namespace detail {
// The printf format with every hexadecimal conversion turned to upper case.
std::string UpperHexFormat(const char* format);
} // namespace detail

// printf-style formatting as the program's texts use it ("%2.2x", "%7.3f"); hexadecimal digits
// always come out in upper case, and real numbers with a decimal point whatever the locale.
template <typename... Args> std::string Format(const char* format, Args... args) {
    const CNumericLocale cNumbers;
    const std::string fmt = detail::UpperHexFormat(format);
    const int size = std::snprintf(nullptr, 0, fmt.c_str(), args...);
    if (size <= 0) {
        return {};
    }
    std::string out(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), fmt.c_str(), args...);
    out.resize(static_cast<std::size_t>(size));
    return out;
}

// Round to nearest, ties to even.
inline double RoundHalfEven(double value) {
    return std::nearbyint(value);
}

} // namespace flow

/*
 * Parses a cell after its leading spaces and returns NaN unless the rest is consumed whole. For
 * example, "ff" in base 16 gives 255, but " 12x" gives NaN.
 */
#include "cell_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace flow::test {

double CellNumber(const std::string& cell, int base) {
    double value = 0;
    long long whole = 0;
    // For an all-blank cell, npos is clamped to size, so start equals end and the parse fails.
    const char* start = cell.data() + std::min(cell.find_first_not_of(' '), cell.size());
    const char* end = cell.data() + cell.size();
    const auto [stop, error] =
        base == 10 ? std::from_chars(start, end, value) : std::from_chars(start, end, whole, base);
    if (error != std::errc{} || stop != end) {
        return std::nan("");
    }
    return base == 10 ? value : static_cast<double>(whole);
}

} // namespace flow::test

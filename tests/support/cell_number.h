#pragma once

#include <string>

namespace flow::test {

// A table cell's number as decimal or hexadecimal digits after its leading blanks (the padding of
// the table's formats); NaN where it is none.
double CellNumber(const std::string& cell, int base = 10);

} // namespace flow::test

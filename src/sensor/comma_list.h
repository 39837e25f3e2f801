#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace flow {

// Splits a line of the program's list files: fields are separated by commas, and outside double
// quotes also by blanks and control characters; a field may be quoted, a doubled quote inside
// standing for one quote. Blanks around a comma belong to no field; a comma at the end adds an
// empty last field.
std::vector<std::string> SplitCommaList(std::string_view line);

// The non-empty lines of a list file's section: those after a line that starts with `header`,
// until a line that starts with "//" (the next header line starts the section again).
std::vector<std::string_view> SectionLines(const std::vector<std::string>& lines,
                                           std::string_view header);

// The field quoted for such a list: in double quotes, inner quotes doubled.
std::string QuoteField(std::string_view text);

} // namespace flow

#pragma once

#include <string>
#include <string_view>

namespace flow {

// Text files go to disk in the single-byte code page Windows-1252 so that they move between
// installations unchanged; inside the program texts are UTF-8. Characters the code page lacks
// become '?', bytes that are not UTF-8 pass through as they are.
std::string Utf8ToCp1252(std::string_view utf8);
std::string Cp1252ToUtf8(std::string_view bytes);

} // namespace flow

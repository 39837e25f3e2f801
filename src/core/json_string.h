#pragma once

#include <string>
#include <string_view>

namespace flow {

// Appends `text` (UTF-8) as a JSON string, quotes included: quotes and backslashes escaped,
// control characters as \u00XX.
void AppendJsonString(std::string& out, std::string_view text);

} // namespace flow

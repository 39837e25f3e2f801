#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace flow {

// A file name upper-cased as the program's folders hold them.
std::string UpperFileName(std::string_view name);

// The file name part of a name that may carry folders of either system ("../a/B.TXT" and
// "C:\\x\\B.TXT" give "B.TXT").
std::string_view FileNamePart(std::string_view name);

// A file name from the type table or a briefing, upper-cased as the program's folders hold them.
// An empty name stays empty. Nothing when the text is not a plain name: it may not climb out of its
// folder or name another, so separators of either system and ".." are refused.
std::optional<std::string> PlainFileName(std::string_view name);

} // namespace flow

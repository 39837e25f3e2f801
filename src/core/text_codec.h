#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace flow {

// The program keeps text in UTF-8; the files it shares with existing installations (type table,
// briefings) are single-byte Windows-1252.
std::string FromWindows1252(std::string_view bytes);
// Characters that Windows-1252 cannot hold, and malformed UTF-8, become '?'.
std::string ToWindows1252(std::string_view utf8);

// The lines of a Windows-1252 text file in UTF-8; accepts CR LF and LF. Nothing when the file
// cannot be opened or read.
std::optional<std::vector<std::string>> ReadTextLines(const std::filesystem::path& file);

// Takes the first line off `text` and returns it; a line ends at CR LF, CR or LF.
std::string_view TakeLine(std::string_view& text);

// Replaces `file` with `lines` (UTF-8) as Windows-1252 with CR LF after each, written whole
// (`WholeFile`); empty on success, else the reason.
std::error_code WriteTextLines(const std::filesystem::path& file,
                               const std::vector<std::string>& lines);

} // namespace flow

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
// The characters of `utf8` that Windows-1252 cannot hold, each once, in the order they come.
std::string UnwritableCharacters(std::string_view utf8);

// The text of a file in Windows-1252, also when it was saved as Unicode: a UTF-8, UTF-16LE or
// UTF-16BE byte order mark is honoured, and UTF-16 without one is told by its zero bytes; the
// characters the code page cannot hold become '?'. Bytes without a mark or zero bytes are taken
// as they are. Nothing when zero bytes remain: no text this program can read.
std::optional<std::string> AsWindows1252Text(std::string_view bytes);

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

#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace flow::test {

// A PDF file as the poppler tools read it from the outside.
struct PdfFacts {
    // The text of each page, a line for each line of words on the page, left to right.
    std::vector<std::string> pages;
    // The size pdfinfo names for each page, e.g. "595 x 842 pts (A4)".
    std::vector<std::string> pageSizes;
    // Each font pdffonts lists, with whether it is embedded.
    struct Font {
        std::string name;
        bool embedded = false;
    };
    std::vector<Font> fonts;
};

// Runs pdftotext, pdfinfo and pdffonts on `file`; nothing read when a tool fails.
PdfFacts ReadPdf(const std::filesystem::path& file);

// The page's lines whose last word is `word` (the name column of a report's parameter rows).
std::vector<std::string> LinesEndingIn(const std::string& page, const std::string& word);

// The words of a line, split at blanks.
std::vector<std::string> Words(const std::string& line);

} // namespace flow::test

#include "pdf_tools.h"

#include "run_process.h"

#include <map>
#include <sstream>
#include <string_view>
#include <utility>

namespace flow::test {

namespace {

// "Page    3 size:      595 x 842 pts (A4)" -> "595 x 842 pts (A4)"
std::vector<std::string> PageSizes(const std::string& info) {
    std::vector<std::string> sizes;
    for (const std::string& line : OutputLines(info)) {
        const std::size_t size = line.find(" size:");
        if (line.starts_with("Page ") && size != std::string::npos) {
            const std::size_t value = line.find_first_not_of(' ', size + 6);
            sizes.push_back(value == std::string::npos ? std::string() : line.substr(value));
        }
    }
    return sizes;
}

// The table of pdffonts: the "emb" column stands where its header does.
std::vector<PdfFacts::Font> Fonts(const std::string& listing) {
    const std::vector<std::string> lines = OutputLines(listing);
    std::vector<PdfFacts::Font> fonts;
    if (lines.size() < 2) {
        return fonts;
    }
    const std::size_t emb = lines[0].find(" emb ");
    for (std::size_t i = 2; i < lines.size() && emb != std::string::npos; ++i) {
        const std::string& line = lines[i];
        fonts.push_back({line.substr(0, line.find(' ')),
                         line.size() > emb + 4 && line.compare(emb + 1, 3, "yes") == 0});
    }
    return fonts;
}

// The value of attribute `name` in an element's text.
double Attribute(const std::string& element, const std::string& name) {
    const std::size_t at = element.find(name + "=\"");
    return at == std::string::npos ? 0 : std::stod(element.substr(at + name.size() + 2));
}

std::string Unescaped(std::string text) {
    for (const auto& [entity, character] :
         {std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"}, std::pair{"&quot;", "\""},
          std::pair{"&apos;", "'"}, std::pair{"&amp;", "&"}}) {
        for (std::size_t at = text.find(entity); at != std::string::npos;
             at = text.find(entity, at + 1)) {
            text.replace(at, std::string_view(entity).size(), character);
        }
    }
    return text;
}

// The words pdftotext -bbox places, a page a text: the words of one baseline joined by single
// blanks from left to right, a line each. (Its -layout mode guesses columns and may join two
// short words of a table cell.)
std::vector<std::string> PageLines(const std::string& bbox) {
    std::vector<std::string> pages;
    std::map<long, std::map<double, std::string>> lines; // y -> x -> word
    auto closePage = [&] {
        std::string page;
        for (const auto& [y, words] : lines) {
            std::string line;
            for (const auto& [x, word] : words) {
                line += (line.empty() ? "" : " ") + word;
            }
            page += line + "\n";
        }
        pages.push_back(page);
        lines.clear();
    };
    bool open = false;
    for (const std::string& line : OutputLines(bbox)) {
        if (line.find("<page ") != std::string::npos) {
            if (open) {
                closePage();
            }
            open = true;
        }
        const std::size_t word = line.find("<word ");
        if (word == std::string::npos) {
            continue;
        }
        const std::size_t start = line.find('>', word) + 1;
        const std::string text = Unescaped(line.substr(start, line.find("</word>") - start));
        // Words of one line share their box's bottom, to a hundredth of a point.
        const auto y = static_cast<long>(Attribute(line, "yMax") * 100 + 0.5);
        lines[y][Attribute(line, "xMin")] = text;
    }
    if (open) {
        closePage();
    }
    return pages;
}

} // namespace

PdfFacts ReadPdf(const std::filesystem::path& file) {
    PdfFacts facts;
    const ProcessResult text = RunProcess({FLOW_PDFTOTEXT, "-bbox", file.string(), "-"});
    const ProcessResult info = RunProcess({FLOW_PDFINFO, "-f", "1", "-l", "9999", file.string()});
    const ProcessResult fonts = RunProcess({FLOW_PDFFONTS, file.string()});
    if (text.exitCode != 0 || info.exitCode != 0 || fonts.exitCode != 0) {
        return facts;
    }
    facts.pages = PageLines(text.out);
    facts.pageSizes = PageSizes(info.out);
    facts.fonts = Fonts(fonts.out);
    return facts;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

std::vector<std::string> LinesEndingIn(const std::string& page, const std::string& word) {
    std::vector<std::string> found;
    for (const std::string& line : OutputLines(page)) {
        const std::vector<std::string> words = Words(line);
        if (!words.empty() && words.back() == word) {
            found.push_back(line);
        }
    }
    return found;
}

} // namespace flow::test

/*
 * Parses and writes the comma lists of the program's list files. SectionLines picks a section's
 * lines, SplitCommaList breaks a line into fields, and QuoteField writes a field that
 * SplitCommaList reads back unchanged.
 */
#include "sensor/comma_list.h"

namespace flow {

namespace {

// Blanks are bytes 1 to 32, which covers tab, carriage return and space. NUL is not a blank,
// because the line is cut at it.
bool IsBlank(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 1 && u <= ' ';
}

} // namespace

std::vector<std::string> SplitCommaList(std::string_view line) {
    // A NUL ends the line, as it ends the text the old lists were read into.
    line = line.substr(0, line.find('\0'));
    std::vector<std::string> fields;
    std::size_t p = 0;
    const auto skipBlanks = [&] {
        while (p < line.size() && IsBlank(line[p])) {
            ++p;
        }
    };
    skipBlanks();
    while (p < line.size()) {
        std::string field;
        // Inside quotes, commas and blanks are kept. "a""b" gives a"b, and an unclosed quote runs
        // to the end of the line.
        if (line[p] == '"') {
            ++p;
            while (p < line.size()) {
                if (line[p] == '"') {
                    if (p + 1 < line.size() && line[p + 1] == '"') {
                        field += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                field += line[p++];
            }
        } else {
            while (p < line.size() && !IsBlank(line[p]) && line[p] != ',') {
                field += line[p++];
            }
        }
        fields.push_back(std::move(field));
        skipBlanks();
        if (p < line.size() && line[p] == ',') {
            // "a," gives {"a", ""}, but "a, " gives just {"a"}, because there the comma is not the
            // last character. "a,,b" gives {"a", "", "b"}.
            if (p + 1 == line.size()) {
                fields.emplace_back();
            }
            ++p;
            skipBlanks();
        }
    }
    return fields;
}

std::string QuoteField(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    out += '"';
    return out;
}

std::vector<std::string_view> SectionLines(const std::vector<std::string>& lines,
                                           std::string_view header) {
    std::vector<std::string_view> section;
    bool reading = false;
    for (const std::string& line : lines) {
        // Empty lines are skipped but do not end the section.
        if (line.starts_with(header)) {
            reading = true;
        } else if (line.starts_with("//")) {
            reading = false;
        } else if (reading && !line.empty()) {
            section.emplace_back(line);
        }
    }
    return section;
}

} // namespace flow

/*
 * Turns rows of cells into TSV, CSV or JSON text on an output stream. DataWriter keeps the current
 * column titles and two flags: whether those titles and whether any row have been written. Row
 * writes the header lazily for TSV and CSV, and for JSON opens the array on the first row. The
 * destructor closes that array, or writes a header for a table that got no rows. Cells go through
 * CsvCell or TsvCell for the delimited formats and through JsonString and JsonValue for JSON,
 * where IsJsonNumber decides whether a number cell may stand unquoted.
 */
#include "cli/data_output.h"

#include "core/json_string.h"

#include <algorithm>
#include <cctype>
#include <ostream>

namespace flow::cli {

namespace {

// The number grammar of JSON: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool IsJsonNumber(std::string_view text) {
    // `i` is shared with the `digits` lambda, which moves it past a run of digits and returns how
    // many it passed.
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0) {
            ++i;
        }
        return i - from;
    };
    if (i < text.size() && text[i] == '-') {
        ++i;
    }
    const std::size_t intStart = i;
    const std::size_t intDigits = digits();
    // Rejects a missing integer part ("-", ".5") and a leading zero followed by more digits
    // ("01"); "0" and "-0" pass.
    if (intDigits == 0 || (intDigits > 1 && text[intStart] == '0')) {
        return false;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        // A point must be followed by a digit, so "1." is not a number.
        if (digits() == 0) {
            return false;
        }
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        if (digits() == 0) {
            return false;
        }
    }
    // Anything left over, as in "1.5x" or "1 ", makes the whole text not a number.
    return i == text.size();
}

std::string JsonString(std::string_view text) {
    std::string quoted;
    AppendJsonString(quoted, text);
    return quoted;
}

std::string JsonValue(const DataCell& cell) {
    switch (cell.kind) {
    case DataCell::Kind::Empty:
        return "null";
    case DataCell::Kind::Number:
        // What is not a number in JSON (nan, inf) has no value there.
        return IsJsonNumber(cell.text) ? cell.text : "null";
    case DataCell::Kind::Text:
        break;
    }
    return JsonString(cell.text);
}

std::string CsvCell(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    // Only a comma, quote or line break forces quotes, and each quote inside is doubled: `a"b`
    // becomes `"a""b"`.
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + '"';
}

std::string Cell(OutputFormat format, std::string_view text) {
    return format == OutputFormat::Csv ? CsvCell(text) : TsvCell(text);
}

} // namespace

DataCell DataCell::Guess(std::string text) {
    if (text.empty()) {
        return {};
    }
    return IsJsonNumber(text) ? Number(std::move(text)) : Text(std::move(text));
}

std::string TsvCell(std::string_view text) {
    std::string cell;
    for (const char c : text) {
        switch (c) {
        case '\\':
            cell += "\\\\";
            break;
        case '\t':
            cell += "\\t";
            break;
        case '\r':
            cell += "\\r";
            break;
        case '\n':
            cell += "\\n";
            break;
        default:
            cell += c;
        }
    }
    return cell;
}

DataWriter::DataWriter(std::ostream& out, OutputFormat format, bool stream)
    : out_(out), format_(format), stream_(stream) {}

DataWriter::~DataWriter() {
    if (format_ == OutputFormat::Json) {
        if (!stream_) {
            // In array mode the first Row opened "[", so here it is closed; with no rows "[]"
            // keeps the output one JSON document. Stream mode needs nothing, since each object
            // ended its own line.
            out_ << (rowsWritten_ ? "\n]\n" : "[]\n");
        }
    } else if (!titlesWritten_ && !titles_.empty()) {
        // Without rows the header still says what there would have been.
        WriteTitles();
    }
    out_.flush();
}

void DataWriter::WriteTitles() {
    const char separator = format_ == OutputFormat::Csv ? ',' : '\t';
    for (std::size_t c = 0; c < titles_.size(); ++c) {
        out_ << (c > 0 ? std::string(1, separator) : "") << Cell(format_, titles_[c]);
    }
    out_ << '\n';
    titlesWritten_ = true;
}

void DataWriter::Titles(std::vector<std::string> titles) {
    // Setting the same titles again keeps titlesWritten_, so the header is not repeated; changed
    // titles bring a new header row before the next row.
    if (titles != titles_) {
        titles_ = std::move(titles);
        titlesWritten_ = false;
    }
}

void DataWriter::Row(const DataRow& cells) {
    if (format_ == OutputFormat::Json) {
        // In array mode, rows after the first are preceded by ",\n"; in stream mode objects get no
        // separators.
        out_ << (stream_ ? "" : rowsWritten_ ? ",\n" : "[\n") << '{';
        // Keys come from the titles, so extra cells are dropped and extra titles are missing: 3
        // cells under 2 titles give 2 keys, and with no titles each object is "{}".
        for (std::size_t c = 0; c < cells.size() && c < titles_.size(); ++c) {
            out_ << (c > 0 ? "," : "") << JsonString(titles_[c]) << ':' << JsonValue(cells[c]);
        }
        out_ << '}' << (stream_ ? "\n" : "");
    } else {
        const char separator = format_ == OutputFormat::Csv ? ',' : '\t';
        if (!titlesWritten_) {
            WriteTitles();
        }
        // A cell has a column only under a title.
        const std::size_t count =
            titles_.empty() ? cells.size() : std::min(cells.size(), titles_.size());
        // E.g. 5 cells under 3 titles write 3 fields; with no titles every cell is written.
        for (std::size_t c = 0; c < count; ++c) {
            out_ << (c > 0 ? std::string(1, separator) : "") << Cell(format_, cells[c].text);
        }
        out_ << '\n';
    }
    rowsWritten_ = true;
}

void WritePairs(std::ostream& out, OutputFormat format,
                std::pair<std::string_view, std::string_view> titles,
                const std::vector<std::pair<std::string, DataCell>>& pairs) {
    if (format != OutputFormat::Json) {
        // The writer's destructor at the end of this scope writes the two titles even when `pairs`
        // is empty, and flushes.
        DataWriter writer(out, format);
        writer.Titles({std::string(titles.first), std::string(titles.second)});
        for (const auto& [name, value] : pairs) {
            writer.Row({DataCell::Text(name), value});
        }
        return;
    }
    out << '{';
    // Pairs after the first start on a new line indented by one blank; duplicate names are written
    // as they come.
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        out << (i > 0 ? ",\n " : "") << JsonString(pairs[i].first) << ':'
            << JsonValue(pairs[i].second);
    }
    out << "}\n";
}

} // namespace flow::cli

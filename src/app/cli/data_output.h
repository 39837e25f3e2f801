#pragma once

#include "cli/cli_options.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace flow::cli {

// One cell of data: a number stands unquoted in JSON, a text quoted; an empty cell is null.
struct DataCell {
    enum class Kind { Text, Number, Empty };
    Kind kind = Kind::Empty;
    std::string text;

    static DataCell Text(std::string text) { return {Kind::Text, std::move(text)}; }
    static DataCell Number(std::string plain) { return {Kind::Number, std::move(plain)}; }
    // A number when the text is one as JSON writes numbers ("-12", "0.5"), else a text; empty
    // without text.
    static DataCell Guess(std::string text);
};

using DataRow = std::vector<DataCell>;

// Writes rows of data as TSV, CSV (RFC 4180, LF line ends) or JSON, each with the column
// titles. JSON is one array of objects; as a stream, one object per line so that a reader can
// take each record as it comes.
class DataWriter {
public:
    DataWriter(std::ostream& out, OutputFormat format, bool stream = false);
    ~DataWriter();
    DataWriter(const DataWriter&) = delete;
    DataWriter& operator=(const DataWriter&) = delete;

    // The column titles; TSV and CSV write them as a row when they change.
    void Titles(std::vector<std::string> titles);
    void Row(const DataRow& cells);

private:
    void WriteTitles();

    std::ostream& out_;
    OutputFormat format_;
    bool stream_;
    std::vector<std::string> titles_;
    bool titlesWritten_ = false;
    bool rowsWritten_ = false;
};

// Pairs of name and value (the settings, a parameter set): TSV and CSV as two columns under
// the titles given, JSON as one object.
void WritePairs(std::ostream& out, OutputFormat format,
                std::pair<std::string_view, std::string_view> titles,
                const std::vector<std::pair<std::string, DataCell>>& pairs);

// A cell for TSV: tabs, line breaks and backslashes as escapes, so that a row stays a line.
std::string TsvCell(std::string_view text);

} // namespace flow::cli

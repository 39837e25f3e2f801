/*
 * Reads tab-separated text logs into table rows and decodes those rows into measurement records,
 * and writes the store's rows back as a text log. ReadTextTable skips the header lines, converts
 * each line from Windows-1252 and splits it at tabs, stops keeping rows after a fixed count, and
 * can be stopped through its progress callback. FinishTextImport reports the outcome and hands the
 * rows to PutTable. SetMeasArray picks a cell reader for each column from the title row and
 * switches readers at each repeated title row. ExportText writes the header block and one line per
 * stored row, in Windows-1252 with CR LF line ends.
 */
#include "measurement/text_export.h"

#include "core/date_time.h"
#include "core/main_text_ids.h"
#include "core/numbers.h"
#include "core/text_codec.h"
#include "core/whole_file.h"
#include "measurement/record_decoder.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <limits>

namespace flow {

namespace {

// These lines before the title row are skipped without being read as cells.
constexpr int kHeaderLines = 9;
// Rows 0 through 31999 are kept: the title row plus 31999 record rows. Lines after that are still
// read so that they are counted.
constexpr int kLastImportRow = 31999;
// A line longer than this holds no more that a table row could show; the rest of it is skipped,
// so that a file without line ends costs no more memory than one row.
constexpr std::size_t kMaxLineBytes = 4096;
// Progress is reported once per MiB read: 1 << 20 = 1048576 bytes.
constexpr std::int64_t kProgressBytes = std::int64_t{1} << 20;

// The lines of a stream, each cut to the length a table row can use.
class LineReader {
public:
    // Reads byte by byte from the buffer itself, so a line of any length is never held whole.
    explicit LineReader(std::streambuf& in) : in_(in) {}

    // The next line without its LF or CR LF; false at the end of the stream.
    bool Next(std::string& line) {
        line.clear();
        bool any = false;
        for (int c = in_.sbumpc(); c != std::char_traits<char>::eof(); c = in_.sbumpc()) {
            any = true;
            ++bytes_;
            if (c == '\n') {
                break;
            }
            if (line.size() < kMaxLineBytes) {
                line += static_cast<char>(c);
            }
        }
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        return any;
    }
    // The bytes read so far.
    std::int64_t bytes() const { return bytes_; }

private:
    std::streambuf& in_;
    std::int64_t bytes_ = 0;
};

// Removes spaces only, not tabs. A cell of nothing but blanks gives an empty view.
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Accepts one to eight hex digits with no sign or prefix, so the value always fits in 32 bits.
// "0x1f" and "" are rejected.
std::optional<std::uint32_t> ParseHex(std::string_view text) {
    if (text.empty() || text.size() > 8 || !std::all_of(text.begin(), text.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c)) != 0;
        })) {
        return std::nullopt;
    }
    return HexStrToInt(text);
}

// A failed parse stores 0. The cast narrows the value, so a uint8 field given 300 keeps 44.
template <typename T> bool SetInt(T& field, std::string_view cell) {
    const std::optional<std::int32_t> value = ParseDecimal(cell);
    field = static_cast<T>(value.value_or(0));
    return value.has_value();
}

// As SetInt, but in hexadecimal: "ff" in a uint8 field gives 255, and a failed parse stores 0.
template <typename T> bool SetHex(T& field, std::string_view cell) {
    const std::optional<std::uint32_t> value = ParseHex(cell);
    field = static_cast<T>(value.value_or(0));
    return value.has_value();
}

// A float column that also feeds an integer field.
bool SetFloat(std::string_view cell, double scale, float* asFloat, std::int32_t& asInt) {
    // The scale converts units. For ml/min to µl/s it is 1000 / 60, so 1.5 gives 25; for the
    // temperature it is 4, giving quarters. A failed parse stores 0 in both fields.
    const std::optional<double> value = ParseReal(cell);
    const double scaled = value.value_or(0.0) * scale;
    if (asFloat != nullptr) {
        *asFloat = static_cast<float>(scaled);
    }
    asInt = RoundedOrZero(scaled);
    return value.has_value();
}

using Setter = bool (*)(MeasRecord&, std::string_view);

struct Column {
    std::string_view title;
    Setter set;
};

// Maps each title in a log to the field it fills. Catalogue abbreviations such as "tdev", "trig"
// and "frq" fill the same fields as the fixed titles "fdev", "daca" and "curr2". A title not in
// this list has no reader, and its cells are ignored.
const std::array<Column, 49> kColumns{{
    {"date",
     [](MeasRecord& r, std::string_view c) {
         // Date and time add to the time stamp instead of setting it, so the two columns combine
         // in either order on the record that SetMeasArray has just reset.
         const auto day = ParseDateText(c);
         r.timeStamp += day.value_or(0.0);
         return day.has_value();
     }},
    {"time",
     [](MeasRecord& r, std::string_view c) {
         const auto time = ParseTimeText(c);
         r.timeStamp += time.value_or(0.0);
         return time.has_value();
     }},
    {"flow", [](MeasRecord& r, std::string_view c) { return SetInt(r.flow, c); }},
    {"flow1", [](MeasRecord& r, std::string_view c) { return SetInt(r.flow, c); }},
    {"flow_uls", [](MeasRecord& r, std::string_view c) { return SetInt(r.flow, c); }},
    {"flow1_uls", [](MeasRecord& r, std::string_view c) { return SetInt(r.flow, c); }},
    {"flow_mlmin",
     [](MeasRecord& r, std::string_view c) {
         // Whole ml/min become rounded µl/s: 3 ml/min gives 3 * 1000 / 60 = 50.
         const std::optional<std::int32_t> v = ParseDecimal(c);
         r.flow = RoundedOrZero(v.value_or(0) * 1000.0 / 60.0);
         return v.has_value();
     }},
    {"flow_f", [](MeasRecord& r, std::string_view c) { return SetFloat(c, 1, &r.flow_f, r.flow); }},
    {"flow_f_uls",
     [](MeasRecord& r, std::string_view c) { return SetFloat(c, 1, &r.flow_f, r.flow); }},
    {"flow1_f_uls",
     [](MeasRecord& r, std::string_view c) { return SetFloat(c, 1, &r.flow_f, r.flow); }},
    {"flow_f_mlmin",
     [](MeasRecord& r, std::string_view c) {
         return SetFloat(c, 1000.0 / 60.0, &r.flow_f, r.flow);
     }},
    {"flow2", [](MeasRecord& r, std::string_view c) { return SetInt(r.flow2, c); }},
    {"flow2_µls", [](MeasRecord& r, std::string_view c) { return SetInt(r.flow2, c); }},
    {"flow2_f_uls",
     [](MeasRecord& r, std::string_view c) { return SetFloat(c, 1, nullptr, r.flow2); }},
    {"temp", [](MeasRecord& r, std::string_view c) { return SetInt(r.temp_k, c); }},
    {"temp_k",
     [](MeasRecord& r, std::string_view c) {
         // Degrees are stored as quarters: 296.25 gives 1185. A value outside int16 is clamped, so
         // the low extreme -8192.00 comes back as -32768.
         std::int32_t quarter = 0;
         const bool ok = SetFloat(c, 4.0, nullptr, quarter);
         r.temp_k = static_cast<std::int16_t>(
             std::clamp<std::int32_t>(quarter, std::numeric_limits<std::int16_t>::min(),
                                      std::numeric_limits<std::int16_t>::max()));
         return ok;
     }},
    {"time_b", [](MeasRecord& r, std::string_view c) { return SetInt(r.time_b, c); }},
    {"time_f", [](MeasRecord& r, std::string_view c) { return SetInt(r.time_f, c); }},
    {"time_avg", [](MeasRecord& r, std::string_view c) { return SetInt(r.time_avg, c); }},
    {"tdiff", [](MeasRecord& r, std::string_view c) { return SetInt(r.tdiff, c); }},
    {"time_b_1", [](MeasRecord& r, std::string_view c) { return SetInt(r.time_b_1, c); }},
    {"time_f_1", [](MeasRecord& r, std::string_view c) { return SetInt(r.time_f_1, c); }},
    {"time_b_2", [](MeasRecord& r, std::string_view c) { return SetInt(r.time_b_2, c); }},
    {"time_f_2", [](MeasRecord& r, std::string_view c) { return SetInt(r.time_f_2, c); }},
    {"time_b_3", [](MeasRecord& r, std::string_view c) { return SetInt(r.time_b_3, c); }},
    {"time_f_3", [](MeasRecord& r, std::string_view c) { return SetInt(r.time_f_3, c); }},
    {"fdev", [](MeasRecord& r, std::string_view c) { return SetInt(r.fdev, c); }},
    {"tdev", [](MeasRecord& r, std::string_view c) { return SetInt(r.fdev, c); }},
    {"vol", [](MeasRecord& r, std::string_view c) { return SetInt(r.vol, c); }},
    {"vol_ul", [](MeasRecord& r, std::string_view c) { return SetInt(r.vol, c); }},
    {"vol_f", [](MeasRecord& r, std::string_view c) { return SetFloat(c, 1, &r.vol_f, r.vol); }},
    {"daca", [](MeasRecord& r, std::string_view c) { return SetInt(r.daca, c); }},
    {"trig", [](MeasRecord& r, std::string_view c) { return SetInt(r.daca, c); }},
    {"dacb", [](MeasRecord& r, std::string_view c) { return SetInt(r.dacb, c); }},
    {"gain", [](MeasRecord& r, std::string_view c) { return SetInt(r.dacb, c); }},
    {"curr1", [](MeasRecord& r, std::string_view c) { return SetInt(r.curr1, c); }},
    {"curr2", [](MeasRecord& r, std::string_view c) { return SetInt(r.curr2, c); }},
    {"frq", [](MeasRecord& r, std::string_view c) { return SetInt(r.curr2, c); }},
    {"state", [](MeasRecord& r, std::string_view c) { return SetHex(r.state, c); }},
    {"io_flags", [](MeasRecord& r, std::string_view c) { return SetHex(r.io_flags, c); }},
    {"gerror", [](MeasRecord& r, std::string_view c) { return SetHex(r.gerror, c); }},
    {"ferror", [](MeasRecord& r, std::string_view c) { return SetHex(r.ferror, c); }},
    {"ferror1", [](MeasRecord& r, std::string_view c) { return SetHex(r.ferror, c); }},
    {"ferror2", [](MeasRecord& r, std::string_view c) { return SetHex(r.ferror2, c); }},
    {"fwarning", [](MeasRecord& r, std::string_view c) { return SetHex(r.fwarning, c); }},
    {"warning", [](MeasRecord& r, std::string_view c) { return SetHex(r.fwarning, c); }},
    {"mode", [](MeasRecord& r, std::string_view c) { return SetHex(r.mode, c); }},
    {"mtime", [](MeasRecord& r, std::string_view c) { return SetInt(r.mtime, c); }},
    {"frame_seq", [](MeasRecord& r, std::string_view c) { return SetInt(r.frame_seq, c); }},
}};

// Returns nullptr for a title not in the list. The caller skips such columns.
Setter SetterOf(std::string_view title) {
    const auto it = std::find_if(kColumns.begin(), kColumns.end(),
                                 [title](const Column& c) { return c.title == title; });
    return it == kColumns.end() ? nullptr : it->set;
}

// Types 9 and 10 write `io_flags` in decimal, type 11 in hexadecimal (the format of its
// variable): each comes back in the base its table wrote it in.
bool DecimalIoFlags(const std::vector<std::string_view>& titles) {
    // The selection only fills type 11 titles, so any selection will do here. Only an exact match
    // with the whole title list of type 9 or 10 counts; with one column more or less, io_flags is
    // read as hex.
    const SerialVarSlots unused;
    return std::ranges::any_of(std::array{9, 10}, [&](int type) {
        return std::ranges::equal(ColumnTitles(type, unused), titles);
    });
}

bool SetDecimalIoFlags(MeasRecord& r, std::string_view cell) {
    return SetInt(r.io_flags, cell);
}

// The cell readers of the columns under a title row.
std::vector<Setter> SettersOf(const TableRow& titles) {
    std::vector<std::string_view> names;
    for (const std::string& title : titles) {
        names.push_back(Trimmed(title));
    }
    const bool decimalIoFlags = DecimalIoFlags(names);
    std::vector<Setter> setters;
    for (std::string_view name : names) {
        setters.push_back(name == "io_flags" && decimalIoFlags ? SetDecimalIoFlags
                                                               : SetterOf(name));
    }
    return setters;
}

// A log repeats the column titles when they change during a run or when a run of another
// protocol type is appended; every title list begins with the date.
bool IsTitleRow(const TableRow& row) {
    return !row.empty() && Trimmed(row.front()) == "date";
}

// A line cut at tabs; what follows the last tab is dropped, and so are the cells beyond the
// table's columns. Cells keep their leading blanks.
TableRow SplitLine(std::string_view line) {
    TableRow cells;
    std::size_t tab = line.find('\t');
    while (tab != std::string_view::npos && cells.size() < kTableColumns) {
        std::string_view cell = line.substr(0, tab);
        const std::size_t end = cell.find_last_not_of(' ');
        cells.emplace_back(end == std::string_view::npos ? std::string_view{}
                                                         : cell.substr(0, end + 1));
        line.remove_prefix(tab + 1);
        tab = line.find('\t');
    }
    TrimRow(cells);
    return cells;
}

} // namespace

// Row r of the store decodes into record r - 1, with row 0 holding the titles. A row that is empty
// or starts with an empty cell is skipped, and its record is left as it was. The result is false
// when any cell under a known title fails to parse.
bool SetMeasArray(MeasStore& store) {
    const TableRow& titles = store.row(0);
    // Without a first title there are no columns to read, so no record is changed.
    if (titles.empty() || Trimmed(titles.front()).empty()) {
        return false;
    }
    std::vector<Setter> setters = SettersOf(titles);
    bool ok = true;
    const int maxItem = store.GetMaxItem();
    for (int r = 1; r <= maxItem; ++r) {
        const TableRow& cells = store.row(r);
        if (cells.empty() || cells.front().empty()) {
            continue;
        }
        MeasRecord& record = store.record(r - 1);
        // The reset gives the setters zero fields, which the date and time readers add to, and
        // clears the fields of any column this row lacks.
        record = MeasRecord{};
        // The rows below a repeated title row follow it; its own slot stays empty.
        if (IsTitleRow(cells)) {
            setters = SettersOf(cells);
            continue;
        }
        record.valid = 1;
        record.recordNumber = r - 1;
        for (std::size_t c = 0; c < setters.size(); ++c) {
            if (setters[c] == nullptr) {
                continue;
            }
            // A row shorter than the title row hands its missing cells over as empty. Trimming
            // removes the leading blanks that SplitLine keeps.
            const std::string_view cell = c < cells.size() ? Trimmed(cells[c]) : std::string_view{};
            // The setter comes first, so every cell is read even after an earlier one has failed.
            ok = setters[c](record, cell) && ok;
        }
    }
    store.setIndex(maxItem - 1);
    return ok;
}

// The titles are counted as row -1, so fileRows ends as the number of record lines in the file,
// kept or not. A file with no title line gives 0.
ImportedTable ReadTextTable(std::istream& in, std::int64_t totalBytes,
                            const ReadProgress& progress) {
    ImportedTable table;
    LineReader lines(*in.rdbuf());
    std::string line;
    for (int skipped = 0; skipped < kHeaderLines && lines.Next(line); ++skipped) {
    }
    std::int64_t fileRows = -1; // the titles are no row of records
    std::int64_t reported = 0;
    while (lines.Next(line)) {
        ++fileRows;
        if (fileRows < kLastImportRow + 1) {
            // Each line is converted from Windows-1252 before it is split.
            table.rows.push_back(SplitLine(FromWindows1252(line)));
        }
        if (progress && lines.bytes() - reported >= kProgressBytes) {
            reported = lines.bytes();
            // The total is at least the bytes read so far, so progress never passes 100% when the
            // size passed in is too small or 0. A false return stops reading, and the rows kept so
            // far remain in the table.
            if (!progress(reported, std::max(reported, totalBytes))) {
                table.outcome = ImportedTable::Outcome::Stopped;
                break;
            }
        }
    }
    table.fileRows = std::max<std::int64_t>(fileRows, 0);
    return table;
}

// An error while checking existence counts as not found, and an error getting the size counts as
// cannot open. The file is opened in binary, so CR LF reaches LineReader as is, and LineReader
// strips the CR.
ImportedTable ReadTextTable(const std::filesystem::path& file, const ReadProgress& progress) {
    ImportedTable table;
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        table.outcome = ImportedTable::Outcome::NotFound;
        return table;
    }
    std::ifstream in(file, std::ios::binary);
    const auto size = std::filesystem::file_size(file, error);
    if (!in || error) {
        table.outcome = ImportedTable::Outcome::CannotOpen;
        return table;
    }
    return ReadTextTable(in, static_cast<std::int64_t>(size), progress);
}

// Reports the start of an import as one message line: the import label, the read-from-file text
// and the full path.
void ReportTextImportStart(const std::filesystem::path& file, const Texts& texts,
                           Reporter& reporter) {
    reporter.AddMessage(texts.LangText(MainTextId::TextImport) +
                        texts.LangText(MainTextId::ReadFromFile) + file.string());
}

// A stopped read returns false without a message, and its rows are not put into the store.
bool FinishTextImport(MeasStore& store, const std::filesystem::path& file, ImportedTable&& table,
                      const Texts& texts, Reporter& reporter) {
    const std::string label = texts.LangText(MainTextId::TextImport);
    const auto report = [&](const std::string& line) { reporter.AddMessage(line); };
    switch (table.outcome) {
    case ImportedTable::Outcome::NotFound:
        report(label + texts.LangText(MainTextId::CannotFindFile) + file.filename().string());
        return false;
    case ImportedTable::Outcome::CannotOpen:
        report(label + texts.LangText(MainTextId::CannotOpenFile) + file.filename().string());
        return false;
    case ImportedTable::Outcome::Stopped:
        return false;
    case ImportedTable::Outcome::Read:
        break;
    }
    // Both counts are taken before the table is moved into PutTable.
    const std::int64_t kept = table.keptRows();
    const std::int64_t fileRows = table.fileRows;
    const bool cellsRead = PutTable(store, std::move(table));
    return ReportImported(kept, fileRows, cellsRead, label, texts, report);
}

// Reads the whole file before anything reaches the store. No progress callback is passed.
bool ImportText(MeasStore& store, const std::filesystem::path& file, const Texts& texts,
                Reporter& reporter) {
    ReportTextImportStart(file, texts, reporter);
    return FinishTextImport(store, file, ReadTextTable(file), texts, reporter);
}

bool ExportText(const MeasStore& store, const std::filesystem::path& chosen,
                const LogHeaderInfo& info, double nowDays, const Texts& texts, Reporter& reporter) {
    std::string name = chosen.string();
    // ".txt" is appended only when the name holds it nowhere, so "log.txt.bak" is kept as it is.
    if (name.find(".txt") == std::string::npos) {
        name += ".txt";
    }
    const std::filesystem::path file(name);
    const auto report = [&](int textId, const std::string& detail = {}) {
        reporter.AddMessage(texts.LangText(MainTextId::TextExport) + texts.LangText(textId) +
                            detail);
    };
    report(MainTextId::WriteInFile, name);
    WholeFile out(file);
    if (out.error()) {
        report(MainTextId::WriteProtected, file.filename().string());
        return false;
    }
    std::string bytes;
    // The header lines and the rows are all built in memory first, then written in one piece.
    for (const std::string& line : HeaderBlock(texts, file, nowDays, info)) {
        bytes += ToWindows1252(line);
        bytes += "\r\n";
    }
    const int last = store.GetMaxItem();
    // Row 0 holds the titles, so the file repeats them once below the header block.
    for (int r = 0; r <= last; ++r) {
        bytes += LogLine(store.row(r), true);
        bytes += "\r\n";
    }
    // A true return from either call means failure. Commit runs only after a Write that succeeded.
    if (out.Write(bytes) || out.Commit()) {
        report(MainTextId::IoError, file.filename().string());
        return false;
    }
    report(MainTextId::Okay);
    return true;
}

} // namespace flow

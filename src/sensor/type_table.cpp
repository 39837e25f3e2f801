/*
 * Reads, imports and writes the sensor type table as a comma-separated grid. kColumns ties each
 * header name to a tSensorType member and a cell kind. That lets ParseTypeGrid find columns by
 * header in any order, and lets HeaderLine and EntryLine write them back in kColumns order. The
 * text-file and workbook paths both turn their input into rows of cells and hand them to
 * ParseTypeGrid, which fills entries and recomputes each VersionKey. WriteTypeFile formats the
 * table through FormatTypeFile and reports each outcome.
 */
#include "sensor/type_table.h"

#include "core/format.h"
#include "core/main_text_ids.h"
#include "core/numbers.h"
#include "core/text_codec.h"
#include "core/whole_file.h"
#include "sensor/comma_list.h"
#include "sensor/file_names.h"
#include "spreadsheet/workbook_reader.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace flow {

namespace {

// This caps only a type file's grid rows at 51: a header plus 50 entries. Table entry 50 therefore
// stays empty after reading a file, while the 201-row workbook block can fill it.
constexpr int kMaxGridRows = kTypeCount; // the header and 50 entries
// The block of a type workbook: the grid StGToS, its header in sheet row 11.
constexpr int kWorkbookFirstRow = 11;
constexpr int kWorkbookRows = 201;
constexpr int kWorkbookColumns = 20;
// Text cells and text headers are padded or cut to this many code points.
constexpr std::size_t kTextWidth = 32;

enum class CellKind { Decimal, Hex, Text };

// Exactly one member pointer is set, chosen by kind: number for Decimal and Hex, text for Text.
struct TypeColumn {
    std::string_view header;
    CellKind kind;
    const char* format; // of a data cell, without the separating comma
    std::int32_t tSensorType::*number;
    std::string tSensorType::*text;
};

// The written column order. Reserved and VersionKey have no column, so they are never read or
// written; VersionKey is recomputed after parsing instead.
constexpr std::array<TypeColumn, 18> kColumns{{
    {"[Id]", CellKind::Decimal, "%-8.2d", &tSensorType::Id, nullptr},
    {"[Type]", CellKind::Decimal, "%-8.2d", &tSensorType::Type, nullptr},
    {"[SubTy]", CellKind::Decimal, "%-8.2d", &tSensorType::SubTy, nullptr},
    {"[FW]", CellKind::Decimal, "%-8.2d", &tSensorType::FW, nullptr},
    {"[Model]", CellKind::Decimal, "%-8.2d", &tSensorType::Model, nullptr},
    {"[Flag]", CellKind::Hex, "%-8.8x", &tSensorType::Flag, nullptr},
    {"[ACP]", CellKind::Hex, "%-8.4x", &tSensorType::ACP, nullptr},
    {"[PSize]", CellKind::Decimal, "%-8.4d", &tSensorType::PSize, nullptr},
    {"[ACB]", CellKind::Hex, "%-8.4x", &tSensorType::ACB, nullptr},
    {"[ACId]", CellKind::Hex, "%-8.4x", &tSensorType::ACId, nullptr},
    {"[ACCal]", CellKind::Hex, "%-8.4x", &tSensorType::ACCal, nullptr},
    {"[Show]", CellKind::Decimal, "%-8.1d", &tSensorType::Show, nullptr},
    {"[Menu]", CellKind::Decimal, "%-8.1d", &tSensorType::Menu, nullptr},
    {"[TextTy]", CellKind::Text, nullptr, nullptr, &tSensorType::TextTy},
    {"[TextV]", CellKind::Text, nullptr, nullptr, &tSensorType::TextV},
    {"[TextM]", CellKind::Text, nullptr, nullptr, &tSensorType::TextM},
    {"[ParDef]", CellKind::Text, nullptr, nullptr, &tSensorType::ParDef},
    {"[Brief]", CellKind::Text, nullptr, nullptr, &tSensorType::Brief},
}};

// A header cell names a column when it holds the column's name without its closing bracket.
std::optional<std::size_t> ColumnOfHeader(std::string_view cell) {
    // The first column in kColumns order whose key occurs anywhere in the cell wins, so a padded
    // header like "  [ACP]   " still matches ACP.
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        const std::string_view key = kColumns[i].header.substr(0, kColumns[i].header.size() - 1);
        if (cell.find(key) != std::string_view::npos) {
            return i;
        }
    }
    return std::nullopt;
}

std::string WithoutBlanks(std::string_view cell) {
    std::string out;
    for (char c : cell) {
        if (c != ' ') {
            out += c;
        }
    }
    return out;
}

// Up to eight significant hexadecimal digits, no prefix; eight digits may set the sign bit.
std::optional<std::int32_t> ParseHexCell(std::string_view cell) {
    // Only space characters are removed, so left-aligned padding such as "0000fa00  " parses, but
    // a tab makes the cell fail.
    const std::string digits = WithoutBlanks(cell);
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    int significant = 0;
    for (char c : digits) {
        const auto lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::uint32_t digit = 0;
        if (lower >= '0' && lower <= '9') {
            digit = static_cast<std::uint32_t>(lower - '0');
        } else if (lower >= 'a' && lower <= 'f') {
            digit = static_cast<std::uint32_t>(lower - 'a' + 10);
        } else {
            return std::nullopt;
        }
        // Leading zeros are not counted, so "000000001234" parses while nine significant digits
        // fail. "ffffffff" casts back to -1, which is how an empty row's Flag survives a write and
        // read.
        if (value != 0 || digit != 0) {
            if (++significant > 8) {
                return std::nullopt;
            }
        }
        value = value * 16u + digit;
    }
    return static_cast<std::int32_t>(value);
}

std::string TrimRight(std::string_view text) {
    std::size_t end = text.size();
    // Any byte at or below the space is dropped from the end, including tab and CR; bytes of 0x80
    // and above stay.
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= ' ') {
        --end;
    }
    return std::string(text.substr(0, end));
}

// `text` cut or padded with blanks to `width` characters (code points of UTF-8).
std::string FitText(std::string_view text, std::size_t width) {
    std::string out;
    std::size_t count = 0;
    // Only lead bytes are counted, so "ä" counts as one. Copying stops at the first lead byte
    // beyond the width, which keeps the last counted character whole, continuation bytes included.
    // Because count never exceeds width, the padding below cannot underflow.
    for (std::size_t i = 0; i < text.size() && count <= width; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) != 0x80) {
            if (count == width) {
                break;
            }
            ++count;
        }
        out += text[i];
    }
    out.append(width - count, ' ');
    return out;
}

std::string HeaderLine() {
    std::string line;
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        const TypeColumn& column = kColumns[i];
        // Text headers get the 32-wide field; numeric headers are left-aligned to at least 8
        // characters.
        const std::string padded = column.kind == CellKind::Text
                                       ? FitText(column.header, kTextWidth)
                                       : Format("%-8s", std::string(column.header).c_str());
        line += QuoteField(padded);
        if (i + 1 < kColumns.size()) {
            line += ',';
        }
    }
    return line;
}

std::string EntryLine(const tSensorType& entry) {
    std::string line;
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        const TypeColumn& column = kColumns[i];
        std::string cell;
        if (column.kind == CellKind::Text) {
            cell = FitText(entry.*column.text, kTextWidth);
        } else {
            const std::int32_t value = entry.*column.number;
            // Hex values are printed as unsigned, so a negative value prints as eight hex digits.
            // The decimal formats give a minimum digit count, so FW 5 becomes "05" followed by six
            // blanks.
            cell = column.kind == CellKind::Hex
                       ? Format(column.format, static_cast<std::uint32_t>(value))
                       : Format(column.format, value);
        }
        line += QuoteField(cell);
        if (i + 1 < kColumns.size()) {
            line += ',';
        }
    }
    return line;
}

std::string FileNameOf(const std::filesystem::path& file) {
    return file.filename().string();
}

} // namespace

void ResetTypeTable(SensorTypeTable& table) {
    table.fill(tSensorType{});
}

bool ParseTypeGrid(const std::vector<std::vector<std::string>>& rows, SensorTypeTable& table,
                   bool error) {
    // An empty grid returns the incoming flag unchanged.
    if (rows.empty()) {
        return error;
    }
    std::vector<std::optional<std::size_t>> columns;
    for (const std::string& cell : rows.front()) {
        columns.push_back(ColumnOfHeader(cell));
    }
    // Rows past the header plus table size are ignored. Row r fills entry r-1, so a skipped row
    // still uses up its entry's slot.
    const std::size_t last = std::min(rows.size(), table.size() + 1);
    for (std::size_t r = 1; r < last; ++r) {
        const std::vector<std::string>& row = rows[r];
        if (row.empty() || row.front().empty()) {
            continue;
        }
        tSensorType& entry = table[r - 1];
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (!columns[c]) {
                continue;
            }
            const TypeColumn& column = kColumns[*columns[c]];
            // Cells missing from a short row read as empty. An empty hex cell fails to convert and
            // sets the error.
            const std::string_view cell = c < row.size() ? std::string_view(row[c]) : "";
            if (column.kind == CellKind::Text) {
                entry.*column.text = TrimRight(cell);
                continue;
            }
            // Once the flag is set, numeric cells of this and every later row are skipped while
            // text cells are still filled. A cell that fails leaves its field at the value it held
            // before.
            if (error) {
                continue;
            }
            const std::optional<std::int32_t> value = column.kind == CellKind::Hex
                                                          ? ParseHexCell(cell)
                                                          : ParseDecimal(WithoutBlanks(cell));
            if (value) {
                entry.*column.number = *value;
            } else {
                error = true;
            }
        }
        // The key is recomputed for every non-skipped row, even when its numbers were skipped.
        entry.VersionKey = VersionKey(entry);
    }
    return error;
}

bool ReadTypeFile(const std::filesystem::path& file, SensorTypeTable& table, const Texts& texts,
                  Reporter& reporter) {
    std::error_code ec;
    const std::optional<std::vector<std::string>> lines =
        std::filesystem::is_regular_file(file, ec) ? ReadTextLines(file) : std::nullopt;
    if (!lines) {
        reporter.ShowStatus(Reporter::kResultPanel,
                            texts.LangText(MainTextId::ConfigurationError) + FileNameOf(file),
                            ReportKind::Warning);
        return false;
    }
    bool sectionSeen = false;
    bool versionSeen = false;
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : *lines) {
        // Only grid rows count toward the cap; marker lines and empty lines do not.
        if (rows.size() >= static_cast<std::size_t>(kMaxGridRows)) {
            break;
        }
        // Markers are found anywhere in a line and are not added to the grid. Both must appear, in
        // any order; otherwise the error flag starts set and only text columns are filled.
        if (line.find("[TYPE OF SENSOR]") != std::string::npos) {
            sectionSeen = true;
        } else if (line.find("Monitor, Version: ") != std::string::npos) {
            versionSeen = true;
        } else if (!line.empty()) {
            rows.push_back(SplitCommaList(line));
        }
    }
    const bool error = ParseTypeGrid(rows, table, !(sectionSeen && versionSeen));
    reporter.ShowStatus(
        Reporter::kResultPanel,
        texts.LangText(error ? MainTextId::ConfigurationError : MainTextId::ReadConfiguration) +
            FileNameOf(file),
        error ? ReportKind::Warning : ReportKind::Detail);
    // True even when the grid was flagged; the flag only picks the message and its kind.
    return true;
}

bool ReadTypeWorkbook(const std::filesystem::path& file, SensorTypeTable& table, const Texts& texts,
                      Reporter& reporter) {
    Sheet sheet;
    if (!OpenWorkbook(file, sheet, texts, reporter)) {
        return false;
    }
    // The reset comes after the workbook has opened, so entries beyond the block end up empty
    // rather than holding the previous table.
    ResetTypeTable(table);
    const bool error = ParseTypeGrid(
        SplitBlockText(sheet.BlockText(kWorkbookFirstRow, 1, kWorkbookRows, kWorkbookColumns)),
        table, false);
    reporter.ShowStatus(
        Reporter::kResultPanel,
        texts.LangText(MainTextId::ExcelImport) +
            texts.LangText(error ? MainTextId::ReadWithFailures : MainTextId::Okay));
    return true;
}

std::vector<std::string> FormatTypeFile(const SensorTypeTable& table) {
    // The first two lines are the section and version markers that ReadTypeFile requires.
    std::vector<std::string> lines{"[TYPE OF SENSOR]", "[Dude Vavudov Monitor, Version: V2.50]",
                                   HeaderLine()};
    for (const tSensorType& entry : table) {
        // Only a negative Id leaves an entry out; an empty entry, with Id 255, is written like any
        // other.
        if (entry.Id >= 0) {
            lines.push_back(EntryLine(entry));
        }
    }
    return lines;
}

std::filesystem::path TypeFilePath(const std::filesystem::path& chosen) {
    const std::string upper = UpperFileName(chosen.filename().string());
    // The name keeps its case: on a file system that tells cases apart, another name is
    // another file.
    std::filesystem::path file = chosen;
    // The search is on the uppercased name, so "types.ini" and "a.ini.bak" keep their names,
    // "types" becomes "types.INI", and "types.txt" becomes "types.txt.INI".
    if (upper.find(".INI") == std::string::npos) {
        file += ".INI";
    }
    return file;
}

bool WriteTypeFile(const std::filesystem::path& chosen, SensorTypeTable& table, const Texts& texts,
                   Reporter& reporter) {
    const std::filesystem::path file = TypeFilePath(chosen);
    const std::string label = texts.LangText(MainTextId::TextExport);
    reporter.ShowStatus(Reporter::kResultPanel,
                        label + texts.LangText(MainTextId::WriteInFile) + file.string());
    std::error_code ec;
    // Only a file is replaced: a directory of that name stays, and the write fails.
    if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec)) {
        reporter.ShowStatus(Reporter::kResultPanel,
                            label + texts.LangText(MainTextId::WriteProtected) + FileNameOf(file));
        return false;
    }
    // Existing installations cannot read a negative model back; the table keeps what the file
    // says.
    for (tSensorType& entry : table) {
        // This runs before the write, so the table keeps the change even if the write then fails.
        if (entry.Id >= 0 && entry.Model < 0) {
            entry.Model = 0;
        }
    }
    // A failed write is reported as write-protected when IsRefusal accepts the error code, and as
    // an I/O error otherwise.
    if (const std::error_code error = WriteTextLines(file, FormatTypeFile(table))) {
        reporter.ShowStatus(Reporter::kResultPanel,
                            label +
                                texts.LangText(IsRefusal(error) ? MainTextId::WriteProtected
                                                                : MainTextId::IoError) +
                                FileNameOf(file));
        return false;
    }
    reporter.ShowStatus(Reporter::kResultPanel, label + texts.LangText(MainTextId::Okay));
    return true;
}

} // namespace flow

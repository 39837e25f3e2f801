/*
 * Reads the first worksheet of an .xlsx archive into a Sheet through a SheetBuilder that enforces
 * the read limits. ReadXlsx takes the parts in a fixed order: the workbook and its relations for
 * the part paths and the date system, then the shared strings and number styles that cells refer
 * to by index, and last the sheet itself, streamed from its zip entry so progress is reported and
 * can stop the read. Each cell's text follows from its type attribute and, for numbers, from the
 * number kind of its style. Every failure returns before builder.Take, so the caller's sheet stays
 * as it was.
 */
#include "spreadsheet/xlsx_reader.h"

#include "spreadsheet/cell_number.h"
#include "spreadsheet/xml_part.h"

#include <optional>
#include <vector>

namespace flow {

namespace {

constexpr std::string_view kWorkbookPart = "xl/workbook.xml";
constexpr std::string_view kRelationsPart = "xl/_rels/workbook.xml.rels";
// The namespace of the id attribute on each <sheet> element, which names the relationship that
// points at the sheet's part.
constexpr std::string_view kRelationsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Days from 1 January 1904, where a workbook of the old Macintosh date system counts from.
constexpr double k1904Offset = 1462;

// Where the parts of the workbook lie, from its relations, and where its dates count from.
struct PartNames {
    // These paths are kept when the relations part cannot be read or has no matching entry.
    std::string sheet = "xl/worksheets/sheet1.xml";
    std::string sharedStrings = "xl/sharedStrings.xml";
    std::string styles = "xl/styles.xml";
    bool date1904 = false;
};

// Yields an empty string when the element has no such attribute.
std::string Attribute(QXmlStreamReader& reader, std::string_view name) {
    return reader.attributes()
        .value(QLatin1StringView(name.data(), name.size()))
        .toString()
        .toStdString();
}

// Compares the local name only, so a prefixed element such as x:sheet also counts as "sheet".
bool Named(QXmlStreamReader& reader, std::string_view name) {
    return reader.name() == QLatin1StringView(name.data(), name.size());
}

// Targets are relative to xl/ unless they start at the archive root: "worksheets/sheet1.xml" and
// "/xl/worksheets/sheet1.xml" both give "xl/worksheets/sheet1.xml".
std::string PartPath(const std::string& target) {
    return target.starts_with('/') ? target.substr(1) : "xl/" + target;
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// An archive without xl/workbook.xml is reported as NotAWorkbook; other read errors pass through.
WorkbookError ReadPartNames(const ZipArchive& archive, const ReadLimits& limits, PartNames& names) {
    std::string bytes;
    if (WorkbookError e = archive.Read(kWorkbookPart, limits.partBytes, bytes);
        e != WorkbookError::None) {
        return e == WorkbookError::NotFound ? WorkbookError::NotAWorkbook : e;
    }
    std::string sheetId;
    XmlPart workbook(bytes);
    // The loop ends at the first <sheet>, so only the first sheet's relationship id is kept, and
    // workbookPr counts only when it comes before that element.
    while (sheetId.empty() && workbook.NextElement()) {
        if (Named(workbook.reader(), "workbookPr")) {
            const std::string system = Attribute(workbook.reader(), "date1904");
            // Both spellings of true in XML Schema booleans, "1" and "true", switch to the 1904
            // date system.
            names.date1904 = system == "1" || system == "true";
        } else if (Named(workbook.reader(), "sheet")) {
            sheetId = workbook.reader()
                          .attributes()
                          .value(QLatin1StringView(kRelationsNamespace.data(),
                                                   kRelationsNamespace.size()),
                                 QLatin1StringView("id"))
                          .toString()
                          .toStdString();
        }
    }
    if (WorkbookError e = workbook.Finish(); e != WorkbookError::None) {
        return e;
    }
    // Any failure to read the relations part, not only its absence, keeps the default paths.
    if (archive.Read(kRelationsPart, limits.partBytes, bytes) != WorkbookError::None) {
        return WorkbookError::None; // the parts lie where they usually do
    }
    XmlPart relations(bytes);
    while (relations.NextElement()) {
        QXmlStreamReader& r = relations.reader();
        if (!Named(r, "Relationship")) {
            continue;
        }
        const std::string type = Attribute(r, "Type");
        const std::string target = Attribute(r, "Target");
        // The first sheet's own relationship is matched by id; the others by type suffix, so a
        // later sharedStrings or styles relation overrides an earlier one.
        if (!sheetId.empty() && Attribute(r, "Id") == sheetId) {
            names.sheet = PartPath(target);
        } else if (EndsWith(type, "/sharedStrings")) {
            names.sharedStrings = PartPath(target);
        } else if (EndsWith(type, "/styles")) {
            names.styles = PartPath(target);
        }
    }
    return relations.Finish();
}

// The text of a string item: its runs, without the phonetic hints.
std::string StringItemText(XmlPart& part) {
    return part.ElementText([](QXmlStreamReader& r) { return !Named(r, "rPh"); });
}

// A missing part leaves `strings` empty, which is no error until a cell of type "s" needs it; an
// existing but empty part gives an empty table.
WorkbookError ReadSharedStrings(const ZipArchive& archive, const std::string& name,
                                const ReadLimits& limits, SheetBuilder& builder,
                                std::optional<std::vector<std::string>>& strings) {
    std::string bytes;
    if (WorkbookError e = archive.Read(name, limits.partBytes, bytes); e != WorkbookError::None) {
        return e == WorkbookError::NotFound ? WorkbookError::None : e;
    }
    strings.emplace();
    XmlPart part(bytes);
    while (part.NextElement()) {
        if (!Named(part.reader(), "si")) {
            continue;
        }
        strings->push_back(StringItemText(part));
        // Each string is charged as one cell plus its bytes, so a huge string table hits the
        // limits before the sheet is read.
        if (WorkbookError e = builder.Charge(1, static_cast<std::int64_t>(strings->back().size()));
            e != WorkbookError::None) {
            return e;
        }
    }
    return part.Finish();
}

// What a cell style makes of its numbers.
struct NumberStyle {
    NumberKind kind = NumberKind::Number;
    std::optional<int> decimals; // the places it shows; nothing for the general format
};

// The number style of each cell style.
WorkbookError ReadNumberStyles(const ZipArchive& archive, const std::string& name,
                               const ReadLimits& limits, std::vector<NumberStyle>& styles) {
    std::string bytes;
    if (WorkbookError e = archive.Read(name, limits.partBytes, bytes); e != WorkbookError::None) {
        return e == WorkbookError::NotFound ? WorkbookError::None : e;
    }
    std::vector<std::pair<int, std::string>> custom;
    std::vector<int> formatIds;
    // Only <xf> elements inside <cellXfs> are collected, because cells' s attributes index that
    // list; <cellStyleXfs> and <dxfs> hold <xf> elements too and clear the flag.
    bool inCellFormats = false;
    XmlPart part(bytes);
    while (part.NextElement()) {
        QXmlStreamReader& r = part.reader();
        if (Named(r, "numFmt")) {
            // atoi gives 0 for a missing or non-numeric id.
            custom.emplace_back(std::atoi(Attribute(r, "numFmtId").c_str()),
                                Attribute(r, "formatCode"));
        } else if (Named(r, "cellXfs")) {
            inCellFormats = true;
        } else if (Named(r, "cellStyleXfs") || Named(r, "dxfs")) {
            inCellFormats = false;
        } else if (Named(r, "xf") && inCellFormats) {
            // The number of cell formats is capped by the cell limit, so a styles part cannot grow
            // this list without bound.
            if (static_cast<std::int64_t>(formatIds.size()) >= limits.cells) {
                return WorkbookError::TooManyCells;
            }
            formatIds.push_back(std::atoi(Attribute(r, "numFmtId").c_str()));
        }
    }
    // A custom <numFmt> with the same id replaces the built-in meaning; the inner loop does not
    // break, so the last matching custom entry wins.
    for (int id : formatIds) {
        NumberStyle style{BuiltInFormatKind(id), BuiltInFormatDecimals(id)};
        for (const auto& [customId, code] : custom) {
            if (customId == id) {
                style = {FormatCodeKind(code), FormatCodeDecimals(code)};
            }
        }
        styles.push_back(style);
    }
    return part.Finish();
}

// "B12" as row 12, column 2; nothing when it is no cell reference.
std::optional<std::pair<std::int64_t, std::int64_t>> ParseReference(std::string_view ref) {
    // Only upper-case letters count, at most four, then at most eight digits: "B12" gives column
    // 2, row 12; "AA1" gives column 1 * 26 + 1 = 27.
    std::int64_t column = 0;
    std::size_t i = 0;
    for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && i < 4; ++i) {
        column = column * 26 + (ref[i] - 'A' + 1);
    }
    std::int64_t row = 0;
    const std::size_t digits = i;
    for (; i < ref.size() && ref[i] >= '0' && ref[i] <= '9' && i - digits < 8; ++i) {
        row = row * 10 + (ref[i] - '0');
    }
    // Needs at least one letter, at least one digit and nothing left over, so "B", "12", "b12",
    // "$B$12" and a reference with a fifth letter or ninth digit all give nothing.
    if (digits == 0 || i == digits || i != ref.size()) {
        return std::nullopt;
    }
    return std::pair{row, column};
}

// A row or column number attribute; nothing when it is not a number.
std::optional<std::int64_t> ParseIndex(const std::string& text) {
    // Nine digits at most keep stoll in range; "", "-1" and "1e3" give nothing.
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return std::stoll(text);
}

struct CellValue {
    std::string type;
    std::string value;      // of <v>
    std::string inlineText; // of <is>
};

// Called with the reader on <c>'s start tag; depth counts open elements and reaches 0 at </c>. <v>
// and <is> go to their own text readers without changing depth, while any other child, such as
// <f>, raises it so that its end tag is balanced.
CellValue ReadCell(XmlPart& part) {
    CellValue cell;
    cell.type = Attribute(part.reader(), "t");
    int depth = 1;
    QXmlStreamReader& r = part.reader();
    while (depth > 0 && !r.atEnd()) {
        const QXmlStreamReader::TokenType token = part.Next();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::StartElement) {
            if (Named(r, "v")) {
                cell.value = part.ElementText([](QXmlStreamReader&) { return true; });
            } else if (Named(r, "is")) {
                cell.inlineText = StringItemText(part);
            } else {
                ++depth;
            }
        } else if (token == QXmlStreamReader::DTD) {
            break;
        }
    }
    return cell;
}

} // namespace

// Decided only by the presence of xl/workbook.xml.
bool IsXlsx(const ZipArchive& archive) {
    return archive.Has(kWorkbookPart);
}

WorkbookError ReadXlsx(const ZipArchive& archive, const ReadLimits& limits, Sheet& sheet,
                       const ReadProgress& progress) {
    PartNames names;
    if (WorkbookError e = ReadPartNames(archive, limits, names); e != WorkbookError::None) {
        return e;
    }
    SheetBuilder builder(limits);
    std::optional<std::vector<std::string>> strings;
    if (WorkbookError e = ReadSharedStrings(archive, names.sharedStrings, limits, builder, strings);
        e != WorkbookError::None) {
        return e;
    }
    std::vector<NumberStyle> styles;
    if (WorkbookError e = ReadNumberStyles(archive, names.styles, limits, styles);
        e != WorkbookError::None) {
        return e;
    }
    // The sheet is the one part that grows with the rows, so it is read piece by piece.
    std::optional<ZipEntry> entry;
    // Unlike a missing workbook part, a missing sheet part means a workbook that is damaged.
    if (WorkbookError e = archive.Open(names.sheet, limits.partBytes, entry);
        e != WorkbookError::None) {
        return e == WorkbookError::NotFound ? WorkbookError::Damaged : e;
    }
    // The source holds `entry` by reference, so the entry has to outlive `part`; both live to the
    // end of this function.
    XmlPart part(EntrySource(*entry, progress));
    std::int64_t row = 0;
    std::int64_t column = 0;
    while (part.NextElement()) {
        QXmlStreamReader& r = part.reader();
        if (Named(r, "dimension")) {
            // A sheet that claims more than a sheet may hold is not read at all.
            const std::string ref = Attribute(r, "ref");
            // The corner is what follows the colon: "A1:C10" gives C10, row 10, column 3; a single
            // "A1" is taken whole. An empty Put only tests that corner against the limits.
            const std::string last =
                ref.substr(ref.find(':') == std::string::npos ? 0 : ref.find(':') + 1);
            const auto corner = ParseReference(last);
            if (corner && builder.Put(corner->first, corner->second, {}) != WorkbookError::None) {
                return WorkbookError::BeyondLimits;
            }
        } else if (Named(r, "col")) {
            const auto max = ParseIndex(Attribute(r, "max"));
            // An empty Put in row 1 tests the column count; a missing or non-numeric max is
            // Damaged, a number past the limits BeyondLimits.
            if (!max || builder.Put(1, *max, {}) != WorkbookError::None) {
                return max ? WorkbookError::BeyondLimits : WorkbookError::Damaged;
            }
        } else if (Named(r, "row")) {
            const std::string number = Attribute(r, "r");
            // A row without r follows the previous one, starting at 1; resetting column lets its
            // unnumbered cells start at column 1.
            const auto parsed = number.empty() ? std::optional(row + 1) : ParseIndex(number);
            if (!parsed) {
                return WorkbookError::Damaged;
            }
            row = *parsed;
            column = 0;
        } else if (Named(r, "c")) {
            const std::string ref = Attribute(r, "r");
            const std::string style = Attribute(r, "s");
            if (ref.empty()) {
                // A cell without r takes the column after the previous cell in the same row.
                ++column;
            } else {
                const auto at = ParseReference(ref);
                if (!at) {
                    return WorkbookError::Damaged;
                }
                row = at->first;
                column = at->second;
            }
            const CellValue cell = ReadCell(part);
            std::string text;
            if (cell.type == "s") {
                const auto index = ParseIndex(cell.value);
                // The value is an index into the shared strings: no table, a non-numeric value or
                // an index past its end gives MissingSharedStrings.
                if (!strings || !index || *index >= static_cast<std::int64_t>(strings->size())) {
                    return WorkbookError::MissingSharedStrings;
                }
                text = (*strings)[static_cast<std::size_t>(*index)];
            } else if (cell.type == "inlineStr") {
                text = cell.inlineText;
            } else if (cell.type == "b") {
                // "1" is TRUE; any other value, including an empty one, is FALSE.
                text = cell.value == "1" ? "TRUE" : "FALSE";
            } else if (cell.type == "n" || cell.type.empty()) {
                // The stored number in full, whatever its format rounds it to on the screen.
                const auto index = ParseIndex(style);
                // A cell without a usable style index, or one past the style list, is shown as a
                // general number without fixed decimals.
                const NumberStyle shown = index && *index < static_cast<std::int64_t>(styles.size())
                                              ? styles[static_cast<std::size_t>(*index)]
                                              : NumberStyle{};
                const std::optional<double> number = CellNumber(cell.value);
                if (!number) {
                    // A value that is no number is kept as stored.
                    text = cell.value;
                } else if (shown.kind == NumberKind::Number) {
                    text = NumberText(*number, shown.decimals);
                } else {
                    // Serials of a 1904 workbook are moved onto the 1900 count: serial 0 there is
                    // read as serial 1462.
                    text = SerialText(*number + (names.date1904 ? k1904Offset : 0), shown.kind);
                }
            } else if (cell.type == "d") {
                text = IsoDateTimeText(cell.value).value_or(cell.value);
            } else {
                text = cell.value; // formula strings, errors
            }
            // Each cell is charged against the limits as it is put, so an oversized sheet stops
            // mid-read.
            if (WorkbookError e = builder.Put(row, column, text); e != WorkbookError::None) {
                return e;
            }
        }
    }
    if (WorkbookError e = part.Finish(); e != WorkbookError::None) {
        return e;
    }
    // Reached only after the whole sheet parsed without error, so a failed read never touches
    // `sheet`.
    sheet = builder.Take();
    return WorkbookError::None;
}

} // namespace flow

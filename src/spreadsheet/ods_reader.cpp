/*
 * Reads the first table of an OpenDocument spreadsheet's content part into a Sheet, one element at
 * a time as XmlPart hands them over. ReadOds tracks the current row, its repeat count and the next
 * column, and passes each cell to a SheetBuilder together with how many rows and columns it
 * covers. For each cell, StoredValue takes the typed value from the cell's attributes first, and
 * only then does CellText read on through the cell's paragraphs. That order is needed because
 * reading the text moves the reader past the cell's start element and its attributes.
 */
#include "spreadsheet/ods_reader.h"

#include "spreadsheet/cell_number.h"
#include "spreadsheet/xml_part.h"

namespace flow {

namespace {

constexpr std::string_view kContentPart = "content.xml";
constexpr std::string_view kTableNamespace = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view kTextNamespace = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr std::string_view kOfficeNamespace = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
// Caps one text:s element, so that a count such as c="5000" adds 1000 blanks, not 5000.
constexpr std::int64_t kMaxSpaces = 1000;

QLatin1StringView View(std::string_view text) {
    return QLatin1StringView(text.data(), static_cast<qsizetype>(text.size()));
}

bool Is(QXmlStreamReader& r, std::string_view ns, std::string_view name) {
    return r.namespaceUri() == View(ns) && r.name() == View(name);
}

// A count attribute such as table:number-rows-repeated; 1 when absent, nothing when invalid.
std::optional<std::int64_t> Repeat(QXmlStreamReader& r, std::string_view ns,
                                   std::string_view name) {
    // An empty or absent attribute counts as 1, and so does a repeat of "1". Zero, a negative
    // number or text that is no number gives nothing, which the callers treat as damage.
    const QStringView text = r.attributes().value(View(ns), View(name));
    if (text.isEmpty()) {
        return 1;
    }
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value < 1) {
        return std::nullopt;
    }
    return value;
}

// The text a cell shows: its paragraphs joined by line breaks, with spaces, tabs and line breaks
// of the paragraphs; annotations are left out.
std::string CellText(XmlPart& part) {
    QXmlStreamReader& r = part.reader();
    std::string text;
    // Depth 1 is the cell element itself. The loop ends once the cell's own end element has been
    // read, so the reader is left just past the cell.
    int depth = 1;
    int paragraphs = 0;
    while (depth > 0 && !r.atEnd()) {
        const QXmlStreamReader::TokenType token = part.Next();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::Characters && depth > 1) {
            // Only characters inside a child element count, so blanks sitting directly in the cell
            // between paragraphs are not added.
            text += r.text().toString().toStdString();
        } else if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (Is(r, kOfficeNamespace, "annotation")) {
                // ElementText is handed the annotation so that its text never reaches `text`. The
                // depth raised above is then lowered again, so the annotation is not counted as an
                // open element.
                part.ElementText([](QXmlStreamReader&) { return false; });
                --depth;
                continue;
            }
            if (Is(r, kTextNamespace, "p") || Is(r, kTextNamespace, "h")) {
                // Only paragraphs after the first get a line break before them, so paragraphs "a"
                // and "b" give "a\nb".
                if (paragraphs++ > 0) {
                    text += '\n';
                }
            } else if (Is(r, kTextNamespace, "s")) {
                // An invalid count here adds one blank rather than failing the read.
                const std::int64_t count = Repeat(r, kTextNamespace, "c").value_or(1);
                text.append(static_cast<std::size_t>(std::min(count, kMaxSpaces)), ' ');
            } else if (Is(r, kTextNamespace, "tab")) {
                text += '\t';
            } else if (Is(r, kTextNamespace, "line-break")) {
                text += '\n';
            }
        }
    }
    return text;
}

std::string Attribute(QXmlStreamReader& r, std::string_view name) {
    return r.attributes().value(View(kOfficeNamespace), View(name)).toString().toStdString();
}

// A cell's stored value, whatever its style shows of it: a number in full, a date or time as the
// table writes them; nothing for text, whose paragraphs are the value, and for a value that is
// missing or not understood, where the shown text is the best there is.
std::optional<std::string> StoredValue(QXmlStreamReader& r) {
    const std::string type = Attribute(r, "value-type");
    // The number is written in full in the general format, whatever the style shows. A percentage
    // stored as 0.25 becomes "0.25", not "25%".
    if (type == "float" || type == "percentage" || type == "currency") {
        const std::optional<double> number = CellNumber(Attribute(r, "value"));
        return number ? std::optional(NumberText(*number, std::nullopt)) : std::nullopt;
    }
    if (type == "date" || type == "time") {
        return IsoDateTimeText(Attribute(r, type == "date" ? "date-value" : "time-value"));
    }
    if (type == "boolean") {
        const std::string value = Attribute(r, "boolean-value");
        // A missing or unrecognised boolean value reads as "FALSE".
        return value == "true" || value == "1" ? "TRUE" : "FALSE";
    }
    return std::nullopt;
}

} // namespace

bool IsOds(const ZipArchive& archive) {
    return archive.Has(kContentPart);
}

WorkbookError ReadOds(const ZipArchive& archive, const ReadLimits& limits, Sheet& sheet,
                      const ReadProgress& progress) {
    // The content grows with the rows, so it is read piece by piece.
    std::optional<ZipEntry> entry;
    if (WorkbookError e = archive.Open(kContentPart, limits.partBytes, entry);
        e != WorkbookError::None) {
        // A zip without a content part is not an .ods file at all, so NotFound becomes
        // NotAWorkbook.
        return e == WorkbookError::NotFound ? WorkbookError::NotAWorkbook : e;
    }
    SheetBuilder builder(limits);
    XmlPart part(EntrySource(*entry, progress));
    bool inTable = false;
    bool tableSeen = false;
    std::int64_t columns = 0; // declared by the column elements
    std::int64_t row = 0;     // the last row begun
    std::int64_t rowRepeat = 1;
    std::int64_t column = 0; // the next cell's column
    while (part.NextElement()) {
        QXmlStreamReader& r = part.reader();
        if (Is(r, kTableNamespace, "table")) {
            if (tableSeen) {
                // The loop stops at the start of a second table, so the rest of the content is
                // never parsed.
                break; // only the first table is the sheet
            }
            inTable = tableSeen = true;
            continue;
        }
        if (!inTable) {
            continue;
        }
        if (Is(r, kTableNamespace, "table-column")) {
            const auto repeat = Repeat(r, kTableNamespace, "number-columns-repeated");
            if (!repeat) {
                return WorkbookError::Damaged;
            }
            // Each step adds at most one more than the limit, so a repeat near the int64 maximum
            // cannot overflow the sum. A single step that large already takes the total past the
            // limit.
            columns += std::min<std::int64_t>(*repeat, kMaxSheetColumns + 1);
            if (columns > kMaxSheetColumns) {
                return WorkbookError::BeyondLimits;
            }
        } else if (Is(r, kTableNamespace, "table-row")) {
            const auto repeat = Repeat(r, kTableNamespace, "number-rows-repeated");
            if (!repeat) {
                return WorkbookError::Damaged;
            }
            // The new row starts after all the repeats of the row before. For example, a first row
            // repeated 3 times covers rows 1 to 3, so the next row is 4.
            row += rowRepeat;
            rowRepeat = *repeat;
            column = 1;
            // Put with empty text only checks the limits. Because it refuses a row past the last
            // sheet row, `row` stays small enough that the addition above cannot overflow.
            if (WorkbookError e = builder.Put(row, 1, {}, rowRepeat); e != WorkbookError::None) {
                return e;
            }
        } else if (Is(r, kTableNamespace, "table-cell") ||
                   Is(r, kTableNamespace, "covered-table-cell")) {
            const auto repeat = Repeat(r, kTableNamespace, "number-columns-repeated");
            // A cell that comes before any row has no row to go in.
            if (!repeat || row == 0) {
                return WorkbookError::Damaged;
            }
            // StoredValue has to run before CellText, because CellText moves the reader past the
            // cell's attributes. CellText is still called when a stored value exists, so that the
            // cell's content is consumed.
            const std::optional<std::string> value = StoredValue(r);
            const std::string shown = CellText(part);
            const std::string& text = value ? *value : shown;
            if (WorkbookError e = builder.Put(row, column, text, rowRepeat, *repeat);
                e != WorkbookError::None) {
                return e;
            }
            // Put has already refused a cell that ends past the last sheet column, so this sum
            // stays bounded.
            column += *repeat;
        }
    }
    // Any error that Finish reports takes priority over the check for a missing table.
    if (WorkbookError e = part.Finish(); e != WorkbookError::None) {
        return e;
    }
    if (!tableSeen) {
        return WorkbookError::NotAWorkbook;
    }
    sheet = builder.Take();
    return WorkbookError::None;
}

} // namespace flow

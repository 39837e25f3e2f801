#include "spreadsheet/ods_reader.h"

#include "spreadsheet/xml_part.h"

namespace flow {

namespace {

constexpr std::string_view kContentPart = "content.xml";
constexpr std::string_view kTableNamespace = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view kTextNamespace = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr std::string_view kOfficeNamespace = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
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
    int depth = 1;
    int paragraphs = 0;
    while (depth > 0 && !r.atEnd()) {
        const QXmlStreamReader::TokenType token = r.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::Characters && depth > 1) {
            text += r.text().toString().toStdString();
        } else if (token == QXmlStreamReader::StartElement) {
            if (Is(r, kOfficeNamespace, "annotation")) {
                r.skipCurrentElement();
                continue;
            }
            ++depth;
            if (Is(r, kTextNamespace, "p") || Is(r, kTextNamespace, "h")) {
                if (paragraphs++ > 0) {
                    text += '\n';
                }
            } else if (Is(r, kTextNamespace, "s")) {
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

} // namespace

bool IsOds(const ZipArchive& archive) {
    return archive.Has(kContentPart);
}

WorkbookError ReadOds(const ZipArchive& archive, const ReadLimits& limits, Sheet& sheet) {
    std::string bytes;
    if (WorkbookError e = archive.Read(kContentPart, limits.partBytes, bytes);
        e != WorkbookError::None) {
        return e == WorkbookError::NotFound ? WorkbookError::NotAWorkbook : e;
    }
    SheetBuilder builder(limits);
    XmlPart part(bytes);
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
            columns += std::min<std::int64_t>(*repeat, kMaxSheetColumns + 1);
            if (columns > kMaxSheetColumns) {
                return WorkbookError::BeyondLimits;
            }
        } else if (Is(r, kTableNamespace, "table-row")) {
            const auto repeat = Repeat(r, kTableNamespace, "number-rows-repeated");
            if (!repeat) {
                return WorkbookError::Damaged;
            }
            row += rowRepeat;
            rowRepeat = *repeat;
            column = 1;
            if (WorkbookError e = builder.Put(row, 1, {}, rowRepeat); e != WorkbookError::None) {
                return e;
            }
        } else if (Is(r, kTableNamespace, "table-cell") ||
                   Is(r, kTableNamespace, "covered-table-cell")) {
            const auto repeat = Repeat(r, kTableNamespace, "number-columns-repeated");
            if (!repeat || row == 0) {
                return WorkbookError::Damaged;
            }
            const std::string text = CellText(part);
            if (WorkbookError e = builder.Put(row, column, text, rowRepeat, *repeat);
                e != WorkbookError::None) {
                return e;
            }
            column += *repeat;
        }
    }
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

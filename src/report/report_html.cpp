/*
 * Renders a SensorReport as one self-contained HTML page. SensorReportHtml writes the head with
 * the embedded style, then walks the sections, and hands each block to the HtmlWriter overload for
 * the type that block holds. Each overload appends to the writer's shared string out. Every text
 * taken from the report passes through Escaped before it enters the markup. Diagrams are painted
 * through QSvgGenerator into memory and embedded as inline SVG.
 */
#include "report/report_html.h"

#include <QBuffer>
#include <QPainter>
#include <QString>
#include <QSvgGenerator>

#include <algorithm>

namespace flow {

namespace {

// Qt's toHtmlEscaped turns <, >, & and the double quote into entities; going through QString keeps
// UTF-8 input as UTF-8.
std::string Escaped(const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped().toStdString();
}

// Wraps each cell in `tag`, th or td; for example, Cells("td", {"a", "b"}) gives
// <tr><td>a</td><td>b</td></tr>.
std::string Cells(const char* tag, const std::vector<std::string>& cells) {
    std::string row = "<tr>";
    for (const std::string& cell : cells) {
        row += std::string("<") + tag + ">" + Escaped(cell) + "</" + tag + ">";
    }
    return row + "</tr>\n";
}

// Size and view box both come from diagram.size, so the drawing keeps the diagram's own units, and
// the style's max-width scales it to the page.
std::string Svg(const ReportDiagram& diagram) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(diagram.size.toSize());
    generator.setViewBox(QRectF(QPointF(0, 0), diagram.size));
    {
        QPainter painter(&generator);
        diagram.paint(painter);
    }
    std::string svg = bytes.toStdString();
    // Inline SVG takes the element alone, without the XML declaration before it.
    if (const std::size_t start = svg.find("<svg"); start != std::string::npos) {
        svg.erase(0, start);
    }
    return svg;
}

class HtmlWriter {
public:
    explicit HtmlWriter(const ReportFrame& frame) : frame_(frame) {}

    void Block(const std::vector<ReportField>& fields) {
        out += "<table class=\"fields\">\n";
        for (const ReportField& field : fields) {
            out += "<tr><th>" + Escaped(field.name) + "</th><td>" + Escaped(field.value) +
                   "</td></tr>\n";
        }
        out += "</table>\n";
    }
    void Block(const ReportParameterGroup& group) {
        out += "<h3>" + Escaped(group.caption) + "</h3>\n<table class=\"grid\">\n";
        std::vector<std::string> header = frame_.parameterHeader;
        // Rows carry a mark cell between standard value and control, so an empty header cell goes
        // in at index 4 to keep the columns aligned; this needs at least four captions in
        // parameterHeader.
        header.insert(header.begin() + 4, "");
        out += Cells("th", header);
        for (const ReportParameter& parameter : group.parameters) {
            // Differing rows get class "differs", which the style uses to colour the third and
            // fifth cells, value and mark, in red.
            const std::string mark = parameter.differs ? frame_.differsMark : std::string();
            out += std::string(parameter.differs ? "<tr class=\"differs\">" : "<tr>") + "<td>" +
                   Escaped(parameter.caption) + "</td><td>" + Escaped(parameter.unit) +
                   "</td><td>" + Escaped(parameter.value) + "</td><td>" +
                   Escaped(parameter.standard) + "</td><td>" + Escaped(mark) + "</td><td>" +
                   Escaped(parameter.control) + "</td></tr>\n";
        }
        out += "</table>\n";
        // The legend that explains the mark follows a group only when at least one of its
        // parameters differs.
        if (std::ranges::any_of(group.parameters, &ReportParameter::differs)) {
            out += "<p class=\"legend\">" + Escaped(frame_.differsLegend) + "</p>\n";
        }
    }
    void Block(const ReportTable& table) {
        out += "<table class=\"grid\">\n" + Cells("th", table.header);
        for (const std::vector<std::string>& row : table.rows) {
            out += Cells("td", row);
        }
        out += "</table>\n";
    }
    void Block(const ReportDiagram& diagram) {
        // An empty size gives no picture, so the diagram is left out, caption and all, as the PDF
        // does.
        if (diagram.size.isEmpty()) {
            return;
        }
        out += "<h3>" + Escaped(diagram.caption) + "</h3>\n<figure>" + Svg(diagram) + "</figure>\n";
    }

    std::string out;

private:
    const ReportFrame& frame_;
};

// The header row is the first child of a grid table but holds th cells, so striping starts with
// the second data row, as in the PDF.
constexpr const char* kStyle = R"(<style>
body { font-family: "DejaVu Sans", sans-serif; font-size: 10pt; max-width: 60em; margin: 2em auto; }
h1, h2 { color: #205090; border-bottom: 2px solid #205090; }
table { border-collapse: collapse; margin-bottom: 1em; }
th, td { padding: 0.1em 0.6em; text-align: left; }
table.grid th { background: #dde4ee; }
table.grid tr:nth-child(odd) td { background: #f3f5f8; }
tr.differs td:nth-child(3), tr.differs td:nth-child(5) { color: #b00000; font-weight: bold; }
p.legend { color: #b00000; font-size: 8pt; }
figure svg { max-width: 100%; height: auto; }
footer { margin-top: 2em; color: gray; border-top: 1px solid gray; }
</style>
)";

} // namespace

// Only the first section's heading becomes an h1; the page title and the footer both name the
// serial number.
std::string SensorReportHtml(const SensorReport& report) {
    HtmlWriter writer(report.frame);
    std::string& out = writer.out;
    out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" +
          Escaped(report.frame.title + " " + report.frame.serialNumber) + "</title>\n" + kStyle +
          "</head>\n<body>\n";
    bool first = true;
    for (const ReportSection& section : report.sections) {
        const char* tag = first ? "h1" : "h2";
        first = false;
        out += std::string("<") + tag + ">" + Escaped(section.heading) + "</" + tag + ">\n";
        for (const ReportBlock& block : section.blocks) {
            // std::visit calls the Block overload for the type the variant holds; each type the
            // variant can hold needs an overload here, or this does not compile.
            std::visit([&writer](const auto& content) { writer.Block(content); }, block);
        }
    }
    out += "<footer>" + Escaped(report.frame.serialNumberLabel + ": " + report.frame.serialNumber) +
           "</footer>\n</body>\n</html>\n";
    return out;
}

} // namespace flow

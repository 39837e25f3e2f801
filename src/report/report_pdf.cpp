/*
 * Lays out a SensorReport on A4 portrait pages of a QPdfWriter at 300 dots per inch, so every
 * length here is in dots, converted from millimetres by Mm. SensorReportPdf runs PdfLayout twice
 * over the same report. The first pass has no painter, so each drawing call returns early while
 * heights, page breaks and the page count are still worked out. The second pass draws with that
 * count, so each footer can give the total. Both passes break pages at the same points because
 * layout uses only font metrics taken from the writer. Blocks advance a running y_ down the page
 * and start a new page through Need or Row when the next piece would cross bottom_.
 */
#include "report/report_pdf.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <optional>

namespace flow {

namespace {

constexpr int kDotsPerInch = 300;
constexpr double kMarginMm = 15;
constexpr double kMmPerInch = 25.4;

// 25.4 mm is one inch, that is 300 dots, so Mm(10) is about 118.1 dots.
constexpr double Mm(double mm) {
    return mm * kDotsPerInch / kMmPerInch;
}

// Shares of the content width taken by a parameter row's columns: caption, unit, value, standard
// value, mark, control name.
constexpr std::array<double, 6> kParameterColumns{0.30, 0.08, 0.18, 0.18, 0.03, 0.23};
// Greatest height of a diagram; Block(ReportDiagram) also scales it to the content width, and the
// tighter limit wins.
constexpr double kLongestDiagramMm = 110;
constexpr double kCellPadding = Mm(0.5);
// The same red and stripe grey as the HTML style, so both forms of the report look alike.
constexpr QRgb kMarkColour = qRgb(0xB0, 0, 0);
constexpr QRgb kStripe = qRgb(0xF3, 0xF5, 0xF8);
// Rows that must fit below a heading, so that it never stands alone at the foot of a page.
constexpr int kRowsWithHeading = 3;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Every font in the report comes from here; setFamilies lets Qt fall back along the list when a
// family is not installed.
QFont ReportFont(double points, bool bold = false) {
    QFont font;
    // Fonts that every desktop has and that hold the umlauts and units of the texts.
    font.setFamilies({"DejaVu Sans", "Liberation Sans", "Noto Sans"});
    font.setPointSizeF(points);
    font.setBold(bold);
    // No ligatures: a control name copied from the report ("CBIn_Config") must read as typed.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Lays out the report page by page. It runs twice: once only counting, so that every footer can
// name the number of pages, then drawing.
class PdfLayout {
public:
    // A null painter makes the counting pass, where `pages` is 0 because no footer is drawn.
    // bottom_ leaves the last 8 mm of the writer's height free for the footer.
    PdfLayout(QPdfWriter& writer, QPainter* painter, int pages)
        : writer_(writer), painter_(painter), pages_(pages), width_(writer.width()),
          bottom_(writer.height() - Mm(8)) {}

    // The first page starts before any section, and the last page's footer is drawn here, because
    // NewPage draws a footer only for the page it leaves.
    void Report(const SensorReport& report) {
        frame_ = &report.frame;
        StartPage();
        for (const ReportSection& section : report.sections) {
            Section(section);
        }
        Footer();
    }
    // After Report, this is the number of pages used; StartPage counts them in both passes.
    int pages() const { return page_; }

private:
    void StartPage() {
        ++page_;
        y_ = 0;
    }
    // The footer of the page being left is drawn first. In the counting pass no page is added to
    // the writer, so the PDF holds only the drawing pass's pages.
    void NewPage() {
        Footer();
        if (painter_ != nullptr) {
            writer_.newPage();
        }
        StartPage();
    }
    void Footer() {
        if (painter_ == nullptr) {
            return;
        }
        const QFont font = ReportFont(8);
        painter_->setFont(font);
        painter_->setPen(QPen(Qt::gray, Mm(0.2)));
        const double top = writer_.height() - Mm(5);
        painter_->drawLine(QPointF(0, top), QPointF(width_, top));
        painter_->setPen(Qt::black);
        const QRectF line(0, top + Mm(1), width_, Mm(4));
        painter_->drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                           Q(frame_->serialNumberLabel + ": " + frame_->serialNumber));
        // pageOf's lowest place marker gets this page number and the next marker gets the total
        // from the counting pass.
        painter_->drawText(line, Qt::AlignRight | Qt::AlignVCenter,
                           Q(frame_->pageOf).arg(page_).arg(pages_));
    }
    // Room for `height` more on this page, or a new page.
    void Need(double height) {
        // The `y_ > 0` test stops a piece taller than a page from breaking again and again: at the
        // top of a page it is placed anyway and runs past bottom_.
        if (y_ + height > bottom_ && y_ > 0) {
            NewPage();
        }
    }
    double LineHeight(const QFont& font) const {
        // Line pitch is 1.35 times the font height, measured against the writer so that it comes
        // out in the writer's dots.
        return QFontMetricsF(font, &writer_).height() * 1.35;
    }
    // Draws `text` in `box`, wrapped at blanks where the box is too narrow, its first line at
    // the top, so that the cells of a row share their first baseline.
    void Text(const QRectF& box, const QFont& font, const std::string& text,
              const QColor& color = Qt::black) {
        if (painter_ == nullptr) {
            return;
        }
        painter_->setFont(font);
        painter_->setPen(color);
        // Half the extra leading goes above the text, so text of different sizes in one row still
        // starts near the top of its cell.
        const double gap = (LineHeight(font) - QFontMetricsF(font, &writer_).height()) / 2;
        painter_->drawText(box.adjusted(kCellPadding, gap, -kCellPadding, 0),
                           Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Q(text));
    }
    // The height `text` takes in a box of that width.
    double TextHeight(double width, const QFont& font, const std::string& text) const {
        const QRectF wrapped =
            QFontMetricsF(font, &writer_)
                .boundingRect(QRectF(0, 0, width - 2 * kCellPadding, 1e6),
                              Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Q(text));
        // Adds the whole extra leading to the wrapped height. For font height h, one line gives h
        // + 0.35h, which is exactly LineHeight, so a one-line cell is one line tall.
        return wrapped.height() + LineHeight(font) - QFontMetricsF(font, &writer_).height();
    }
    void Shade(const QRectF& box, const QColor& color) {
        if (painter_ != nullptr) {
            painter_->fillRect(box, color);
        }
    }

    void Section(const ReportSection& section) {
        // Only the report's first heading, at the very top of page 1, is drawn as the large title.
        const bool title = y_ == 0 && page_ == 1;
        const QFont font = ReportFont(title ? 18 : 13, true);
        const double height = LineHeight(font) * (title ? 1.4 : 1.2);
        // The heading must fit together with three rows of 8-point text, to keep it with what
        // follows. The 4 mm gap is added only below earlier content, never at the top of a page.
        Need(height + kRowsWithHeading * LineHeight(ReportFont(8)));
        if (y_ > 0) {
            y_ += Mm(4);
        }
        Text(QRectF(0, y_, width_, height), font, section.heading);
        y_ += height;
        if (painter_ != nullptr) {
            painter_->setPen(QPen(QColor(0x20, 0x50, 0x90), Mm(0.4)));
            painter_->drawLine(QPointF(0, y_), QPointF(width_, y_));
        }
        y_ += Mm(2);
        for (const ReportBlock& block : section.blocks) {
            std::visit([this](const auto& content) { Block(content); }, block);
        }
    }

    void Block(const std::vector<ReportField>& fields) {
        const QFont value = ReportFont(9);
        // The name column is fixed at 60 mm and values take the rest; names are drawn in bold
        // black through the emphasised flags.
        const std::vector<double> columns{Mm(60), width_ - Mm(60)};
        for (const ReportField& field : fields) {
            Row(columns, {field.name, field.value}, value, {true, false}, Qt::black);
        }
        y_ += Mm(2);
    }

    // A row is as tall as its tallest wrapped cell, and never less than one line.
    double RowHeight(const std::vector<double>& columns, const std::vector<std::string>& cells,
                     const QFont& font) const {
        double height = LineHeight(font);
        for (std::size_t i = 0; i < cells.size() && i < columns.size(); ++i) {
            height = std::max(height, TextHeight(columns[i], font, cells[i]));
        }
        return height;
    }

    // One row of cells in columns of the given widths, on this page or the next; emphasised
    // cells in bold and in `emphasis` colour. `shade` fills the row first.
    void Row(const std::vector<double>& columns, const std::vector<std::string>& cells,
             const QFont& font, const std::vector<bool>& emphasised, const QColor& emphasis,
             const std::optional<QColor>& shade = std::nullopt,
             const std::function<void()>& onNewPage = {}) {
        const double height = RowHeight(columns, cells, font);
        // After a page break, onNewPage draws the table's header again on the new page before the
        // row itself.
        if (y_ + height > bottom_ && y_ > 0) {
            NewPage();
            if (onNewPage) {
                onNewPage();
            }
        }
        if (shade) {
            // The stripe spans the sum of the column widths, not the page width.
            Shade(QRectF(0, y_, std::accumulate(columns.begin(), columns.end(), 0.0), height),
                  *shade);
        }
        double x = 0;
        for (std::size_t i = 0; i < cells.size() && i < columns.size(); ++i) {
            // Cells past the end of `emphasised` stay plain; a font that is already bold, as in
            // header rows, stays bold.
            const bool strong = i < emphasised.size() && emphasised[i];
            QFont cellFont = font;
            cellFont.setBold(font.bold() || strong);
            Text(QRectF(x, y_, columns[i], height), cellFont, cells[i],
                 strong ? emphasis : QColor(Qt::black));
            x += columns[i];
        }
        y_ += height;
    }

    void Header(const std::vector<double>& columns, const std::vector<std::string>& header) {
        // Header rows are 8-point bold on light blue. They get no repeat callback, so a header row
        // that itself breaks a page is not doubled.
        Row(columns, header, ReportFont(8, true), {}, Qt::black, QColor(0xDD, 0xE4, 0xEE));
    }

    void Block(const ReportParameterGroup& group) {
        const QFont caption = ReportFont(10, true);
        const QFont font = ReportFont(8);
        std::vector<double> columns;
        for (const double share : kParameterColumns) {
            columns.push_back(share * width_);
        }
        std::vector<std::string> header = frame_->parameterHeader;
        // The same empty mark column as in the HTML; this needs at least four captions in
        // parameterHeader.
        header.insert(header.begin() + 4, "");
        // Caption, header and three rows must fit together, so a group's caption starts a new page
        // rather than stand alone at the foot of one.
        Need(LineHeight(caption) + (kRowsWithHeading + 1) * LineHeight(font));
        Text(QRectF(0, y_, width_, LineHeight(caption)), caption, group.caption);
        y_ += LineHeight(caption);
        Header(columns, header);
        bool shaded = false;
        for (const ReportParameter& parameter : group.parameters) {
            const std::string mark = parameter.differs ? frame_->differsMark : std::string();
            // Stripes alternate, starting unstriped. In a differing row the value and mark cells
            // are bold red. The callback repeats the header after a break and refers to this
            // call's columns and header.
            Row(columns,
                {parameter.caption, parameter.unit, parameter.value, parameter.standard, mark,
                 parameter.control},
                font, {false, false, parameter.differs, false, parameter.differs}, kMarkColour,
                shaded ? std::optional<QColor>(kStripe) : std::nullopt,
                [&] { Header(columns, header); });
            shaded = !shaded;
        }
        if (std::ranges::any_of(group.parameters, &ReportParameter::differs)) {
            const QFont legend = ReportFont(7);
            // The legend is one line high, so it moves to the next page only when that line does
            // not fit.
            Need(LineHeight(legend));
            Text(QRectF(0, y_, width_, LineHeight(legend)), legend, frame_->differsLegend,
                 kMarkColour);
            y_ += LineHeight(legend);
        }
        y_ += Mm(3);
    }

    void Block(const ReportTable& table) {
        const QFont font = ReportFont(8);
        // Columns as wide as their widest text, shrunk together where the page is narrower.
        const QFontMetricsF metrics(ReportFont(8, true), &writer_);
        // Each column starts at 10 mm and widens to its widest cell, measured in bold 8-point,
        // plus 3 mm; measuring in bold covers the header. Cells past the header's count are
        // ignored.
        std::vector<double> columns(table.header.size(), Mm(10));
        auto widen = [&](const std::vector<std::string>& cells) {
            for (std::size_t i = 0; i < cells.size() && i < columns.size(); ++i) {
                columns[i] = std::max(columns[i], metrics.horizontalAdvance(Q(cells[i])) + Mm(3));
            }
        };
        widen(table.header);
        std::ranges::for_each(table.rows, widen);
        const double total = std::accumulate(columns.begin(), columns.end(), 0.0);
        // Columns that overshoot the width all shrink by the same factor: 120 and 80 mm against
        // 180 mm scale by 0.9 to 108 and 72 mm. Narrower tables keep their natural widths.
        if (total > width_) {
            for (double& column : columns) {
                column *= width_ / total;
            }
        }
        Need((kRowsWithHeading + 1) * LineHeight(font));
        Header(columns, table.header);
        bool shaded = false;
        for (const std::vector<std::string>& row : table.rows) {
            Row(columns, row, font, {}, Qt::black,
                shaded ? std::optional<QColor>(kStripe) : std::nullopt,
                [&] { Header(columns, table.header); });
            shaded = !shaded;
        }
        y_ += Mm(3);
    }

    void Block(const ReportDiagram& diagram) {
        if (diagram.size.isEmpty()) {
            return;
        }
        const QFont caption = ReportFont(10, true);
        // The smaller of the two factors wins. For a 1000 by 1000 diagram with width_ 2000 dots:
        // min(2.0, Mm(110)/1000 ≈ 1.30) gives 1.30, so the height bounds it. A small diagram can
        // also be enlarged.
        const double scale =
            std::min(width_ / diagram.size.width(), Mm(kLongestDiagramMm) / diagram.size.height());
        const QSizeF shown = diagram.size * scale;
        Need(LineHeight(caption) + shown.height());
        Text(QRectF(0, y_, width_, LineHeight(caption)), caption, diagram.caption);
        y_ += LineHeight(caption);
        if (painter_ != nullptr) {
            // save and restore keep the translation, clip, scale and font from reaching later
            // drawing.
            painter_->save();
            painter_->translate(0, y_);
            // The clip is set before the scale, in page units, so the diagram cannot paint outside
            // its scaled area.
            painter_->setClipRect(QRectF(QPointF(0, 0), shown));
            painter_->scale(scale, scale);
            // Labels the diagram writes come out at the size of the report's small print.
            painter_->setFont(ReportFont(8 / scale));
            diagram.paint(*painter_);
            painter_->restore();
        }
        y_ += shown.height() + Mm(3);
    }

    QPdfWriter& writer_;
    QPainter* painter_;
    int pages_;
    double width_;
    double bottom_;
    const ReportFrame* frame_ = nullptr;
    int page_ = 0;
    double y_ = 0;
};

} // namespace

// Renders into an in-memory buffer. The PDF is complete only after painter.end(), so the bytes are
// returned after that call.
QByteArray SensorReportPdf(const SensorReport& report) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // The resolution is set before any layout, so the writer's width and height and all font
    // metrics come out in 300-dpi dots, matching Mm.
    writer.setResolution(kDotsPerInch);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
    writer.setTitle(QString::fromStdString(report.frame.title + " " + report.frame.serialNumber));
    writer.setCreator(QStringLiteral("flowmonitor"));

    // The counting pass runs before any QPainter is open on the writer, so nothing is drawn in it;
    // its page total goes to the drawing pass.
    PdfLayout counting(writer, nullptr, 0);
    counting.Report(report);
    // Opening the painter begins the first page; later pages come from writer_.newPage in NewPage.
    QPainter painter(&writer);
    PdfLayout drawing(writer, &painter, counting.pages());
    drawing.Report(report);
    painter.end();
    return bytes;
}

} // namespace flow

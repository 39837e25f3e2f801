/*
 * Sets table column widths from a few sample texts instead of from every row. SizeTableColumns
 * measures each sample cell with digits and A–F replaced by the font's widest digit and widest hex
 * letter. It adds the delegate's side margins and the grid line, and it uses the header's size
 * hint where a title shows. LongestCells supplies such samples from the stored rows.
 */
#include "ui/table_columns.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace flow::ui {

namespace {

QChar Widest(const QFontMetricsF& metrics, const QString& glyphs) {
    // The glyph with the greatest advance; among equal widths the first one is kept.
    return *std::max_element(glyphs.begin(), glyphs.end(), [&metrics](QChar a, QChar b) {
        return metrics.horizontalAdvance(a) < metrics.horizontalAdvance(b);
    });
}

} // namespace

void SizeTableColumns(QTableView* table, std::span<const TableRow> samples, int emptyWidth) {
    const QFontMetricsF metrics(table->font());
    const QChar digit = Widest(metrics, "0123456789");
    const QChar hexLetter = Widest(metrics, "ABCDEF");
    // The delegate's text margin on either side, and the grid line the cell gives up; the text
    // takes its width rounded up, as the delegate's layout does.
    const int textMargin =
        table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    const int frame = 2 * textMargin + (table->showGrid() ? 1 : 0);
    const int columns = table->model()->columnCount();
    for (int c = 0; c < columns; ++c) {
        int width = 0;
        for (const TableRow& row : samples) {
            const auto column = static_cast<std::size_t>(c);
            // Short rows and empty cells are skipped; a column left with width 0 takes emptyWidth.
            if (column >= row.size() || row[column].empty()) {
                continue;
            }
            QString text = QString::fromStdString(row[column]);
            for (QChar& glyph : text) {
                if (glyph.isDigit()) {
                    glyph = digit;
                } else if (glyph >= 'A' && glyph <= 'F') {
                    glyph = hexLetter;
                }
            }
            // Because every digit counts as the widest one, "12.5" and "88.8" get the same width,
            // and the result is rounded up as the delegate does.
            width = std::max(width,
                             static_cast<int>(std::ceil(metrics.horizontalAdvance(text))) + frame);
        }
        // The header's titles, in the header's font and margins.
        const QHeaderView* header = table->horizontalHeader();
        if (!header->isHidden() &&
            !table->model()->headerData(c, Qt::Horizontal).toString().isEmpty()) {
            width = std::max(width, header->sectionSizeHint(c));
        }
        table->setColumnWidth(c, width > 0 ? width : emptyWidth);
    }
}

std::vector<TableRow> LongestCells(const MeasStore& store) {
    std::vector<TableRow> longest(2);
    // RowCount is static, so the loop covers the same number of rows for any store.
    for (int r = 0; r < MeasStore::RowCount(); ++r) {
        const TableRow& row = store.row(r);
        for (std::size_t c = 0; c < row.size(); ++c) {
            // Only lowercase ASCII letters mark a cell as words, so an all-uppercase "ABC" counts
            // with the numbers, like a hex value.
            const bool words = std::any_of(row[c].begin(), row[c].end(),
                                           [](char glyph) { return glyph >= 'a' && glyph <= 'z'; });
            // Index 0 holds word cells and index 1 the others. Both rows are always returned, and
            // each grows only to the columns its kind met.
            TableRow& kind = longest[words ? 0 : 1];
            if (kind.size() <= c) {
                kind.resize(c + 1);
            }
            // Longest by byte count, not by drawn width; on a tie the earlier row is kept.
            if (row[c].size() > kind[c].size()) {
                kind[c] = row[c];
            }
        }
    }
    return longest;
}

} // namespace flow::ui

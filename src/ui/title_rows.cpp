/*
 * Moves a grid's title rows into its horizontal header: the rows stay in the model but are hidden,
 * and they are hidden again after row insertions and model resets. For a QTableWidget, the header
 * items are copies of row 0's texts, refreshed when row 0 changes or columns are inserted.
 */
#include "ui/title_rows.h"

#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>

namespace flow::ui {

namespace {

void HideTitleRows(QTableView* grid, int titleRows) {
    // Bounded by rowCount, so a titleRows larger than the model hides only the rows that exist.
    for (int row = 0; row < titleRows && row < grid->model()->rowCount(); ++row) {
        grid->setRowHidden(row, true);
    }
}

void CopyTitles(QTableWidget* grid, int first, int last) {
    for (int column = first; column <= last; ++column) {
        QTableWidgetItem* header = grid->horizontalHeaderItem(column);
        if (header == nullptr) {
            // The table widget takes ownership of the new header item.
            header = new QTableWidgetItem;
            grid->setHorizontalHeaderItem(column, header);
        }
        const QTableWidgetItem* title = grid->item(0, column);
        // A missing cell gives an empty title.
        header->setText(title != nullptr ? title->text() : QString());
    }
}

} // namespace

void KeepTitlesInHeader(QTableView* grid, int titleRows) {
    grid->horizontalHeader()->show();
    QAbstractItemModel* model = grid->model();
    // Rows inserted at the top or a reset model come back shown. The headers carry the
    // connections: a table widget deletes them before its model, whose last reset then finds no
    // grid to change.
    const auto hide = [grid, titleRows] { HideTitleRows(grid, titleRows); };
    QHeaderView* rows = grid->verticalHeader();
    QHeaderView* titles = grid->horizontalHeader();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, rows, hide);
    QObject::connect(model, &QAbstractItemModel::modelReset, rows, hide);
    // Hides the title rows the model already has, since the connections only react to later
    // changes.
    hide();
    auto* widget = qobject_cast<QTableWidget*>(grid);
    if (widget == nullptr) {
        return;
    }
    QObject::connect(model, &QAbstractItemModel::dataChanged, titles,
                     [widget](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                         // A change starting below row 0 leaves the titles as they are.
                         if (topLeft.row() == 0) {
                             CopyTitles(widget, topLeft.column(), bottomRight.column());
                         }
                     });
    QObject::connect(model, &QAbstractItemModel::columnsInserted, titles,
                     [widget] { CopyTitles(widget, 0, widget->columnCount() - 1); });
    CopyTitles(widget, 0, widget->columnCount() - 1);
}

} // namespace flow::ui

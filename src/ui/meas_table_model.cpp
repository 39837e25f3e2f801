/*
 * Serves the store's rows to the table view and batches its change notices. data reads store_.row
 * directly, and headerData reuses row 0 for the horizontal titles. RowStored only widens the
 * pending range between firstStored_ and lastStored_; ShowStoredRows sends that range as one
 * dataChanged and then empties it. AllChanged drops the pending range and resets the whole model.
 */
#include "ui/meas_table_model.h"

#include <algorithm>

namespace flow::ui {

QVariant MeasTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) {
        return {};
    }
    const TableRow& row = store_.row(index.row());
    const auto column = static_cast<std::size_t>(index.column());
    if (column >= row.size()) {
        return {};
    }
    return QString::fromStdString(row[column]);
}

QVariant MeasTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // Horizontal section s shows cell (0, s), so a title change must notify both the row and the
    // header.
    return data(index(0, section), role);
}

void MeasTableModel::RowChanged(int row) {
    emit dataChanged(index(row, 0), index(row, kTableColumns - 1));
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, 0, kTableColumns - 1);
    }
}

void MeasTableModel::AllChanged() {
    firstStored_ = MeasStore::RowCount();
    lastStored_ = -1;
    beginResetModel();
    endResetModel();
}

void MeasTableModel::RowStored(int row) {
    firstStored_ = std::min(firstStored_, row);
    lastStored_ = std::max(lastStored_, row);
}

void MeasTableModel::ShowStoredRows() {
    if (firstStored_ > lastStored_) {
        return;
    }
    emit dataChanged(index(firstStored_, 0), index(lastStored_, kTableColumns - 1));
    firstStored_ = MeasStore::RowCount();
    lastStored_ = -1;
}

} // namespace flow::ui

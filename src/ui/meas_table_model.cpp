#include "ui/meas_table_model.h"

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

void MeasTableModel::RowChanged(int row) {
    emit dataChanged(index(row, 0), index(row, kTableColumns - 1));
}

void MeasTableModel::AllChanged() {
    beginResetModel();
    endResetModel();
}

} // namespace flow::ui

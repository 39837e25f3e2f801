#pragma once

#include "measurement/meas_store.h"
#include "measurement/table_rows.h"

#include <QAbstractTableModel>

namespace flow::ui {

// The measurement table ("StGRead") as a view over the store's rows: row 0 the column titles,
// row index + 1 the record of store slot index. The titles are the header's too, which the view
// keeps in place while the rows scroll.
class MeasTableModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit MeasTableModel(const MeasStore& store, QObject* parent = nullptr)
        : QAbstractTableModel(parent), store_(store) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : MeasStore::RowCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : kTableColumns;
    }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The store changed a row, the titles, or everything.
    void RowChanged(int row);
    void AllChanged();
    // A record went into a row, or the row was emptied ahead of the newest one. The view hears of
    // it with the next ShowStoredRows, so that a fast measurement tells it once per display
    // refresh rather than once per record.
    void RowStored(int row);
    void ShowStoredRows();

private:
    const MeasStore& store_;
    // The rows stored since the view last heard of them; first > last when none.
    int firstStored_ = MeasStore::RowCount();
    int lastStored_ = -1;
};

} // namespace flow::ui

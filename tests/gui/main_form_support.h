#pragma once

#include "flowsim/sensor_config.h"
#include "ui/import_runner.h"
#include "ui/main_form.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QStringList>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Reading the main window's measurement as the tests of its pages need it.
namespace flow::ui {

// Lets the running measurement store `count` records in the table; false if they do not come.
inline bool WaitForRecords(const TMainForm& form, int count) {
    const QAbstractItemModel* model = form.findChild<QTableView*>("StGRead")->model();
    return QTest::qWaitFor(
        [model, count] { return !model->index(count, 0).data().toString().isEmpty(); }, 30000);
}

// Lets an import that was begun read its file on the worker until its table is in the store;
// false if it does not end.
inline bool WaitForImport(const TMainForm& form) {
    const auto* runner = form.findChild<ImportRunner*>();
    return QTest::qWaitFor([runner] { return !runner->running(); }, 30000);
}

// Table rows in use: the titles and one row per record.
inline int FilledRows(const TMainForm& form) {
    const QAbstractItemModel* model = form.findChild<QTableView*>("StGRead")->model();
    int rows = 0;
    while (!model->index(rows, 0).data().toString().isEmpty()) {
        ++rows;
    }
    return rows;
}

// Lines of a text file.
inline std::vector<std::string> FileLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A flow that stays at `mean` ul/s.
inline flowsim::FlowProfile Steady(double mean) {
    flowsim::FlowProfile steady;
    steady.mean = mean;
    steady.amplitude = 0.0;
    steady.noise = 0.0;
    steady.zero_drift = 0.0;
    return steady;
}

// The cells among the first `rows` records and the titles that the table cuts: wider, as its
// delegate lays them out, than their column leaves beside the grid line; a title wider than its
// header section needs.
inline QStringList CutCells(const QTableView& table, int rows) {
    QStyleOptionViewItem option;
    option.initFrom(&table);
    option.font = table.font();
    const int grid = table.showGrid() ? 1 : 0;
    QStringList cut;
    for (int r = 0; r <= rows; ++r) {
        if (table.isRowHidden(r)) {
            continue;
        }
        for (int c = 0; c < table.model()->columnCount(); ++c) {
            const QModelIndex index = table.model()->index(r, c);
            const QString text = index.data().toString();
            const int room = table.columnWidth(c) - grid;
            if (!text.isEmpty() && (table.itemDelegate()->sizeHint(option, index).width() > room ||
                                    table.fontMetrics().horizontalAdvance(text) > room ||
                                    table.fontMetrics().height() > table.rowHeight(r) - grid)) {
                cut << QString("%1/%2 \"%3\"").arg(r).arg(c).arg(text);
            }
        }
    }
    const QHeaderView* header = table.horizontalHeader();
    for (int c = 0; c < table.model()->columnCount(); ++c) {
        const QString title = table.model()->headerData(c, Qt::Horizontal).toString();
        if (!title.isEmpty() && header->sectionSizeHint(c) > table.columnWidth(c)) {
            cut << QString("title/%1 \"%2\"").arg(c).arg(title);
        }
    }
    return cut;
}

// The captions of the interface menu, the checked one marked with "*".
inline QStringList InterfaceMenu(const TMainForm& form) {
    QStringList items;
    for (QAction* item : form.findChild<QMenu*>("MIInterfaceSelect")->actions()) {
        items << item->text() + (item->isChecked() ? "*" : "");
    }
    return items;
}

} // namespace flow::ui

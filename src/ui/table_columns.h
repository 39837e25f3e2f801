#pragma once

#include "measurement/meas_store.h"

#include <span>
#include <vector>

class QTableView;

namespace flow::ui {

// Sizes the columns of the measurement table to hold every text of `samples`, each as the view's
// delegate lays out a cell, and its title where the header shows one; a column without text takes
// `emptyWidth`. Digits and the letters of
// hexadecimal numbers count as the font's widest of their kind, so one sample stands for every
// value of its length. Sizing from samples rather than from the stored rows costs nothing per
// record.
void SizeTableColumns(QTableView* table, std::span<const TableRow> samples, int emptyWidth);

// Per column, the cells with the most characters among the stored rows (an import's, whose texts
// no format bounds): one row of those with words (titles, notes) and one of the others (numbers),
// as the two measure differently.
std::vector<TableRow> LongestCells(const MeasStore& store);

} // namespace flow::ui

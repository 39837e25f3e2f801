#pragma once

#include "parameters/parameter_controls.h"
#include "parameters/parameter_record.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace flow {

enum class LinTableId { Positive, Negative };

LinTable& LinTableOf(ParameterRecord& record, LinTableId id);
const LinTable& LinTableOf(const ParameterRecord& record, LinTableId id);

// "Flow Meas" rises strictly from row to row, rows 0..lastRow, in both tables.
bool F_LinTabTest(const ParameterRecord& record, int lastRow);

// Sorts both tables by "Flow Meas" (rows 0..lastRow); each "Flow Real" stays with its
// "Flow Meas"; equal values keep their order.
void F_LinTabSortChart(ParameterRecord& record, int lastRow);

// "= Pos" (copy the positive table over the negative one) or "= Neg" (the reverse); all 32 rows.
void F_LinTabMakeSameChart(ParameterRecord& record, LinTableId from);

// Every value of rows 0..lastRow of both tables is a finite number, so the grids can show them.
bool LinTablesDisplayable(const ParameterRecord& record, int lastRow);

// The data rows of a linearisation grid: "Flow Meas" and "Flow Real" per table row.
using LinGridRows = std::vector<std::array<std::string, 2>>;

// Rows 0..lastRow of a table in the flow unit, "%1.5g".
LinGridRows LinGridText(const ParameterRecord& record, LinTableId id, int lastRow,
                        const DisplayContext& context);

// Checks and stores every cell of the grid (0 .. 1e9 in the flow unit, as singles); a cell that
// is no number keeps its value. Rows beyond lastRow are not taken.
void StoreLinGrid(ParameterRecord& record, LinTableId id, const LinGridRows& rows, int lastRow,
                  const DisplayContext& context);

// The grid's cells whose text differs from `shown` (what the grid was given); the others are
// empty, so StoreLinGrid keeps their values instead of reading back their rounded text.
LinGridRows ChangedLinCells(const LinGridRows& rows, const LinGridRows& shown);

// The clipboard text of a grid: per row column 0, TAB, column 1, TAB, CR, LF.
std::string LinGridClipboardText(const LinGridRows& rows);

// Spreads clipboard text over the grid from its first data row: a TAB stores the collected
// characters in the cell and moves right, a CR moves to the next row and skips the character
// after it; text after the last TAB of a line is dropped.
void PasteIntoLinGrid(LinGridRows& rows, std::string_view text);

} // namespace flow

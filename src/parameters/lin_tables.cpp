/*
 * Keeps the two linearisation tables of the parameter record, one positive and one negative, each
 * a pair of single arrays, "Flow Meas" and "Flow Real", read up to a caller-given last row. It
 * checks that the tables rise, sorts and copies them, and moves them to and from text grids in the
 * flow unit through LinGridText and StoreLinGrid. Only cells that ChangedLinCells leaves non-empty
 * are written back. It also turns grid rows into clipboard text and spreads pasted text over a
 * grid.
 */
#include "parameters/lin_tables.h"

#include "core/format.h"
#include "core/numbers.h"
#include "parameters/input_checks.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace flow {

namespace {

// Upper bound for a stored table value, in the stored unit; StoreLinGrid scales it by the flow
// factor to bound the entry.
constexpr double kLinFlowLimit = 1e9;

// Rows covered by lastRow: lastRow + 1, held to 0..kLinTabRows, so -1 gives no rows and a lastRow
// past the table stops at its end.
std::size_t RowCount(int lastRow) {
    return static_cast<std::size_t>(std::clamp(lastRow + 1, 0, kLinTabRows));
}

// Written as !(a > b) so that an equal pair fails, and so does a NaN in either cell; with zero or
// one row the result is true.
bool RisesStrictly(const LinTable& table, int lastRow) {
    for (std::size_t row = 1; row < RowCount(lastRow); ++row) {
        if (!(table.meas[row] > table.meas[row - 1])) {
            return false;
        }
    }
    return true;
}

// Swaps only on strictly smaller, so equal "Flow Meas" values never trade places; a NaN compares
// false both ways and is never moved, so the loop still ends.
void SortTable(LinTable& table, int lastRow) {
    const std::size_t rows = RowCount(lastRow);
    // Swap the first pair out of order and start again, until a scan finds none.
    std::size_t row = 1;
    while (row < rows) {
        if (table.meas[row] < table.meas[row - 1]) {
            std::swap(table.meas[row], table.meas[row - 1]);
            std::swap(table.real[row], table.real[row - 1]);
            row = 1;
        } else {
            ++row;
        }
    }
}

} // namespace

// Any id other than Positive selects the negative table.
LinTable& LinTableOf(ParameterRecord& record, LinTableId id) {
    return id == LinTableId::Positive ? record.F_linTabPos : record.F_linTabNeg;
}

const LinTable& LinTableOf(const ParameterRecord& record, LinTableId id) {
    return id == LinTableId::Positive ? record.F_linTabPos : record.F_linTabNeg;
}

bool F_LinTabTest(const ParameterRecord& record, int lastRow) {
    return RisesStrictly(record.F_linTabPos, lastRow) && RisesStrictly(record.F_linTabNeg, lastRow);
}

void F_LinTabSortChart(ParameterRecord& record, int lastRow) {
    SortTable(record.F_linTabPos, lastRow);
    SortTable(record.F_linTabNeg, lastRow);
}

// Whole-struct assignment, so every row is copied, not just rows up to any last row.
void F_LinTabMakeSameChart(ParameterRecord& record, LinTableId from) {
    if (from == LinTableId::Positive) {
        record.F_linTabNeg = record.F_linTabPos;
    } else {
        record.F_linTabPos = record.F_linTabNeg;
    }
}

// Checks both cells of each covered row of both tables; one NaN or infinity anywhere makes the
// whole result false.
bool LinTablesDisplayable(const ParameterRecord& record, int lastRow) {
    const std::size_t count = RowCount(lastRow);
    for (const LinTable* table : {&record.F_linTabPos, &record.F_linTabNeg}) {
        for (std::size_t row = 0; row < count; ++row) {
            if (!std::isfinite(table->meas[row]) || !std::isfinite(table->real[row])) {
                return false;
            }
        }
    }
    return true;
}

// Stored values are per µl/s; multiplying by flowFactor gives the display unit. With flowFactor
// 0.06, a stored 100 shows as "6".
LinGridRows LinGridText(const ParameterRecord& record, LinTableId id, int lastRow,
                        const DisplayContext& context) {
    const LinTable& table = LinTableOf(record, id);
    LinGridRows rows(RowCount(lastRow));
    for (std::size_t row = 0; row < rows.size(); ++row) {
        rows[row][0] = Format("%1.5g", static_cast<double>(table.meas[row]) * context.flowFactor);
        rows[row][1] = Format("%1.5g", static_cast<double>(table.real[row]) * context.flowFactor);
    }
    return rows;
}

// Walks only rows present in both the grid and the covered range, so a short grid leaves later
// table rows untouched.
void StoreLinGrid(ParameterRecord& record, LinTableId id, const LinGridRows& rows, int lastRow,
                  const DisplayContext& context) {
    LinTable& table = LinTableOf(record, id);
    const double ff = context.flowFactor;
    const std::size_t count = std::min(rows.size(), RowCount(lastRow));
    for (std::size_t row = 0; row < count; ++row) {
        float* cells[2] = {&table.meas[row], &table.real[row]};
        for (std::size_t col = 0; col < 2; ++col) {
            // An empty or non-numeric cell, such as one that ChangedLinCells cleared, is skipped
            // and keeps its stored value.
            if (!ParseReal(rows[row][col], kTypedReal)) {
                continue;
            }
            // Entered value held to 0 .. 1e9 x ff, then times 1/ff back to µl/s: with ff 0.06,
            // entering 6 stores 100.
            const double v = TestLimitsReal(rows[row][col], 0, kLinFlowLimit * ff, 0, 1 / ff,
                                            static_cast<double>(*cells[col]));
            *cells[col] = static_cast<float>(v);
        }
    }
}

// Compares cell text only; rows beyond `shown` keep their text and so are stored as entered.
LinGridRows ChangedLinCells(const LinGridRows& rows, const LinGridRows& shown) {
    LinGridRows changed = rows;
    for (std::size_t row = 0; row < changed.size() && row < shown.size(); ++row) {
        for (std::size_t col = 0; col < 2; ++col) {
            if (changed[row][col] == shown[row][col]) {
                changed[row][col].clear();
            }
        }
    }
    return changed;
}

std::string LinGridClipboardText(const LinGridRows& rows) {
    std::string text;
    for (const auto& row : rows) {
        text += row[0] + "\t" + row[1] + "\t\r\n";
    }
    return text;
}

// Lines past the grid's last row are still scanned but not stored, and a third or later TAB of a
// line stores nothing. "1\t2\t\r\n" fills row 0 with "1" and "2".
void PasteIntoLinGrid(LinGridRows& rows, std::string_view text) {
    std::size_t row = 0;
    std::size_t col = 0;
    std::string cell;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t') {
            if (row < rows.size() && col < 2) {
                rows[row][col] = cell;
            }
            cell.clear();
            ++col;
        } else if (c == '\r' || c == '\n') {
            // CR LF ends a line here; text from other systems ends its lines in LF alone.
            cell.clear();
            ++row;
            col = 0;
            if (c == '\r') {
                // Steps over the character after the CR, expected to be the LF of the pair.
                ++i;
            }
        } else {
            cell += c;
        }
    }
}

} // namespace flow

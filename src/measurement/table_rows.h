#pragma once

#include "measurement/meas_record.h"
#include "measurement/serial_vars.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace flow {

// The cells of one table row: row 0 holds the column titles, row index + 1 the record in store
// slot index. Cells hold the values as the table shows them, with the leading blanks of their
// number formats; a row has no empty cells at its end.
using TableRow = std::vector<std::string>;

inline constexpr int kHeaderTypeUnknown = 0;
inline constexpr int kTableColumns = 26;

// The column titles of a protocol type or auto mode; type 11 ends with the abbreviations of the
// eight selected variables. Unknown types have none.
TableRow ColumnTitles(int headerType, const SerialVarSlots& slots);

// One value of a record as a column of its header type holds it: the number and the printf
// format the table shows it with.
struct RecordValue {
    enum class Kind {
        Empty,   // a protocol 11 slot without a variable
        Integer, // whole numbers of every width
        Real,    // a value computed in double precision (the temperature in degrees)
        Single,  // a 32-bit float as the sensor sends it
    };
    Kind kind = Kind::Empty;
    double value = 0.0; // exact for every kind
    std::string format;
};

// The values of the columns of a header type after date and time.
std::vector<RecordValue> RecordValues(const MeasRecord& record, int headerType,
                                      const SerialVarSlots& slots);
// A value as the table shows it, padded by its format.
std::string TableCell(const RecordValue& value);
// A value as a plain number: no padding, no exponent, every digit the record holds ("-12",
// "21.25", "0.1"); empty for an empty slot.
std::string PlainText(const RecordValue& value);

// The cells of a record under a header type: date, time, then the columns of the type.
TableRow RowCells(const MeasRecord& record, int headerType, const SerialVarSlots& slots);

// The number behind a value cell before its format rounds it: a whole number, a 32-bit float as
// the sensor sent it, or a value the program computes (the temperature in degrees); none where
// the cell is empty.
using CellValue = std::variant<std::monostate, std::int64_t, float, double>;

// The numbers behind the cells of RowCells after date and time, in the same order.
std::vector<CellValue> RowValues(const MeasRecord& record, int headerType);

// Samples of the widest cells each column can hold under a header type: the rows of two records
// whose fields stand at the low and at the high end of their types (float values at those of a
// 32-bit integer). Sizing the table's columns from them needs no look at the stored rows.
std::vector<TableRow> WidestRows(int headerType, const SerialVarSlots& slots);

// The row as a comma-separated line of double-quoted fields, each followed by a comma.
std::string RowText(const TableRow& row);

// Drops empty cells at the end of a row.
void TrimRow(TableRow& row);

} // namespace flow

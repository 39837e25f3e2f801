#pragma once

#include "measurement/meas_record.h"
#include "measurement/serial_vars.h"
#include "measurement/table_rows.h"

#include <string>
#include <string_view>

namespace flow {

// What the retained status message says of the sensor and the program.
struct PublishIdentity {
    std::string sensor; // the topic level: the serial number, or addr<N> when none is known
    std::string type;   // the selected sensor type as the log header names it
    std::string firmware;
    std::string serial; // empty when unknown
};

// Appends a value as a JSON number in the shortest form that reads back to the same value,
// independent of the locale; null for an empty cell or a float that is no number.
void AppendJsonNumber(std::string& out, const CellValue& value);

// Appends one record as a JSON object: its time, its record number and every value column of the
// log under its title (the table's row 0, in UTF-8).
void AppendRecordJson(std::string& out, const MeasRecord& record, const TableRow& titles,
                      int headerType);

// The unit of a value column by its title ("" where it has none, such as error flags).
std::string_view ColumnUnit(std::string_view title, const SerialVarSlots& slots);

// The status message: state ("online" or "offline"), identity (UTF-8), protocol and the value
// columns (row 0 in UTF-8) with their units.
std::string StatusJson(std::string_view state, const PublishIdentity& identity, int headerType,
                       const TableRow& titles, const SerialVarSlots& slots);

} // namespace flow

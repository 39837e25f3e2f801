#pragma once

#include "cli/cli_context.h"
#include "cli/data_output.h"
#include "measurement/meas_store.h"
#include "measurement/table_rows.h"

#include <filesystem>
#include <string>
#include <vector>

namespace flow::cli {

// The column titles of records as data: "time" (ISO 8601 to the millisecond) for the table's
// date and time, then the table's own titles.
std::vector<std::string> RecordTitles(const TableRow& tableTitles);

// A record as data under its header type: its time, then every value as a plain number.
DataRow RecordRow(const MeasRecord& record, int headerType, const SerialVarSlots& slots);

// The titles and the stored records, from the first slot to the last row of the table.
void WriteStoredRecords(DataWriter& writer, MeasStore& store);

// Writes the stored records as CSV (a header row, LF line ends) to `file`, whole or not at all,
// with the status lines of a text export.
bool ExportCsv(Context& context, MeasStore& store, const std::filesystem::path& file);

} // namespace flow::cli

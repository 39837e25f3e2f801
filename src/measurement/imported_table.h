#pragma once

#include "core/reporter.h"
#include "core/texts.h"
#include "measurement/meas_store.h"
#include "measurement/table_rows.h"
#include "spreadsheet/sheet.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace flow {

// A table read from a file for the import, held apart from the store: a front end may read it on
// a worker thread while its window goes on, and puts it into the store afterwards.
struct ImportedTable {
    enum class Outcome { Read, NotFound, CannotOpen, Stopped };

    Outcome outcome = Outcome::Read;
    WorkbookError reason = WorkbookError::None; // why a workbook could not be opened
    std::vector<TableRow> rows;                 // table rows from 0 (the titles) on
    std::int64_t fileRows = 0; // the rows under the titles in the file, kept or not

    // The rows under the titles that the table took.
    std::int64_t keptRows() const {
        return rows.empty() ? 0 : static_cast<std::int64_t>(rows.size()) - 1;
    }
};

// Empties the store, puts the table rows into it and rebuilds the records. Returns false when a
// cell could not be read.
bool PutTable(MeasStore& store, ImportedTable&& table);

// The last line of an import that read its file (`label` is the import's own, such as
// "Excel-Import: "): "okay", or "Read data with failures" when `cellsRead` is false; before it,
// when the table could not take every row of the file, how many of how many it took. Returns
// whether the whole file was read without failures.
bool ReportImported(std::int64_t keptRows, std::int64_t fileRows, bool cellsRead,
                    const std::string& label, const Texts& texts,
                    const std::function<void(const std::string&)>& report);

} // namespace flow

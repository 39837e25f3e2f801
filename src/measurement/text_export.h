#pragma once

#include "core/reporter.h"
#include "core/texts.h"
#include "measurement/meas_log.h"
#include "measurement/meas_store.h"

#include <filesystem>
#include <istream>

namespace flow {

// Writes the table as a text file: the log's header block, then rows 0 .. GetMaxItem with all
// 26 cells. Appends ".txt" to a name without it. Returns success.
bool ExportText(const MeasStore& store, const std::filesystem::path& chosen,
                const LogHeaderInfo& info, double nowDays, const Texts& texts, Reporter& reporter);

// Clears the store and loads a text export or a log into the table, then rebuilds the records.
// Returns true when the file was read without failures.
bool ImportText(MeasStore& store, const std::filesystem::path& file, const Texts& texts,
                Reporter& reporter);

// The reading part of ImportText: skips the header block, fills table rows 0 .. 31999 from the
// lines and runs SetMeasArray. Returns false when a cell could not be read.
bool ImportTextLines(MeasStore& store, std::istream& in);

// Rebuilds the store records from the table rows by their column titles and puts the write
// index on the last one. A row of titles further down, as a log repeats them when they change,
// maps the rows below it and leaves its own slot empty. Returns false when a cell could not be
// read or the titles are missing.
bool SetMeasArray(MeasStore& store);

} // namespace flow

#pragma once

#include "core/reporter.h"
#include "core/texts.h"
#include "measurement/imported_table.h"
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
// Returns true when the whole file was read without failures.
bool ImportText(MeasStore& store, const std::filesystem::path& file, const Texts& texts,
                Reporter& reporter);

// The reading part of ImportText, apart from the store: skips the header block and takes the
// lines as table rows 0 .. 31999; the lines after them are only counted. `progress` hears of the
// bytes read (of `totalBytes`) and may stop the read.
ImportedTable ReadTextTable(std::istream& in, std::int64_t totalBytes = 0,
                            const ReadProgress& progress = {});
ImportedTable ReadTextTable(const std::filesystem::path& file, const ReadProgress& progress = {});
// The first line of a text import: "Read from file" and the path.
void ReportTextImportStart(const std::filesystem::path& file, const Texts& texts,
                           Reporter& reporter);
// The rest of a text import: why the file was not read, or the table put into the store and how
// it went. Returns true when the whole file was read without failures.
bool FinishTextImport(MeasStore& store, const std::filesystem::path& file, ImportedTable&& table,
                      const Texts& texts, Reporter& reporter);

// Rebuilds the store records from the table rows by their column titles and puts the write
// index on the last one. A row of titles further down, as a log repeats them when they change,
// maps the rows below it and leaves its own slot empty. Returns false when a cell could not be
// read or the titles are missing.
bool SetMeasArray(MeasStore& store);

} // namespace flow

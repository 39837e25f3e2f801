#pragma once

#include "core/reporter.h"
#include "sensor/sensor_type.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace flow {

inline constexpr int kTypeCount = 51;
using SensorTypeTable = std::array<tSensorType, kTypeCount>;

inline constexpr std::string_view kTypeFileName = "TYPE.INI";

// Every entry back to the empty values.
void ResetTypeTable(SensorTypeTable& table);

// Fills entries 0.. from the rows of a type grid: row 0 names the columns, each further row is one
// entry. Columns are found by their header, so their order and any extra columns do not matter.
// A row whose first cell is empty keeps the empty values. Returns the error flag: true when it
// was set on entry (nothing numeric is converted then) or a numeric cell did not convert.
bool ParseTypeGrid(const std::vector<std::vector<std::string>>& rows, SensorTypeTable& table,
                   bool error);

// Reads a type file into `table` (which the caller has reset). False only when the file cannot
// be opened; a file without its marker lines or with a bad number is reported but taken.
bool ReadTypeFile(const std::filesystem::path& file, SensorTypeTable& table, const Texts& texts,
                  Reporter& reporter);

// Imports the table from a workbook: the block from sheet row 11 (the header row), 201 rows of
// 20 columns, parsed like a type file without its marker lines. A workbook that cannot be read
// is reported and leaves `table` as it was (false); otherwise the table is replaced.
bool ReadTypeWorkbook(const std::filesystem::path& file, SensorTypeTable& table, const Texts& texts,
                      Reporter& reporter);

// The lines of the type file for `table`.
std::vector<std::string> FormatTypeFile(const SensorTypeTable& table);

// Where WriteTypeFile puts a chosen path: the path itself, ".INI" added unless its name holds
// ".ini" in any case.
std::filesystem::path TypeFilePath(const std::filesystem::path& chosen);

// Writes the table to TypeFilePath(chosen) with CR LF in Windows-1252 and reports each step.
// A negative Model of a written entry becomes 0 in the table as in the file.
bool WriteTypeFile(const std::filesystem::path& chosen, SensorTypeTable& table, const Texts& texts,
                   Reporter& reporter);

} // namespace flow

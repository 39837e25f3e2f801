#pragma once

#include "core/outcome.h"
#include "report/sensor_report.h"

#include <filesystem>

namespace flow {

// Writes the report to `file`: HTML for a name ending in ".html" or ".htm", else PDF. The file is
// replaced only once the whole report is written.
Outcome WriteSensorReport(const SensorReport& report, const std::filesystem::path& file);

} // namespace flow

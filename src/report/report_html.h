#pragma once

#include "report/sensor_report.h"

#include <string>

namespace flow {

// The report as one HTML page (UTF-8) with the same content as the PDF; the diagrams are inline
// SVG drawings, so the page needs no files beside it.
std::string SensorReportHtml(const SensorReport& report);

} // namespace flow

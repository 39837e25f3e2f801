#pragma once

#include "report/sensor_report.h"

#include <QByteArray>

namespace flow {

// The report as a PDF document on A4 pages: text and diagrams as vector graphics, the fonts
// embedded, the serial number and the page number in every footer. Needs a QGuiApplication for
// its fonts.
QByteArray SensorReportPdf(const SensorReport& report);

} // namespace flow

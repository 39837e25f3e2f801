/*
 * Chooses the output form from the file's extension, HTML text or PDF bytes, then hands the whole
 * result to WriteWholeFile and turns any error code it returns into a failed Outcome with that
 * error's message.
 */
#include "report/report_file.h"

#include "core/whole_file.h"
#include "report/report_html.h"
#include "report/report_pdf.h"

#include <QString>

namespace flow {

namespace {

// Compares in lower case, so "Report.HTM" counts as HTML; any other extension, or none at all,
// falls to PDF.
bool IsHtml(const std::filesystem::path& file) {
    const QString extension = QString::fromStdString(file.extension().string()).toLower();
    return extension == ".html" || extension == ".htm";
}

} // namespace

Outcome WriteSensorReport(const SensorReport& report, const std::filesystem::path& file) {
    std::string bytes;
    if (IsHtml(file)) {
        bytes = SensorReportHtml(report);
    } else {
        bytes = SensorReportPdf(report).toStdString();
    }
    if (const std::error_code error = WriteWholeFile(file, bytes)) {
        return Outcome::Failed(error.message());
    }
    return {};
}

} // namespace flow

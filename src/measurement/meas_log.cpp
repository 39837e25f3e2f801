/*
 * Writes the measurement log as a Windows-1252 text file of fixed-width, tab-ended lines that end
 * in CRLF. ExportLogNew picks the file and writes it whole, with the header block and a title
 * line. ExportLogAppend then opens the file at its end on first use and gathers a measurement
 * step's lines in pending_, and Flush hands them to the file in one append. writtenTitles_ holds
 * the titles last written, so a new title line goes out only when the titles change. Close drops
 * lines not yet flushed, so Flush must come before it for those lines to reach the file; each
 * failure is reported with the log's short name.
 */
#include "measurement/meas_log.h"

#include "core/date_time.h"
#include "core/format.h"
#include "core/main_text_ids.h"
#include "core/text_codec.h"
#include "core/whole_file.h"

namespace flow {

namespace {

// Windows line ends, after every header line, title line and record line.
constexpr std::string_view kLineEnd = "\r\n";

// Whether a message with text `textId` already says why `reason` happened.
bool NamesReason(int textId, std::error_code reason) {
    // A write-protection message already explains permission and read-only errors, so Report
    // leaves their system text off; any other reason, such as a full disk, still gets its text
    // appended.
    return textId == MainTextId::WriteProtected && (reason == std::errc::permission_denied ||
                                                    reason == std::errc::operation_not_permitted ||
                                                    reason == std::errc::read_only_file_system);
}

} // namespace

std::vector<std::string> HeaderBlock(const Texts& texts, const std::filesystem::path& file,
                                     double nowDays, const LogHeaderInfo& info) {
    const std::string report = texts.LangText(MainTextId::Report);
    const std::string recordedOn = texts.LangText(MainTextId::RecordedOn);
    // The underline counts Windows-1252 bytes, the file's encoding, so it matches the title as
    // written: a UTF-8 title Übersicht has 10 bytes but gets 9 '='.
    return {
        report,
        std::string(ToWindows1252(report).size(), '='),
        texts.LangText(MainTextId::FileName) + file.string(),
        Format(recordedOn.c_str(), DateText(nowDays).c_str(), TimeText(nowDays).c_str()),
        std::string(kVersionLine),
        "",
        "Sensor: " + info.sensorName,
        "Firmware: " + info.firmware,
        "",
    };
}

std::string LogLine(const TableRow& row, bool allColumns) {
    std::string line;
    // Without allColumns a row with 3 cells gives 3 fields; with it, every line has kTableColumns
    // fields, and cells the row lacks become 12 spaces.
    const std::size_t cells =
        allColumns ? kTableColumns : std::min<std::size_t>(row.size(), kTableColumns);
    for (std::size_t i = 0; i < cells; ++i) {
        const std::string cell = i < row.size() ? ToWindows1252(row[i]) : std::string();
        // Pads or cuts to 12 bytes after conversion, so Flow becomes Flow and 8 spaces.
        line += Format("%-12.12s", cell.c_str());
        line += '\t';
    }
    return line;
}

MeasLog::MeasLog(const Texts& texts, Reporter& reporter)
    : texts_(texts), reporter_(reporter), clock_(LocalNowDays) {}

void MeasLog::SwitchOff() {
    logging_ = false;
    ForgetFile();
}

void MeasLog::ForgetFile() {
    Close();
    fileName_.clear();
    writtenTitles_.clear();
}

void MeasLog::Close() {
    out_.Close();
    pending_.clear();
}

void MeasLog::Report(int textId, const std::string& detail, std::error_code reason) {
    std::string message = texts_.LangText(MainTextId::LogFile) + texts_.LangText(textId) + detail;
    if (reason && !NamesReason(textId, reason)) {
        message += " (" + reason.message() + ")";
    }
    reporter_.AddMessage(message);
}

std::string MeasLog::ShortName() const {
    return fileName_.filename().string();
}

bool MeasLog::ExportLogNew(FileChooser& chooser, const TableRow& titles) {
    Close();
    const std::optional<std::filesystem::path> chosen =
        chooser.SaveFileName(texts_.LangText(MainTextId::LogFile), kTextFileFilter,
                             fileName_.parent_path(), fileName_.filename().string(), "");
    if (!chosen) {
        return true;
    }
    std::string name = chosen->string();
    // A name such as run1 becomes run1.txt; any name already containing .txt is kept as chosen.
    if (name.find(".txt") == std::string::npos) {
        name += ".txt";
    }
    fileName_ = name;
    writtenTitles_.clear();
    Report(MainTextId::WriteInFile, name);
    // The header goes through WholeFile and is committed at once, so the new file holds the header
    // block and the title line, or the commit error is reported.
    WholeFile out(fileName_);
    if (out.error()) {
        Report(MainTextId::WriteProtected, ShortName(), out.error());
        return false;
    }
    std::string header;
    for (const std::string& line : HeaderBlock(texts_, fileName_, clock_(), info_)) {
        header += ToWindows1252(line);
        header += kLineEnd;
    }
    header += LogLine(titles);
    header += kLineEnd;
    out.Write(header);
    if (const std::error_code error = out.Commit()) {
        Report(MainTextId::IoError, ShortName(), error);
        return false;
    }
    // Set only after a successful commit, so the first append writes no second title line for the
    // same titles.
    writtenTitles_ = titles;
    Report(MainTextId::Okay);
    return true;
}

bool MeasLog::ExportLogTest() {
    Close();
    std::error_code error;
    if (!std::filesystem::exists(fileName_, error)) {
        Report(MainTextId::CannotFindFile, ShortName());
        return false;
    }
    // The open is only a probe: the file is closed again right after and is reopened by the first
    // append.
    if (!OpenForAppend()) {
        return false;
    }
    Close();
    Report(MainTextId::Okay);
    return true;
}

bool MeasLog::OpenForAppend() {
    if (const std::error_code error = out_.Open(fileName_)) {
        Report(MainTextId::WriteProtected, ShortName(), error);
        Close();
        return false;
    }
    return true;
}

bool MeasLog::ExportLogAppend(const TableRow& titles, const TableRow& row) {
    // The file opens on the first record of a run and stays open until Close or a failure.
    if (!out_.IsOpen() && !OpenForAppend()) {
        return false;
    }
    if (titles != writtenTitles_) {
        pending_ += LogLine(titles);
        pending_ += kLineEnd;
    }
    pending_ += LogLine(row);
    pending_ += kLineEnd;
    writtenTitles_ = titles;
    return true;
}

bool MeasLog::Flush() {
    if (pending_.empty()) {
        return true;
    }
    // A log deleted or moved away during the run is begun again under its name, as appending
    // record by record would; the lines would otherwise go where nobody finds them.
    std::error_code error;
    if (!std::filesystem::exists(fileName_, error) && !OpenForAppend()) {
        return false;
    }
    error = out_.Append(pending_);
    // Cleared before the error check, so a failed step's lines are not carried over into the next
    // step.
    pending_.clear();
    if (error) {
        Report(MainTextId::WriteProtected, ShortName(), error);
        Close();
        return false;
    }
    return true;
}

} // namespace flow

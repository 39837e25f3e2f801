#include "measurement/meas_log.h"

#include "core/date_time.h"
#include "core/format.h"
#include "core/text_codec.h"

#include <fstream>

namespace flow {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

} // namespace

std::vector<std::string> HeaderBlock(const Texts& texts, const std::filesystem::path& file,
                                     double nowDays, const LogHeaderInfo& info) {
    const std::string report = texts.LangText(MeasFileText::Report);
    const std::string recordedOn = texts.LangText(MeasFileText::RecordedOn);
    return {
        report,
        std::string(ToWindows1252(report).size(), '='),
        texts.LangText(MeasFileText::FileName) + file.string(),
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
    const std::size_t cells =
        allColumns ? kTableColumns : std::min<std::size_t>(row.size(), kTableColumns);
    for (std::size_t i = 0; i < cells; ++i) {
        const std::string cell = i < row.size() ? ToWindows1252(row[i]) : std::string();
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
    out_.close();
    out_.clear();
    pending_.clear();
}

void MeasLog::Report(int textId, const std::string& detail) {
    reporter_.AddMessage(texts_.LangText(MeasFileText::LogFile) + texts_.LangText(textId) + detail);
}

std::string MeasLog::ShortName() const {
    return fileName_.filename().string();
}

bool MeasLog::ExportLogNew(FileChooser& chooser, const TableRow& titles) {
    Close();
    const std::optional<std::filesystem::path> chosen =
        chooser.SaveFileName(texts_.LangText(MeasFileText::LogFile), kTextFileFilter,
                             fileName_.parent_path(), fileName_.filename().string(), "");
    if (!chosen) {
        return true;
    }
    std::string name = chosen->string();
    if (name.find(".txt") == std::string::npos) {
        name += ".txt";
    }
    fileName_ = name;
    writtenTitles_.clear();
    Report(MeasFileText::WriteInFile, name);
    std::error_code error;
    if (std::filesystem::exists(fileName_, error) && !std::filesystem::remove(fileName_, error)) {
        Report(MeasFileText::WriteProtected, ShortName());
        return false;
    }
    std::ofstream out(fileName_, std::ios::binary | std::ios::trunc);
    if (!out) {
        Report(MeasFileText::WriteProtected, ShortName());
        return false;
    }
    for (const std::string& line : HeaderBlock(texts_, fileName_, clock_(), info_)) {
        out << ToWindows1252(line) << kLineEnd;
    }
    out << LogLine(titles) << kLineEnd;
    out.close();
    if (out.fail()) {
        Report(MeasFileText::IoError, ShortName());
        return false;
    }
    writtenTitles_ = titles;
    Report(MeasFileText::Okay);
    return true;
}

bool MeasLog::ExportLogTest() {
    Close();
    std::error_code error;
    if (!std::filesystem::exists(fileName_, error)) {
        Report(MeasFileText::CannotFind, ShortName());
        return false;
    }
    std::ofstream out(fileName_, std::ios::binary | std::ios::app);
    if (!out) {
        Report(MeasFileText::WriteProtected, ShortName());
        return false;
    }
    out.close();
    if (out.fail()) {
        Report(MeasFileText::IoError, ShortName());
        return false;
    }
    Report(MeasFileText::Okay);
    return true;
}

void MeasLog::OpenForAppend() {
    out_.close();
    out_.clear();
    out_.open(fileName_, std::ios::binary | std::ios::app);
}

bool MeasLog::ExportLogAppend(const TableRow& titles, const TableRow& row) {
    if (!out_.is_open()) {
        OpenForAppend();
        if (!out_) {
            Report(MeasFileText::WriteProtected, ShortName());
            Close();
            return false;
        }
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
    if (!std::filesystem::exists(fileName_, error)) {
        OpenForAppend();
    }
    out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    out_.flush();
    pending_.clear();
    if (!out_) {
        Report(MeasFileText::WriteProtected, ShortName());
        Close();
        return false;
    }
    return true;
}

} // namespace flow

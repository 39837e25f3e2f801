#pragma once

#include "core/append_file.h"
#include "core/file_chooser.h"
#include "core/reporter.h"
#include "core/texts.h"
#include "measurement/table_rows.h"

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace flow {

// What the header block says about the sensor.
struct LogHeaderInfo {
    std::string sensorName;
    std::string firmware;
};

inline constexpr std::string_view kTextFileFilter = "*.txt|*.txt|*.*|*.*";
// The program's line in the header of logs and exports.
inline constexpr std::string_view kVersionLine = "Dude Vavudov, Version: V2.50";

// Lines 1 to 9 of a log or text export (UTF-8; written in the file's code page).
std::vector<std::string> HeaderBlock(const Texts& texts, const std::filesystem::path& file,
                                     double nowDays, const LogHeaderInfo& info);

// A table row as a line of the log or the text export, in the file's code page: each cell cut or
// padded to 12 characters and followed by a tab, at most 26 cells (`allColumns`: always 26).
std::string LogLine(const TableRow& row, bool allColumns = false);

// The measurement log: every stored record as one line of a text file. The file stays open while
// a run appends to it and the lines of a measurement step go to the system together, so the file
// is complete after each step (a thousand opens or writes a second would cost a fast stream more
// than everything else). Any failure switches logging off and forgets the file; the measurement
// goes on. A step whose lines could not all be written leaves none of them in the file, so a log
// always ends with a whole line.
class MeasLog {
public:
    MeasLog(const Texts& texts, Reporter& reporter);

    bool logging() const { return logging_; }
    void setLogging(bool on) { logging_ = on; }
    const std::filesystem::path& fileName() const { return fileName_; }
    // Logging off, file name forgotten.
    void SwitchOff();
    void ForgetFile();
    // The run ended: the file is let go until the next one appends; lines not handed over yet
    // are dropped.
    void Close();

    void setHeaderInfo(LogHeaderInfo info) { info_ = std::move(info); }
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }

    // Asks for a new log file and writes its header block with `titles`. A cancelled dialog
    // keeps the file name as it was and counts as success.
    bool ExportLogNew(FileChooser& chooser, const TableRow& titles);
    // Checks that the known log file can still be appended to.
    bool ExportLogTest();
    // Appends one record line; a title line goes first when the titles changed since the last
    // title line this log wrote.
    bool ExportLogAppend(const TableRow& titles, const TableRow& row);
    // Hands the lines appended since the last time to the system.
    bool Flush();

private:
    // The file open at its end, in place of whatever was open; a failure is reported.
    bool OpenForAppend();
    // A message about the log; `reason` follows it where its text does not say it already.
    void Report(int textId, const std::string& detail = {}, std::error_code reason = {});
    std::string ShortName() const;

    const Texts& texts_;
    Reporter& reporter_;
    bool logging_ = false;
    std::filesystem::path fileName_;
    TableRow writtenTitles_;
    AppendFile out_;
    // The lines of the current measurement step.
    std::string pending_;
    LogHeaderInfo info_;
    std::function<double()> clock_;
};

} // namespace flow

/*
 * Copies the files that the selectable entries of the sensor type table name from a source folder
 * into the folder the program reads, and empties folders. SelectableEntries picks the entries. A
 * Copier bound to one source and one target folder copies each named file, reports every name and
 * stops the walk only on an I/O error. CopyBriefingFiles copies each briefing from IMG_SRC to IMG,
 * then reads it from IMG to learn its picture and copies that the same way; CopyParDefFiles does
 * the same for parameter default files.
 */
#include "sensor/briefing_files.h"

#include "core/paths.h"
#include "core/whole_file.h"
#include "sensor/briefing.h"
#include "sensor/file_names.h"

#include <vector>

namespace flow {

namespace {

// The maintenance messages are German in both languages.
constexpr std::string_view kCopied = "kopiert: ";
constexpr std::string_view kNotFound = "Datei nicht gefunden: ";
constexpr std::string_view kIoError = "Irgendein I/O-fehler, Abbruch";
constexpr std::string_view kEmptyDir = "Verzeichnis ist leer: ";
constexpr std::string_view kDeleting = "Lösche: ";

// The entries that the version menu offers for selection.
std::vector<const tSensorType*> SelectableEntries(const SensorTypeTable& table) {
    std::vector<const tSensorType*> entries;
    for (const tSensorType& entry : table) {
        // An entry with Type -1 ends the table; nothing after it is looked at.
        if (entry.Type == -1) {
            break;
        }
        // Only these four Menu values, together with Show 1, make an entry selectable.
        const bool selectable =
            entry.Menu == 11 || entry.Menu == 21 || entry.Menu == 22 || entry.Menu == 31;
        if (entry.Show == 1 && selectable) {
            entries.push_back(&entry);
        }
    }
    return entries;
}

class Copier {
public:
    Copier(const std::filesystem::path& from, const std::filesystem::path& to, Reporter& reporter)
        : from_(from), to_(to), reporter_(reporter) {}

    // False on an I/O error, which ends the walk.
    bool Copy(std::string_view name) {
        const std::optional<std::string> plain = PlainFileName(name);
        std::error_code ec;
        const std::filesystem::path source = plain ? FindFileNoCase(from_, *plain) : from_;
        // A name that is not plain, or that finds no regular file in the source folder, is
        // reported as not found and skipped. Returning true keeps the walk going.
        if (!plain || !std::filesystem::is_regular_file(source, ec)) {
            Report(kNotFound, plain ? std::string_view(*plain) : name);
            return true;
        }
        // A file already in the target folder under any letter case is kept, and the name is still
        // reported as copied.
        if (!std::filesystem::exists(FindFileNoCase(to_, *plain), ec)) {
            // A true result from CopyWholeFile is taken as failure: the I/O message is shown and
            // the walk ends.
            if (CopyWholeFile(source, to_ / *plain)) {
                reporter_.ShowStatus(Reporter::kResultPanel, kIoError);
                return false;
            }
        }
        Report(kCopied, *plain);
        return true;
    }

private:
    void Report(std::string_view what, std::string_view name) {
        reporter_.ShowStatus(Reporter::kResultPanel, std::string(what) + std::string(name));
    }

    std::filesystem::path from_;
    std::filesystem::path to_;
    Reporter& reporter_;
};

} // namespace

bool CopyBriefingFiles(const std::filesystem::path& home, const SensorTypeTable& table,
                       Language language, Reporter& reporter) {
    Copier copier(home / kImageSourceDir, home / kImageDir, reporter);
    for (const tSensorType* entry : SelectableEntries(table)) {
        const std::string brief = std::filesystem::path(entry->Brief).filename().string();
        std::vector<std::string> names;
        // A Brief naming a ".TXT" copies that one file. Any other Brief copies both language
        // files: "ABC" gives "ABCD.TXT" and "ABCE.TXT".
        if (const auto plain = PlainFileName(brief);
            plain && plain->find(".TXT") != std::string::npos) {
            names.push_back(*plain);
        } else {
            names.push_back(brief + "D.TXT");
            names.push_back(brief + "E.TXT");
        }
        for (const std::string& name : names) {
            if (!copier.Copy(name)) {
                return false;
            }
            Briefing briefing;
            // ReadBriefing reads from IMG, so it must come after the copy. A briefing it cannot
            // read gets no picture copied.
            if (ReadBriefing(home, name, language, briefing, reporter) &&
                !copier.Copy(std::filesystem::path(briefing.imageFile).filename().string())) {
                return false;
            }
        }
    }
    return true;
}

bool CopyParDefFiles(const std::filesystem::path& home, const SensorTypeTable& table,
                     Reporter& reporter) {
    Copier copier(home / kParDefSourceDir, home / kParDefDir, reporter);
    for (const tSensorType* entry : SelectableEntries(table)) {
        if (!copier.Copy(std::filesystem::path(entry->ParDef).filename().string())) {
            return false;
        }
    }
    return true;
}

void ClearDirectory(const std::filesystem::path& home, std::string_view directory,
                    Reporter& reporter) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // Because the error code is passed, a missing or unreadable folder yields no entries and is
    // reported as empty.
    for (const auto& entry : std::filesystem::directory_iterator(home / directory, ec)) {
        // Paths are collected first and removed afterwards, so no deletion happens while the
        // folder is being iterated.
        if (!entry.is_directory(ec)) {
            files.push_back(entry.path());
        }
    }
    if (files.empty()) {
        reporter.ShowStatus(Reporter::kResultPanel,
                            std::string(kEmptyDir) + std::string(directory));
        return;
    }
    for (const std::filesystem::path& file : files) {
        reporter.ShowStatus(Reporter::kResultPanel,
                            std::string(kDeleting) + file.filename().string());
        std::filesystem::remove(file, ec);
    }
}

} // namespace flow

// Every file the programs write whole, driven into a failure halfway: the file that was there
// before must stay as it was, and nothing half-written may be left beside it.
#include "device/intel_hex.h"
#include "device/parameter_file.h"
#include "file_size_limit.h"
#include "measurement/meas_store.h"
#include "measurement/text_export.h"
#include "measurement/workbook_export.h"
#include "parameters/standard_values.h"
#include "scripted_file_chooser.h"
#include "scripted_prompts.h"
#include "sensor/briefing.h"
#include "sensor/type_table.h"
#include "temp_home.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace flow::test {
namespace {

// Far less than any of the files below, far more than the old file.
constexpr rlim_t kFileSizeLimit = 64;
// At 20 bytes it stays under the limit, so a file larger than the limit can only be the new one.
constexpr std::string_view kOldContent = "the file as it was\r\n";

// Everything one writer call needs, built fresh for each case. store is declared after texts,
// reporter, settings and slots because it is built from them.
struct Writers {
    Texts texts{Language::English};
    Reporter reporter{texts};
    ScriptedPrompts prompts;
    Settings settings;
    SerialVarSlots slots;
    MeasStore store{texts, reporter, settings, slots};
    // A 64 KiB image of 0xA5 bytes; code views its first kImageSize bytes.
    std::vector<std::uint8_t> image = std::vector<std::uint8_t>(0x10000, 0xA5);
    std::span<std::uint8_t, kImageSize> code{image.data(), kImageSize};
};

// One file writer: a name for the trace, its file relative to the home folder, and a call that
// writes it and returns whether it succeeded.
struct Writer {
    const char* name;
    std::filesystem::path file; // relative to the home folder
    std::function<bool(Writers&, const std::filesystem::path& home)> write;
};

TransferType ParameterType() {
    TransferType t;
    t.id = 19;
    t.type = 2;
    t.subTy = 51;
    t.fw = 250;
    t.block = BlockType{0x00001FFF, 0xFA00, 512};
    t.acb = 0xFC00;
    return t;
}

// Built once on the first call and shared by both tests.
const std::vector<Writer>& AllWriters() {
    static const std::vector<Writer> writers{
        {"text export", "export.txt",
         [](Writers& w, const std::filesystem::path& home) {
             return ExportText(w.store, home / "export.txt", {}, 45000.5, w.texts, w.reporter);
         }},
        {"workbook", "export.xlsx",
         [](Writers& w, const std::filesystem::path& home) {
             return ExportExcel(w.store, home / "export.xlsx", {}, 45000.5, w.texts, w.reporter);
         }},
        {"new log", "run.txt",
         [](Writers& w, const std::filesystem::path& home) {
             MeasLog log(w.texts, w.reporter);
             ScriptedFileChooser chooser;
             // The chooser answers the log's file question with run.txt in the home folder.
             chooser.Script(home / "run.txt");
             return log.ExportLogNew(chooser, w.store.row(0));
         }},
        {"parameter file", "p.hex",
         [](Writers& w, const std::filesystem::path& home) {
             const TransferType type = ParameterType();
             ParameterRecord dialog = BuiltInStandardValues(type.block);
             return ParameterFile(w.texts, w.reporter, w.prompts)
                 .ExportHexParameter(home / "p.hex", dialog, w.code, type);
         }},
        {"HEX file", "memory.hex",
         [](Writers& w, const std::filesystem::path& home) {
             return IntelHex(w.texts, w.reporter, w.prompts)
                 .ExportHexData(home / "memory.hex", 0, 0xFF, w.code);
         }},
        {"type file", "TYPE.INI",
         [](Writers& w, const std::filesystem::path& home) {
             SensorTypeTable table;
             ResetTypeTable(table);
             return WriteTypeFile(home / "TYPE.INI", table, w.texts, w.reporter);
         }},
        {"briefing", "IMG_SRC/BRIEF.TXT",
         [](Writers& w, const std::filesystem::path& home) {
             Briefing briefing;
             // Long enough that even this small briefing exceeds the size limit.
             briefing.title = "A briefing longer than the limit on the size of a file";
             briefing.textFile = "brief.txt";
             return ExportBriefing(home, briefing, w.texts, w.reporter);
         }},
    };
    return writers;
}

// File names in a folder, in directory order; each test compares against a single name, so the
// order never matters.
std::vector<std::filesystem::path> FolderContent(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename());
    }
    return names;
}

// Under the limit, each writer must report failure, keep the old content and leave no other file
// in the folder.
TEST(FileWriters, AFailureHalfwayLeavesTheOldFileAndNoPartOfTheNewOne) {
    for (const Writer& writer : AllWriters()) {
        SCOPED_TRACE(writer.name);
        TempHome home;
        // Write returns the full path of the old file it created.
        const std::filesystem::path file = home.Write(writer.file, kOldContent);
        Writers w;
        bool written = true;
        {
            // The limit lasts only until the closing brace, so reading and listing afterwards run
            // without it.
            const FileSizeLimit limit(kFileSizeLimit);
            written = writer.write(w, home.path());
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(home.Read(writer.file), kOldContent);
        EXPECT_EQ(FolderContent(file.parent_path()),
                  std::vector<std::filesystem::path>{file.filename()});
    }
}

// Without the limit, each writer succeeds, and a size above 64 bytes shows the 20-byte file was
// replaced.
TEST(FileWriters, ReplaceTheOldFileWhenTheyCanAndLeaveNothingElse) {
    for (const Writer& writer : AllWriters()) {
        SCOPED_TRACE(writer.name);
        TempHome home;
        const std::filesystem::path file = home.Write(writer.file, kOldContent);
        Writers w;
        EXPECT_TRUE(writer.write(w, home.path()));
        EXPECT_GT(std::filesystem::file_size(file), kFileSizeLimit);
        EXPECT_EQ(FolderContent(file.parent_path()),
                  std::vector<std::filesystem::path>{file.filename()});
    }
}

} // namespace
} // namespace flow::test

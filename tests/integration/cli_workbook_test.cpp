/*
 * Runs the flowmon program as a child process, each test against its own Home directory, and
 * checks its workbook and text import and export through the program's output, exit code and
 * files. Flowmon puts the binary path, English messages and the home before every argument list.
 * Cells splits tab-separated output into trimmed cells, and Values rewrites numeric cells so that
 * two renderings of the same number compare equal. Tests measure with a simulated sensor, export,
 * re-import and compare tables, and they feed damaged fixture files that must fail with exit code
 * 1 and leave target files unchanged. GermanEnvironment sets the locale variables that the
 * children of one test inherit.
 */
#include "cli_home.h"
#include "german_locale.h"
#include "run_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace flow::test {
namespace {

// FLOW_WORKBOOKS_DIR is a macro supplied by the build. It names the fixture directory that holds
// the damaged workbooks and the input tables.
const std::filesystem::path kWorkbooks = FLOW_WORKBOOKS_DIR;

ProcessResult Flowmon(const Home& home, std::vector<std::string> args) {
    // "--lang en" fixes the message language so that the English strings asserted below can match.
    // "--home" keeps every run inside the test's own Home.
    std::vector<std::string> argv{FLOWMON_PATH, "--lang", "en", "--home", home.path()};
    // The caller's arguments go after the fixed options, so a test can only add to them.
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv);
}

// Each line cut into its cells, blanks around them removed.
std::vector<std::vector<std::string>> Cells(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::istringstream fields(line);
        for (std::string cell; std::getline(fields, cell, '\t');) {
            // Only spaces are trimmed. A '\r' left by a CRLF line stays in the last cell. A
            // trailing tab adds no empty cell, because getline fails at the end of the line. For
            // example, "  12.5 \tab" gives {"12.5", "ab"}.
            const std::size_t first = cell.find_first_not_of(' ');
            // A cell that is all spaces has no first non-space, so it becomes "" and substr is
            // never called with npos.
            cells.push_back(first == std::string::npos
                                ? ""
                                : cell.substr(first, cell.find_last_not_of(' ') - first + 1));
        }
        // A blank line still adds an empty row, so the row count equals the line count.
        rows.push_back(cells);
    }
    return rows;
}

// Cells that hold numbers as their values, other cells as they are.
std::vector<std::vector<std::string>> Values(std::vector<std::vector<std::string>> rows) {
    for (auto& row : rows) {
        for (std::string& cell : row) {
            // A whole cell that reads as a number, "1.613e+04" as well as "16130".
            char* end = nullptr;
            // The cells are already trimmed, so no leading blanks are skipped here. strtod follows
            // the test process's locale, and GermanEnvironment changes only environment variables.
            const double value = std::strtod(cell.c_str(), &end);
            // The whole cell must be consumed. "12 ms" stops early and is left as text, and "" is
            // excluded explicitly.
            if (!cell.empty() && end == cell.c_str() + cell.size()) {
                // std::to_string prints six fixed decimals, so "1.613e+04", "16130" and "16130.00"
                // all become "16130.000000" and compare equal.
                cell = std::to_string(value);
            }
        }
    }
    return rows;
}

TEST(FlowmonWorkbook, MeasureExportsAndImportConvertsBetweenTheFormats) {
    Home home;
    const auto book = home.path() / "run.xlsx";
    const auto text = home.path() / "run.txt";
    const ProcessResult measured =
        Flowmon(home, {"--simulate", "measure", "--count", "3", "--export", book.string()});
    ASSERT_EQ(measured.exitCode, 0) << measured.err;
    EXPECT_TRUE(Says(measured, "Excel-Export: okay, has been done successfully")) << measured.err;

    const ProcessResult fromBook =
        Flowmon(home, {"import", book.string(), "--export", text.string()});
    ASSERT_EQ(fromBook.exitCode, 0) << fromBook.err;
    // The workbook shows the float columns with two decimals.
    EXPECT_EQ(Values(Cells(fromBook.out)), Values(Cells(measured.out)));
    // The text file must print exactly what the workbook import printed, so the text round trip
    // keeps the workbook's formatting as it is.
    const ProcessResult fromText = Flowmon(home, {"import", text.string()});
    ASSERT_EQ(fromText.exitCode, 0) << fromText.err;
    EXPECT_EQ(Cells(fromText.out), Cells(fromBook.out));
    // Three measured records print as four lines, so the measure output holds one line more than
    // the records.
    EXPECT_EQ(Cells(measured.out).size(), 4u);
}

TEST(FlowmonWorkbook, ImportOfABadWorkbookSaysWhyAndFails) {
    Home home;
    // The workbook lacks its shared strings. The failure must give exit code 1, a message naming
    // the file and the cause, and nothing on standard output.
    const ProcessResult result =
        Flowmon(home, {"import", (kWorkbooks / "no_shared_strings.xlsx").string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(Says(result,
                     "Excel-Import: Can´t open file no_shared_strings.xlsx: shared strings are "
                     "missing"))
        << result.err;
    EXPECT_EQ(result.out, "");
}

// Reads the whole file as raw bytes. A file that cannot be opened yields an empty string, because
// the unopened stream reaches end of file at once.
std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FlowmonWorkbook, AnImportThatFailsExportsNothingAndTheOldFileStays) {
    Home home;
    const auto good = home.path() / "good.xlsx";
    ASSERT_EQ(Flowmon(home, {"--simulate", "measure", "--count", "3", "--export", good.string()})
                  .exitCode,
              0);
    const auto damagedText = home.path() / "damaged.txt";
    // A text table with CRLF line ends whose flow cell "x" is not a number, so it fails
    // differently from the three damaged workbooks.
    std::ofstream(damagedText, std::ios::binary)
        << "date\ttime\tflow\t\r\n1.1.2026\t10:00:00\tx\t\r\n";
    const std::filesystem::path damaged[] = {kWorkbooks / "no_shared_strings.xlsx",
                                             kWorkbooks / "truncated.xls",
                                             kWorkbooks / "not_a_workbook.xlsx", damagedText};
    for (const std::filesystem::path& input : damaged) {
        // Each damaged input is tried against both target extensions: four inputs times two
        // targets gives eight runs.
        for (const char* kept : {"keep.xlsx", "keep.txt"}) {
            // The trace names the input and target pair in any failure message from this
            // iteration.
            SCOPED_TRACE(input.filename().string() + " over " + kept);
            const auto keep = home.path() / kept;
            // Each run starts from a fresh copy of good.xlsx. A write left by an earlier iteration
            // therefore cannot hide a change made by this one. Only the bytes are compared, so
            // keep.txt holding workbook bytes is fine.
            std::filesystem::copy_file(good, keep,
                                       std::filesystem::copy_options::overwrite_existing);
            const ProcessResult result =
                Flowmon(home, {"import", input.string(), "--export", keep.string()});
            EXPECT_EQ(result.exitCode, 1) << result.err;
            EXPECT_FALSE(Says(result, "Excel-Export: okay, has been done successfully"));
            // A failed import must not have touched the target at all, not even by truncating it.
            EXPECT_EQ(FileBytes(keep), FileBytes(good));
        }
    }
}

// The environment of a German desktop for the programs a test starts, as long as it lives.
class GermanEnvironment {
public:
    // Saves each variable's old value, or its absence, then overrides it. Setting LC_ALL as well
    // as LANG matters because LC_ALL takes precedence over LANG in POSIX locale lookup. previous_
    // receives one entry per name in kNames order, which the destructor relies on.
    GermanEnvironment() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            previous_.emplace_back(value != nullptr ? std::optional<std::string>(value)
                                                    : std::nullopt);
            setenv(name, "de_DE.UTF-8", 1);
        }
    }
    // Restores by index. A variable that was unset before is removed again rather than left empty.
    ~GermanEnvironment() {
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            if (previous_[i]) {
                setenv(kNames[i], previous_[i]->c_str(), 1);
            } else {
                unsetenv(kNames[i]);
            }
        }
    }
    // Copying is deleted so that the restore happens exactly once.
    GermanEnvironment(const GermanEnvironment&) = delete;
    GermanEnvironment& operator=(const GermanEnvironment&) = delete;

private:
    static constexpr const char* kNames[] = {"LANG", "LC_ALL"};
    std::vector<std::optional<std::string>> previous_;
};

TEST(FlowmonWorkbook, FilesWrittenOnAGermanDesktopKeepTheDecimalPointAndReadBack) {
    {
        // Only to see that the machine has the locale: this test reads numbers in the C locale.
        const GermanLocale german;
        FLOW_REQUIRE_GERMAN_LOCALE(german);
    }
    // Stays alive until the end of the test, so every Flowmon and Python child below runs with the
    // German locale.
    const GermanEnvironment environment;
    Home home;
    const auto book = home.path() / "run.xlsx";
    const auto log = home.path() / "run.txt";
    const auto text = home.path() / "export.txt";
    const ProcessResult measured =
        Flowmon(home, {"--simulate", "measure", "--count", "3", "--export", book.string(), "--log",
                       log.string()});
    ASSERT_EQ(measured.exitCode, 0) << measured.err;
    // The simulated sensor's temperatures have decimals.
    EXPECT_NE(FileBytes(log).find('.'), std::string::npos);

    const ProcessResult read =
        RunProcess({FLOW_PYTHON3, (kWorkbooks / "check_export.py").string(), book.string()});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    // The surrounding newlines make the match cover a whole output line, so a longer value or
    // label cannot match by accident.
    EXPECT_NE(read.out.find("\nwidths 15.7109375\n"), std::string::npos) << read.out;

    // Both the workbook and the log must import back to the same values that the measurement
    // printed.
    for (const auto& file : {book, log}) {
        SCOPED_TRACE(file.filename().string());
        const ProcessResult imported =
            Flowmon(home, {"import", file.string(), "--export", text.string()});
        EXPECT_EQ(imported.exitCode, 0) << imported.err;
        EXPECT_EQ(Values(Cells(imported.out)), Values(Cells(measured.out)));
    }
}

TEST(FlowmonWorkbook, TypesImportTheTableFromAWorkbook) {
    Home home;
    // This path must stay absent after the failed import below.
    const auto written = home.path() / "NEW.INI";
    const ProcessResult result =
        Flowmon(home, {"types", "--import-workbook", (kWorkbooks / "types.xlsx").string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto rows = Cells(result.out);
    ASSERT_EQ(rows.size(), 2u) << result.out;
    // The first imported row is checked cell by cell after trimming. The second row is checked
    // only in its thirteenth cell, the sensor name.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"*  0", "19", "0", "0", "250", "0", "007C1FFF",
                                                 "F000", "1024", "FC00", "1", "11", "KX Workbook",
                                                 "V2.50", "Model A", "KXWB"}));
    EXPECT_EQ(rows[1][12], "KX Second");
    EXPECT_TRUE(Says(result, "Sensor: KX Workbook, Version: V2.50")) << result.err;

    const ProcessResult bad =
        Flowmon(home, {"types", "--import-workbook", (kWorkbooks / "truncated.xls").string(),
                       "--write", written.string()});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(Says(bad, "Excel-Import: Can´t open file truncated.xls: the file is damaged or "
                          "truncated"))
        << bad.err;
    EXPECT_FALSE(std::filesystem::exists(written));
}

TEST(FlowmonWorkbook, BriefingsConvertAllWritesOneFilePerBriefingAndLanguage) {
    Home home;
    // The directory must exist beforehand, because std::filesystem::is_empty throws on a missing
    // path.
    std::filesystem::create_directories(home.path() / "IMG_SRC");
    const ProcessResult bad = Flowmon(
        home, {"briefings", "--convert-all", (kWorkbooks / "not_a_workbook.xlsx").string()});
    EXPECT_EQ(bad.exitCode, 1);
    // The failed conversion must write nothing, even though the output directory exists.
    EXPECT_TRUE(std::filesystem::is_empty(home.path() / "IMG_SRC"));

    const ProcessResult result =
        Flowmon(home, {"briefings", "--convert-all", (kWorkbooks / "briefings.xlsx").string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(home.path() / "IMG_SRC")) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no defined order, so the names are sorted before comparing. The
    // four names are the two briefings times two languages.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"KXSED.TXT", "KXSEE.TXT", "KXWBD.TXT", "KXWBE.TXT"}));
    EXPECT_TRUE(Says(result, "Excel-Import: okay, has been done successfully"));
}

} // namespace
} // namespace flow::test

/*
 * Drives flowmon's report command end to end. Parameter files are saved and changed with `params
 * set`, then either written to a simulated sensor or reported directly; the PDF or HTML is read
 * back and compared with what `params show` prints. The FlowmonReport fixture gives each test its
 * own home and runs flowmon there in a chosen language, and File and Read address files in that
 * home. ExpectPagesAndFonts checks the layout of any PDF report, while RowOf and Marked find a
 * control's row and tell whether it carries the change mark. The last test requires a failed
 * report to exit 1 or 2 and leave no PDF behind.
 */
#include "cli_home.h"
#include "pdf_tools.h"
#include "run_process.h"
#include "sim_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace flow::test {
namespace {

// flowmon in a program directory of its own (type table, no default parameter files: the
// built-in standard values).
class FlowmonReport : public ::testing::Test {
protected:
    // Always puts --lang and --home first, so every run reads and writes this test's home, then
    // appends the test's arguments; each run may take up to 60000.
    ProcessResult Run(std::vector<std::string> args, const std::string& lang = "en") {
        std::vector<std::string> argv{FLOWMON_PATH, "--lang", lang, "--home",
                                      home_.path().string()};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProcess(argv, 60000);
    }
    std::string File(const std::string& name) const { return (home_.path() / name).string(); }
    // Reads the whole file byte for byte; a file that does not exist gives "".
    std::string Read(const std::string& name) const {
        std::ifstream in(home_.path() / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // What flowmon params show prints for a parameter file: control -> text.
    std::map<std::string, std::string> Shown(const std::string& file) {
        // Each output line is split at its first '=', so a text may itself contain '='; a later
        // line for the same control replaces the earlier one.
        const ProcessResult show = Run({"params", "show", File(file)});
        EXPECT_EQ(show.exitCode, 0) << show.err;
        std::map<std::string, std::string> shown;
        std::istringstream lines(show.out);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t equals = line.find('=');
            shown[line.substr(0, equals)] = line.substr(equals + 1);
        }
        return shown;
    }

    Home home_;
};

// Removes spaces at both ends; an all-space text becomes "".
std::string Trimmed(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The report's row of a control, wherever its page put it: one line ending in its name.
std::string RowOf(const PdfFacts& pdf, const std::string& control) {
    std::vector<std::string> rows;
    for (const std::string& page : pdf.pages) {
        const std::vector<std::string> found = LinesEndingIn(page, control);
        rows.insert(rows.end(), found.begin(), found.end());
    }
    EXPECT_EQ(rows.size(), 1U) << control;
    return rows.empty() ? std::string() : rows[0];
}

// Only a standalone "*" word counts as the mark; an asterisk attached to another word does not.
bool Marked(const std::string& row) {
    const std::vector<std::string> words = Words(row);
    return std::ranges::find(words, "*") != words.end();
}

// Every page A4, every font embedded, each footer naming the serial number and its page, and
// no text cut.
void ExpectPagesAndFonts(const PdfFacts& pdf, const std::string& serialLine,
                         const std::string& pageOf) {
    ASSERT_FALSE(pdf.pages.empty());
    // Every page must have a size reading, and each must be A4 as the PDF tool prints it.
    EXPECT_EQ(pdf.pageSizes.size(), pdf.pages.size());
    for (const std::string& size : pdf.pageSizes) {
        EXPECT_EQ(size, "595 x 842 pts (A4)");
    }
    ASSERT_FALSE(pdf.fonts.empty());
    for (const PdfFacts::Font& font : pdf.fonts) {
        EXPECT_TRUE(font.embedded) << font.name;
    }
    const std::string count = std::to_string(pdf.pages.size());
    for (std::size_t page = 0; page < pdf.pages.size(); ++page) {
        // Builds the expected footer from the pattern. For example, for page index 1 of 3, "Page
        // %1 of %2" becomes "Page 2 of 3".
        std::string footer = pageOf;
        footer.replace(footer.find("%1"), 2, std::to_string(page + 1));
        footer.replace(footer.find("%2"), 2, count);
        EXPECT_NE(pdf.pages[page].find(serialLine), std::string::npos) << "page " << page + 1;
        EXPECT_NE(pdf.pages[page].find(footer), std::string::npos) << footer;
        // A text too long for its column is cut with an ellipsis: none is.
        EXPECT_EQ(pdf.pages[page].find("\u2026"), std::string::npos) << pdf.pages[page];
    }
}

TEST_F(FlowmonReport, ReportOfTheSensorShowsEveryValueAndMarksExactlyTheChangedOnes) {
    // The simulator runs for 120 s; an empty path means it did not come up.
    SimProcess sim(FLOWSENSOR_SIM_PATH, {"--seconds", "120"});
    ASSERT_FALSE(sim.path().empty());
    // The sensor gets the type's standard values with a known few changed, in several groups
    // and field kinds: an integer, a real with a unit, a selection, a check box, a table row.
    ASSERT_EQ(Run({"params", "save", File("standard.hex")}).exitCode, 0);
    std::filesystem::copy_file(File("standard.hex"), File("changed.hex"));
    const std::set<std::string> changed{"EM_hits", "ET_Ref", "CBT_Config", "ChBF_FlowAvg",
                                        "StF_linTabPos[3]"};
    // One control of each field kind is changed; the set above must name exactly these five.
    const ProcessResult set = Run({"params", "set", "EM_hits=2", "ET_Ref=21.5", "CBT_Config=1",
                                   "ChBF_FlowAvg=0", "StF_linTabPos[3]=7 8", File("changed.hex")});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    const ProcessResult write =
        Run({"--yes", "--port", sim.path(), "params", "write", File("changed.hex"), "--with-cal"});
    ASSERT_EQ(write.exitCode, 0) << write.err;

    const ProcessResult report = Run(
        {"--port", sim.path(), "report", "--out", File("r.pdf"), "--operator", "Erika Mustermann"});
    ASSERT_EQ(report.exitCode, 0) << report.err;
    EXPECT_TRUE(Says(report, "Sensor report: saved in " + File("r.pdf")));

    // What the sensor holds and what the type's standard values are, as flowmon prints them.
    ASSERT_EQ(Run({"--port", sim.path(), "params", "read", File("read.hex")}).exitCode, 0);
    const std::map<std::string, std::string> values = Shown("read.hex");
    const std::map<std::string, std::string> standard = Shown("standard.hex");
    const ProcessResult ident = Run({"--port", sim.path(), "ident"});
    ASSERT_EQ(ident.exitCode, 0) << ident.err;
    // The serial number is the field after "SN\t" on its own line, up to the next tab. For
    // example, "\nSN\t12345\t..." gives "12345".
    const std::size_t sn = ident.out.find("\nSN\t");
    ASSERT_NE(sn, std::string::npos) << ident.out;
    const std::string serial = ident.out.substr(sn + 4, ident.out.find('\t', sn + 4) - sn - 4);

    const PdfFacts pdf = ReadPdf(File("r.pdf"));
    ExpectPagesAndFonts(pdf, "Serial Number: " + serial, "Page %1 of %2");
    const std::string& first = pdf.pages.at(0);
    for (const std::string& line :
         std::vector<std::string>{"Sensor Report", "Operator", "Erika Mustermann", "Firmware",
                                  "V2.50", "Serial Number", serial}) {
        EXPECT_NE(first.find(line), std::string::npos) << line;
    }
    std::set<std::string> marked;
    // Every control the sensor holds must have its row, with its value, and be marked exactly when
    // its shown text differs from the standard text.
    for (const auto& [control, text] : values) {
        SCOPED_TRACE(control);
        const std::string row = RowOf(pdf, control);
        // The value stands right of the label and unit, before the standard value.
        EXPECT_NE(row.find(" " + Trimmed(text)), std::string::npos) << row;
        EXPECT_EQ(Marked(row), text != standard.at(control)) << row;
        if (Marked(row)) {
            marked.insert(control);
        }
    }
    // The marks must fall on exactly the five changed controls, no more and no fewer.
    EXPECT_EQ(marked, changed);
}

TEST_F(FlowmonReport, ReportOfAParameterFileNeedsNoSensorInEitherLanguageAndForm) {
    // Only EM_Burst differs from the standard values in p.hex, so it alone should be marked.
    ASSERT_EQ(Run({"params", "save", File("p.hex")}).exitCode, 0);
    ASSERT_EQ(Run({"params", "set", "EM_Burst=12", File("p.hex")}).exitCode, 0);
    struct Case {
        std::string lang;
        std::string title;
        std::string serialLine;
        std::string pageOf;
    };
    const Case cases[] = {
        {"en", "Sensor Report", "Serial Number: not read", "Page %1 of %2"},
        {"de", "Sensorbericht", "Seriennummer: nicht gelesen", "Seite %1 von %2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        const ProcessResult pdfRun =
            Run({"report", "--params", File("p.hex"), "--out", File("p.pdf")}, c.lang);
        ASSERT_EQ(pdfRun.exitCode, 0) << pdfRun.err;
        const PdfFacts pdf = ReadPdf(File("p.pdf"));
        ExpectPagesAndFonts(pdf, c.serialLine, c.pageOf);
        EXPECT_NE(pdf.pages.at(0).find(c.title), std::string::npos);
        EXPECT_TRUE(Marked(RowOf(pdf, "EM_Burst")));
        EXPECT_FALSE(Marked(RowOf(pdf, "EM_hits")));

        // The same command with an .html output file gives the HTML form of the report.
        const ProcessResult htmlRun =
            Run({"report", "--params", File("p.hex"), "--out", File("p.html")}, c.lang);
        ASSERT_EQ(htmlRun.exitCode, 0) << htmlRun.err;
        const std::string html = Read("p.html");
        EXPECT_TRUE(html.starts_with("<!DOCTYPE html>"));
        EXPECT_NE(html.find("<h1>" + c.title + "</h1>"), std::string::npos);
        // In HTML the mark is the row class "differs", and the row shows the label rather than the
        // control name.
        EXPECT_NE(html.find("<tr class=\"differs\"><td>Burst</td>"), std::string::npos);
        EXPECT_EQ(html.find("<tr class=\"differs\"><td>Hits</td>"), std::string::npos);
    }
}

TEST_F(FlowmonReport, ReportWithoutSensorOrParameterFileIsAClearError) {
    // A sensor that never answers. Both a missing port and a silent one must give exit 1, the
    // stated message, and no PDF.
    SimProcess silent(FLOWSENSOR_SIM_PATH, {"--silent", "--seconds", "60"});
    ASSERT_FALSE(silent.path().empty());
    for (const std::string& port : {File("no-such-port"), silent.path()}) {
        SCOPED_TRACE(port);
        const ProcessResult report = Run({"--port", port, "report", "--out", File("r.pdf")});
        EXPECT_EQ(report.exitCode, 1);
        EXPECT_NE(report.err.find("flowmon: report needs a sensor that answers (--port, --usb or "
                                  "--simulate) or a parameter file (--params F)"),
                  std::string::npos)
            << report.err;
        EXPECT_FALSE(std::filesystem::exists(File("r.pdf")));
    }
    // These are usage errors, exit 2, unlike the failures above: no --out at all, --out without
    // its value, or an extra --page option.
    for (const std::vector<std::string>& usage :
         {std::vector<std::string>{"report"},
          {"report", "--params", File("p.hex")},
          {"report", "--out"},
          {"report", "--out", File("r.pdf"), "--page", "2"}}) {
        EXPECT_EQ(Run(usage).exitCode, 2);
    }
}

} // namespace
} // namespace flow::test

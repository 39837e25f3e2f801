/*
 * Drives flowmon's measure command against the sensor simulator on a pseudo-terminal, or against
 * the built-in simulation, and checks the title row, the record rows on stdout, the status lines
 * on stderr, the log file and the exit code. Lines splits both output and logs into rows without
 * carriage returns, and FlowOf reads the flow column from one row. TempLog and Home give each run
 * its own files under the temp directory, and these are removed at the end. Some tests run flowmon
 * as a ChildProcess, so they can wait for rows and then send it a signal or kill the simulator in
 * mid-run.
 */
#include "cli_home.h"
#include "run_process.h"
#include "sim_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace flow::test {
namespace {

// Stripping a trailing \r lets a log written with CRLF be compared line by line with stdout.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// Returns the base argument list without a command; callers append measure and its options.
std::vector<std::string> Flowmon(const std::string& port) {
    return {FLOWMON_PATH, "--lang", "en", "--home", "/nonexistent", "--port", port};
}

std::filesystem::path TempLog(const std::string& name) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("flow_cli_measure_" + std::to_string(getpid()) + "_" + name + ".txt");
    // A file left by an earlier run with the same pid would add lines and break the counts.
    std::filesystem::remove(path);
    return path;
}

// The flow cell (third) of a log line.
int FlowOf(const std::string& line) {
    // Each column is 12 characters plus a tab, 13 in all, so the third column starts at 2 * 13 =
    // 26. stoi reads the number and stops at the padding.
    return std::stoi(line.substr(26, 12));
}

TEST(FlowmonMeasure, FastestStreamLosesNoRecordAtLineSpeed) {
    // Auto mode 3 with the shortest output interval: the densest record stream there is, paced
    // at 115200 baud; every record carries its running number as the flow.
    // The count, not a time, ends the run, so a loaded machine makes it slower, not shorter.
    SimProcess sim(FLOWSENSOR_SIM_PATH, {"--pace", "--serial-mode", "3", "--serial-time", "1",
                                         "--counting-flow", "--seconds", "600"});
    ASSERT_FALSE(sim.path().empty());
    const auto log = TempLog("fast");
    std::vector<std::string> argv = Flowmon(sim.path());
    argv.insert(argv.end(), {"measure", "--count", "20000", "--log", log.string()});
    // The 240000 ms limit lets a slow machine finish all 20000 records.
    const ProcessResult result = RunProcess(argv, 240000);
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const std::vector<std::string> rows = Lines(result.out);
    // One title row plus 20000 records makes 20001 rows.
    ASSERT_EQ(rows.size(), 20001u) << "the titles and every record asked for";
    EXPECT_EQ(rows[0], "date        \ttime        \tflow        \t");
    int gaps = 0;
    // Starting at 2 compares each record with the one before it, so the title row is never parsed.
    for (std::size_t i = 2; i < rows.size(); ++i) {
        // The modulo accepts a counter that wraps from 29999 to 0 as no gap.
        if (FlowOf(rows[i]) != (FlowOf(rows[i - 1]) + 1) % 30000) {
            ++gaps;
            ADD_FAILURE() << "gap after row " << i - 1 << ": " << rows[i - 1] << " / " << rows[i];
            // After six gaps the loop stops, so a broken stream does not flood the report.
            if (gaps > 5) {
                break;
            }
        }
    }
    EXPECT_EQ(result.err.find("No data have been read"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("CRC is wrong"), std::string::npos) << result.err;

    std::ifstream in(log, std::ios::binary);
    const std::vector<std::string> logLines =
        Lines({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    // The log holds nine lines more than stdout, a header placed before the same rows, and it ends
    // with the same last record.
    ASSERT_EQ(logLines.size(), rows.size() + 9) << "the log holds what stdout shows";
    EXPECT_EQ(logLines.back(), rows.back());
    EXPECT_EQ(logLines[6], "Sensor: KXxx.xx") << "the header names the sensor type";
    std::filesystem::remove(log);
}

TEST(FlowmonMeasure, DialogModeEndsAfterTheCountOrTimeWithoutCancelling) {
    // A firmware with integer values answers the dialog type asked for; one with float values
    // offers type 11 only.
    const Home v242(kV242);
    struct Case {
        std::string home;
        std::vector<std::string> options;
        std::string titles;
    };
    // Case one asks the integer firmware for protocol 9. Case two takes the default type's dialog.
    // Case three gives the V2.42 type no --protocol and runs for two seconds.
    const Case cases[] = {
        {v242.path(),
         {"--count", "3", "--protocol", "9"},
         "date        \ttime        \tstate       \tio_flags    \t"},
        {"/nonexistent",
         {"--count", "3"},
         "date        \ttime        \tstate       \tframe_seq   \t"},
        {v242.path(),
         {"--seconds", "2"},
         "date        \ttime        \tflow        \ttemp_k      \t"},
    };
    for (const Case& c : cases) {
        SimProcess sim(FLOWSENSOR_SIM_PATH, {"--seconds", "60"});
        ASSERT_FALSE(sim.path().empty());
        // -v: the line of every record too.
        std::vector<std::string> argv = {FLOWMON_PATH, "-v",         "--lang", "en",
                                         "--home",     c.home,       "--port", sim.path(),
                                         "measure",    "--interval", "10"};
        // Each case ends the run with a count or a time, never with a cancel.
        argv.insert(argv.end(), c.options.begin(), c.options.end());
        const ProcessResult result = RunProcess(argv);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::vector<std::string> rows = Lines(result.out);
        ASSERT_GE(rows.size(), 2u) << result.out;
        // Four 13-character columns make up the 52 characters compared; the later columns depend
        // on the type and are not checked.
        EXPECT_EQ(rows[0].substr(0, 52), c.titles) << c.home;
        const std::vector<std::string> status = Lines(result.err);
        // With -v each record adds one success line, so there is one such line for each row after
        // the titles.
        EXPECT_EQ(std::count(status.begin(), status.end(),
                             "Measuring Data: okay, has been done successfully"),
                  static_cast<std::ptrdiff_t>(rows.size() - 1));
        EXPECT_EQ(std::count(status.begin(), status.end(), "Cancelled"), 0) << result.err;
        // Only a count fixes the number of rows, three records plus the titles; a two-second run
        // may give any number.
        if (c.options[0] == "--count") {
            EXPECT_EQ(rows.size(), 4u) << result.out;
        }
    }
}

TEST(FlowmonMeasure, ALogThatCannotBeWrittenFailsTheRunButNotTheMeasurement) {
    const Home home;
    // The folder does not exist, so the log cannot be created, while the simulated measurement
    // still runs.
    const std::filesystem::path log = home.path() / "no such folder" / "run.txt";
    const ProcessResult result =
        RunProcess({FLOWMON_PATH, "--lang", "en", "--home", home.path(), "--simulate", "measure",
                    "--count", "3", "--log", log.string()});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    // The three records still reach stdout even though the run ends with exit 1.
    EXPECT_EQ(Lines(result.out).size(), 4u) << "the titles and the three records";
    // The system's reason follows in the system's language.
    const std::vector<std::string> status = Lines(result.err);
    // The status gives the file name and then the system's reason in parentheses. The reason's
    // wording depends on the system language, so only its frame is checked.
    EXPECT_TRUE(std::any_of(status.begin(), status.end(), [](const std::string& line) {
        return line.starts_with("Log File: File is write protected run.txt (") &&
               line.ends_with(")");
    })) << result.err;
    // No partial log may be left behind.
    EXPECT_FALSE(std::filesystem::exists(log));
}

TEST(FlowmonMeasure, ProtocolTheTypeDoesNotOfferIsAUsageError) {
    SimProcess sim(FLOWSENSOR_SIM_PATH, {"--seconds", "60"});
    ASSERT_FALSE(sim.path().empty());
    std::vector<std::string> argv = Flowmon(sim.path());
    argv.insert(argv.end(), {"measure", "--count", "3", "--protocol", "2"});
    const ProcessResult result = RunProcess(argv);
    // Exit 2 marks a usage error found before any exchange, so neither rows nor a Measuring Data
    // status appear.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("--protocol 2: the sensor type KXxx.xx V2.50 offers dialog type 11"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.find("Measuring Data"), std::string::npos) << "nothing was measured";
}

TEST(FlowmonMeasure, WithoutSensorStartFails) {
    // --silent makes the simulator answer nothing, so the ping that opens the measurement fails.
    SimProcess sim(FLOWSENSOR_SIM_PATH, {"--silent", "--seconds", "60"});
    ASSERT_FALSE(sim.path().empty());
    std::vector<std::string> argv = Flowmon(sim.path());
    argv.insert(argv.end(), {"measure", "--count", "1"});
    const ProcessResult result = RunProcess(argv);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    // Both lines must appear next to each other and in this order: first the failed ping, then the
    // end without data.
    EXPECT_NE(result.err.find("Ping: No or uncompleted answer!\n"
                              "No data have been read from sensor!\n"),
              std::string::npos)
        << result.err;
}

TEST(FlowmonMeasure, CtrlCStopsTheMeasurement) {
    // In the test that follows, these same options are labelled "streaming": the simulator sends
    // records without being asked.
    SimProcess sim(FLOWSENSOR_SIM_PATH,
                   {"--serial-mode", "2", "--serial-time", "625", "--seconds", "60"});
    ASSERT_FALSE(sim.path().empty());
    std::vector<std::string> argv = Flowmon(sim.path());
    argv.push_back("measure");
    ChildProcess flowmon(argv);
    // Wait for the titles and two records, then press Ctrl+C.
    ASSERT_TRUE(flowmon.WaitForLines(3)) << flowmon.out();
    // A cancel by Ctrl+C counts as a normal end, with exit 0 and "Cancelled" as the last status.
    flowmon.Signal(SIGINT);
    const ProcessResult result = flowmon.Finish();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_GE(Lines(result.out).size(), 3u);
    const std::vector<std::string> status = Lines(result.err);
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.back(), "Cancelled");
}

TEST(FlowmonMeasure, SensorThatGoesAwayEndsTheRunWithTheLinkErrorAndKeepsWhatCameBefore) {
    // The simulator ends as a crash or a pulled cable would, polled and streaming.
    const std::string link = (std::filesystem::temp_directory_path() /
                              ("flow_cli_measure_" + std::to_string(getpid()) + "_link"))
                                 .string();
    struct Case {
        std::vector<std::string> simOptions;
        std::vector<std::string> measureOptions;
    };
    // The first case has flowmon poll for records, and the second has the simulator stream them,
    // as the trace labels say.
    const Case cases[] = {
        {{}, {"--interval", "20"}},
        {{"--serial-mode", "2", "--serial-time", "625"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.simOptions.empty() ? "polled" : "streaming");
        // The simulator is given the fixed link name, and flowmon opens that same name as its
        // port, so argv can be built before the simulator exists.
        std::vector<std::string> simOptions{"--link", link, "--seconds", "120"};
        simOptions.insert(simOptions.end(), c.simOptions.begin(), c.simOptions.end());
        const auto log = TempLog("unplug");
        std::vector<std::string> argv = Flowmon(link);
        argv.insert(argv.end(), {"measure", "--log", log.string()});
        argv.insert(argv.end(), c.measureOptions.begin(), c.measureOptions.end());
        // The simulator starts before flowmon, so the link exists when flowmon opens it.
        SimProcess sim(FLOWSENSOR_SIM_PATH, simOptions);
        ASSERT_FALSE(sim.path().empty());
        ChildProcess flowmon(argv);
        // The titles and three records are read before the sensor goes away.
        ASSERT_TRUE(flowmon.WaitForLines(4)) << flowmon.out();
        // Killing the simulator removes the far end of the terminal in mid-run, whether flowmon is
        // polling or receiving a stream.
        sim.Kill();

        // The 120-second limit keeps a hang from blocking the suite while the link failure
        // surfaces.
        const ProcessResult result = flowmon.Finish(120000);
        EXPECT_EQ(result.exitCode, 1) << result.err;
        // The loss is reported as the port error with exit 1, not as a cancel.
        EXPECT_TRUE(Says(result, link + ": Handle of interface not valid")) << result.err;
        EXPECT_FALSE(Says(result, "Cancelled")) << result.err;
        const std::vector<std::string> rows = Lines(result.out);
        ASSERT_GE(rows.size(), 4u) << "the titles and the records read before";
        std::ifstream in(log, std::ios::binary);
        const std::vector<std::string> logLines =
            Lines({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
        // Every row printed before the loss must also be in the log.
        ASSERT_EQ(logLines.size(), rows.size() + 9) << "the log holds every record printed";
        EXPECT_EQ(logLines.back(), rows.back());
        std::filesystem::remove(log);
    }
    // The link name is removed once, after both cases have used it.
    std::filesystem::remove(link);
}

} // namespace
} // namespace flow::test

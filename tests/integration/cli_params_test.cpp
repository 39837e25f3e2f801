/*
 * Tests flowmon's params, p11 and download commands in a fixture that gives each test a private
 * home holding the sample type table. Parameter files are saved, shown and edited offline. They
 * are then read, verified and written against the built-in simulation or the simulator on a
 * pseudo-terminal, and the tests compare the shown controls and the status texts before and after.
 * A write that reaches the sensor needs --yes; without it the write stops at its question. The
 * last tests send signals during a write and garble replies, then check what the sensor holds and
 * how each failure is reported.
 */
#include "device/intel_hex.h"
#include "run_process.h"
#include "sim_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace flow::test {
namespace {

// flowmon in a home of its own that holds the sample type table.
class FlowmonParams : public ::testing::Test {
protected:
    // The home is named after the process and the test. TYPE.INI is copied from the binary's
    // directory, so the type table matches the flowmon being tested; the destructor removes the
    // whole home.
    FlowmonParams() {
        // The process id keeps two runs of the same test (two suites at once) apart.
        home_ = std::filesystem::temp_directory_path() /
                ("flowmon_params_" + std::to_string(getpid()) + "_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(home_);
        // overwrite_existing lets a home left behind by an interrupted run be reused.
        std::filesystem::copy_file(std::filesystem::path(FLOWMON_PATH).parent_path() / "TYPE.INI",
                                   home_ / "TYPE.INI",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    ~FlowmonParams() override { std::filesystem::remove_all(home_); }

    // Every run uses English and the test's home. 30000 ms is the default limit, and slow callers
    // raise it.
    ProcessResult Run(std::vector<std::string> args, bool simulate = false, int timeoutMs = 30000) {
        std::vector<std::string> argv{FLOWMON_PATH, "--lang", "en", "--home", home_.string()};
        if (simulate) {
            argv.push_back("--simulate");
        }
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProcess(argv, timeoutMs);
    }
    std::string File(const std::string& name) const { return (home_ / name).string(); }
    // Binary mode keeps the CRLF line ends that the saved file holds.
    std::string Read(const std::string& name) const {
        std::ifstream in(home_ / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path home_;
};

TEST_F(FlowmonParams, SaveShowAndSet) {
    const ProcessResult save = Run({"params", "save", File("std.hex")});
    ASSERT_EQ(save.exitCode, 0) << save.err;
    // The six header lines with their CRLF ends come to 13 + 16 + 10 + 13 + 16 + 8 = 76
    // characters, the length compared here.
    EXPECT_EQ(Read("std.hex").substr(0, 76), "[PARAMETER]\r\n[IDENTCODE=19]\r\n[TYPE=0]\r\n"
                                             "[SUBTYPE=0]\r\n[FIRMWARE=250]\r\n[CODE]\r\n");

    const ProcessResult show = Run({"params", "show", File("std.hex")});
    ASSERT_EQ(show.exitCode, 0) << show.err;
    for (const char* line : {"EM_hits=1\n", "EC1_Test2=0.00\n", "EF_flowtest=OFF\n",
                             "CBG_SerialConfig2=0\n", "StF_linTabPos[31]=16 16\n"}) {
        EXPECT_NE(show.out.find(line), std::string::npos) << line;
    }
    // Integer-generation controls do not belong to this type.
    EXPECT_EQ(show.out.find("EC_FlowMin="), std::string::npos);

    // The test expects bounds and decimal commas to be applied: EM_hits 7 is stored as 3,
    // ESw_FlowUp 1e20 as 1e+06, and "2,5" and "1,5" are read as 2.5 and 1.5.
    const ProcessResult set = Run({"params", "set", "EM_hits=7", "EC1_Test2=2,5", "ESw_FlowUp=1e20",
                                   "StF_linTabNeg[0]=1,5 3", File("std.hex")});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    const ProcessResult after = Run({"params", "show", File("std.hex")});
    for (const char* line :
         {"EM_hits=3\n", "EC1_Test2=2.50\n", "ESw_FlowUp=1e+06\n", "StF_linTabNeg[0]=1.5 3\n"}) {
        EXPECT_NE(after.out.find(line), std::string::npos) << line << after.out;
    }

    // A value that is not a number fails with exit 1, and the message names the text. A control
    // the type lacks, or an unknown subcommand, is a usage error with exit 2.
    const ProcessResult rejected = Run({"params", "set", "EM_hits=abc", File("std.hex")});
    EXPECT_EQ(rejected.exitCode, 1);
    EXPECT_NE(rejected.err.find("EM_hits: \"abc\" not taken"), std::string::npos);
    EXPECT_EQ(Run({"params", "set", "EC_FlowMin=3", File("std.hex")}).exitCode, 2);
    EXPECT_EQ(Run({"params", "frobnicate"}).exitCode, 2);
}

TEST_F(FlowmonParams, ReadVerifyAndWriteOnTheSimulatedSensor) {
    const ProcessResult read = Run({"params", "read", File("rd.hex")}, true);
    ASSERT_EQ(read.exitCode, 0) << read.err;
    EXPECT_TRUE(Says(read, "Read Parameters: okay, has been done successfully"));
    const ProcessResult verify = Run({"params", "verify", File("rd.hex")}, true);
    EXPECT_EQ(verify.exitCode, 0) << verify.err;
    EXPECT_TRUE(Says(verify, "Verify Parameters: okay, has been done successfully"));

    // Changing one control offline makes the file differ from the sensor, so verify must now fail.
    ASSERT_EQ(Run({"params", "set", "EM_Burst=12", File("rd.hex")}).exitCode, 0);
    const ProcessResult differs = Run({"params", "verify", File("rd.hex")}, true);
    EXPECT_EQ(differs.exitCode, 1);
    EXPECT_TRUE(Says(differs, "Verify Parameters: "));

    // Without --yes the write stops at its question, before the boot loader is started.
    const ProcessResult unconfirmed = Run({"params", "write", File("rd.hex")}, true);
    EXPECT_EQ(unconfirmed.exitCode, 1);
    EXPECT_NE(unconfirmed.err.find("Settings in sensor will be overwitten now.\nContinue?"),
              std::string::npos);
    EXPECT_EQ(unconfirmed.err.find("Start Boot"), std::string::npos);
    // --with-cal widens the question, and --yes answers it.
    const ProcessResult write =
        Run({"--yes", "params", "write", File("rd.hex"), "--with-cal"}, true);
    EXPECT_EQ(write.exitCode, 0) << write.err;
    EXPECT_TRUE(Says(write, "Write Parameters: okay, has been done successfully"));
}

TEST_F(FlowmonParams, WriteTakesTheCalibrationValuesAsConfiguredInManufactureMode) {
    ASSERT_EQ(Run({"params", "save", File("p.hex")}).exitCode, 0);
    const std::string manufacture = "[SETTINGS]\nMODE=MANUFACTURE\nINCLUDED_CAL=ON\n";
    // SERVICE mode ignores INCLUDED_CAL. MANUFACTURE with INCLUDED_CAL=ON includes calibration
    // values unless --without-cal is given, and --with-cal includes them even with no config at
    // all.
    const struct {
        std::string config;
        std::vector<std::string> options;
        bool withCal;
    } cases[] = {
        {"", {}, false},
        {"[SETTINGS]\nMODE=SERVICE\nINCLUDED_CAL=ON\n", {}, false},
        {manufacture, {}, true},
        {manufacture, {"--without-cal"}, false},
        {"", {"--with-cal"}, true},
    };
    for (const auto& c : cases) {
        // MONITOR.INI is rewritten for each case, so one case's settings never reach the next; an
        // empty config leaves the defaults.
        std::ofstream(home_ / "MONITOR.INI") << c.config;
        std::vector<std::string> args{"params", "write", File("p.hex")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        // Unconfirmed, the write stops at its question, which names what it would overwrite.
        const ProcessResult write = Run(args, true);
        // Without --yes the write never reaches the sensor, so only the question's text shows
        // whether calibration values would be included.
        EXPECT_EQ(write.exitCode, 1) << c.config;
        const std::string question =
            c.withCal ? "Settings in sensor, including CALIBRATION VALUES, will be overwitten now."
                      : "Settings in sensor will be overwitten now.";
        EXPECT_NE(write.err.find(question + "\nContinue?"), std::string::npos)
            << c.config << write.err;
    }
}

// The value a `params show` output gives a control: the text after "NAME=".
std::string Shown(const std::string& show, const std::string& name) {
    // The leading newline anchors the match to the start of a line, so a name that only ends
    // another control's name is not found.
    const std::size_t at = show.find("\n" + name + "=");
    if (at == std::string::npos) {
        // Returning a marker rather than an empty string makes a missing control show up clearly
        // in a failed comparison.
        return "(missing)";
    }
    // This skips the newline and the "=". For example, with at 10 and "EM_hits" (7 characters),
    // the value starts at 10 + 7 + 2 = 19.
    const std::size_t begin = at + name.size() + 2;
    return show.substr(begin, show.find('\n', begin) - begin);
}

TEST_F(FlowmonParams, WriteOfOneCalibrationGroupLeavesTheRestOfTheSensorAlone) {
    // As the SET buttons of the calibration pages: only the group named reaches the sensor, and
    // without a question. The file changes a field of every group and one outside them all.
    const struct {
        // EM_Burst belongs to no group, so no group's write may change it.
        std::string control;
        std::string entry;
        const char* group;
    } fields[] = {
        {"EM_Burst", "12", ""},
        {"EF_RefTime", "14", "cal-tab"},
        {"EM_time_offset", "5", "cal-flow"},
        {"EC1_Cal20mA", "3900", "cal-curr"},
    };
    // Each group gets a fresh simulator, so a write in one pass cannot turn up as the before
    // values of the next.
    for (const std::string group : {"cal-tab", "cal-flow", "cal-curr"}) {
        SCOPED_TRACE(group);
        SimProcess sim(FLOWSENSOR_SIM_PATH, {"--seconds", "60"});
        ASSERT_FALSE(sim.path().empty());
        // The file read from the sensor supplies the before values; the set that follows changes
        // all four fields in it.
        ASSERT_EQ(Run({"--port", sim.path(), "params", "read", File("rd.hex")}).exitCode, 0);
        const std::string before = Run({"params", "show", File("rd.hex")}).out;
        std::vector<std::string> set{"params", "set"};
        for (const auto& field : fields) {
            set.push_back(field.control + "=" + field.entry);
        }
        set.push_back(File("rd.hex"));
        ASSERT_EQ(Run(set).exitCode, 0);
        const std::string entered = Run({"params", "show", File("rd.hex")}).out;

        // --only names the one group to write, and no --yes is needed.
        const ProcessResult write =
            Run({"--port", sim.path(), "params", "write", File("rd.hex"), "--only", group});
        EXPECT_EQ(write.exitCode, 0) << write.err;
        EXPECT_TRUE(Says(write, "Write Parameters: okay, has been done successfully"));
        EXPECT_EQ(write.err.find("Continue?"), std::string::npos) << "no question asked";

        // Reading back from the same simulator shows what the write actually changed.
        ASSERT_EQ(Run({"--port", sim.path(), "params", "read", File("after.hex")}).exitCode, 0);
        const std::string after = Run({"params", "show", File("after.hex")}).out;
        for (const auto& field : fields) {
            const std::string& expected = field.group == group ? entered : before;
            // Each entered value must differ from the sensor's, or the next check could not tell a
            // written field from an untouched one.
            EXPECT_NE(Shown(entered, field.control), Shown(before, field.control)) << field.control;
            // Only the field of the group written takes the entered value; the others, EM_Burst
            // included, keep the sensor's values.
            EXPECT_EQ(Shown(after, field.control), Shown(expected, field.control)) << field.control;
        }
    }
}

TEST_F(FlowmonParams, P11ListIsShownAndSetAsOnTheMonitorSettingsPage) {
    // Ids may be decimal or hexadecimal: 27 is shown as $1B and 0x49 as $49, and the five slots
    // not given are shown as $00.
    const ProcessResult set = Run({"params", "p11", "set", "1,27,0x49", File("p.hex")});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    const std::string list = "Var 1\t$01\tFlow\tµl/s\tint\tflow_uls\n"
                             "Var 2\t$1B\tVolume\tµl\tint\tvol_ul\n"
                             "Var 3\t$49\tinternal Clock\t\tint\tmtime\n"
                             "Var 4\t$00\t---\t\tint\t\n"
                             "Var 5\t$00\t---\t\tint\t\n"
                             "Var 6\t$00\t---\t\tint\t\n"
                             "Var 7\t$00\t---\t\tint\t\n"
                             "Var 8\t$00\t---\t\tint\t\n";
    // set prints the resulting list, and show must print the same list from the file.
    EXPECT_EQ(set.out, list);
    const ProcessResult show = Run({"params", "p11", "show", File("p.hex")});
    EXPECT_EQ(show.exitCode, 0) << show.err;
    EXPECT_EQ(show.out, list);

    const ProcessResult standard = Run({"params", "p11", "set", "standard", File("p.hex")});
    EXPECT_EQ(standard.exitCode, 0) << standard.err;
    // "standard" puts the float variable $81 in the first slot.
    EXPECT_EQ(standard.out.substr(0, standard.out.find('\n')),
              "Var 1\t$81\tFlow\tµl/s\tfloat\tflow_f_uls");

    const ProcessResult catalogue = Run({"params", "p11", "catalogue"});
    EXPECT_EQ(catalogue.exitCode, 0);
    EXPECT_EQ(catalogue.out.substr(0, catalogue.out.find('\n')), "ID\tName\tUnit\tType\tAbbr");

    // Each of these must be a usage error both for the file and for measure: 99, nine ids where
    // the list has eight slots, a trailing comma, an empty list, and a name instead of an id.
    for (const char* ids : {"99", "1,2,5,16,17,18,19,20,21", "1,", "", "flow"}) {
        EXPECT_EQ(Run({"params", "p11", "set", ids, File("p.hex")}).exitCode, 2) << ids;
        EXPECT_EQ(Run({"measure", "--p11", ids, "--count", "1"}, true).exitCode, 2) << ids;
    }
    // An extra argument after the file is a usage error as well.
    EXPECT_EQ(Run({"params", "p11", "show", File("p.hex"), "extra"}).exitCode, 2);
}

TEST_F(FlowmonParams, MeasureAsksDialogType11ForTheVariablesChosen) {
    const ProcessResult measure =
        Run({"measure", "--protocol", "11", "--p11", "1,27", "--count", "1"}, true);
    ASSERT_EQ(measure.exitCode, 0) << measure.err;
    // The chosen variables add their abbreviations, flow_uls and vol_ul, after the state and
    // frame_seq columns.
    EXPECT_EQ(
        measure.out.substr(0, measure.out.find('\n')),
        "date        \ttime        \tstate       \tframe_seq   \tflow_uls    \tvol_ul      \t");
}

TEST_F(FlowmonParams, IncompatibleFileIsRefused) {
    ASSERT_EQ(Run({"params", "save", File("p.hex")}).exitCode, 0);
    std::string text = Read("p.hex");
    // 14 is the length of "[FIRMWARE=250]", so only the firmware value changes.
    text.replace(text.find("[FIRMWARE=250]"), 14, "[FIRMWARE=242]");
    std::ofstream(home_ / "p.hex", std::ios::binary) << text;
    const ProcessResult show = Run({"params", "show", File("p.hex")});
    EXPECT_EQ(show.exitCode, 1);
    // The file's header names the type it was saved for; a mismatch with the configured type fails
    // with exit 1 and both messages.
    EXPECT_TRUE(Says(show, "Import Parameters: Inkompatible: Type 00, Subtype 00, Firmware V2.42"));
    EXPECT_TRUE(Says(show, "Type of sensor does not match file of parameters!"));
}

TEST_F(FlowmonParams, CorruptFirmwareIsRefusedBeforeAnyErase) {
    std::ofstream(home_ / "fw.hex", std::ios::binary)
        << ":10000000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF00\r\n"
           ":10001000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF00\r\n:00000001FF\r\n";
    const ProcessResult download = Run({"--yes", "download", File("fw.hex"), "--fast"}, true);
    EXPECT_EQ(download.exitCode, 1);
    EXPECT_TRUE(Says(download, "HEX-Import: Checksum wrong (line 2): fw.hex")) << download.err;
    // The file is checked before the sensor is touched, so no erase status may appear.
    EXPECT_EQ(download.err.find("Erase Code"), std::string::npos);
    // download without a file is a usage error.
    EXPECT_EQ(Run({"download"}).exitCode, 2);
}

// The failure texts of an exchange with the sensor.
constexpr std::array<std::string_view, 6> kLinkFailures{
    "No or uncompleted answer!",  "Address wrong", "Command wrong", "ACK wrong", "Checksum wrong",
    "Data not correct at address"};

// A firmware image of random bytes over the whole range a fast download writes.
std::string FirmwareText() {
    // A fixed seed gives the same image on every run.
    std::mt19937 random(7);
    std::string text;
    for (int at = 0; at < 0x7000; at += kHexLineBytes) {
        std::array<std::uint8_t, kHexLineBytes> data{};
        for (std::uint8_t& byte : data) {
            byte = static_cast<std::uint8_t>(random());
        }
        // Each record sits at its own offset, so together they cover 0 up to 0x7000 without gaps.
        text += HexDataRecord(static_cast<std::uint16_t>(at), data) + "\r\n";
    }
    return text + ":00000001FF\r\n";
}

// Trailing newlines are dropped first. If no newline is left, rfind gives npos, npos + 1 wraps to
// 0, and the whole text is returned.
std::string LastLine(const std::string& text) {
    std::string rest = text;
    while (!rest.empty() && rest.back() == '\n') {
        rest.pop_back();
    }
    return rest.substr(rest.rfind('\n') + 1);
}

// Ctrl+C or SIGTERM while flowmon writes into a sensor behind a real terminal, paced at the
// line's speed. A parameter write is finished first; a second signal abandons it at once; a
// download stops between blocks. Every run ends with what the sensor now holds.
TEST_F(FlowmonParams, SignalsDuringAWriteEndWithWhatTheSensorHolds) {
    std::ofstream(home_ / "fw.hex", std::ios::binary) << FirmwareText();
    const std::string finishes =
        "Interrupted: the parameter write is completed first (Ctrl+C again abandons it at once).";
    const std::string blockEnd =
        "Interrupted: the write stops after the block in hand (Ctrl+C again abandons it at once).";
    // The exit codes expected are 128 plus the signal number: 128 + 2 = 130 for SIGINT and 128 +
    // 15 = 143 for SIGTERM.
    const struct {
        const char* name;
        std::vector<std::string> command;
        std::string signalAt; // the status text after which the signals go
        std::vector<int> signals;
        std::string note; // said at the first signal
        int exitCode;
        std::string last;
        bool blockWhole; // a read afterwards finds the parameter block whole
    } cases[] = {
        {"params write, Ctrl+C",
         {"params", "write", File("rd.hex")},
         "Erase Code: ",
         {SIGINT},
         finishes,
         130,
         "The parameter block in the sensor is written completely, and the sensor was restarted.",
         true},
        {"params write, SIGTERM",
         {"params", "write", File("rd.hex")},
         "Erase Code: ",
         {SIGTERM},
         finishes,
         143,
         "The parameter block in the sensor is written completely, and the sensor was restarted.",
         true},
        {"params write, Ctrl+C twice",
         {"params", "write", File("rd.hex")},
         "Erase Code: ",
         {SIGINT, SIGINT},
         finishes,
         130,
         "The parameter block in the sensor is incomplete (erased or partly written), its boot "
         "loader still runs: write the parameters again.",
         false},
        {"download, Ctrl+C",
         {"--yes", "download", File("fw.hex"), "--fast"},
         "Download: Code Memory cleared",
         {SIGINT},
         blockEnd,
         130,
         "The firmware in the sensor is incomplete (erased or partly written), its boot loader "
         "still runs: download the firmware again before the sensor is switched off.",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // --pace slows the simulator to the line's speed, so the write lasts long enough to be
        // interrupted.
        SimProcess sim(FLOWSENSOR_SIM_PATH, {"--pace", "--seconds", "300"});
        ASSERT_FALSE(sim.path().empty());
        const std::vector<std::string> base{FLOWMON_PATH,   "--lang", "en",       "--home",
                                            home_.string(), "--port", sim.path(), "--yes"};
        const auto argv = [&](const std::vector<std::string>& command) {
            std::vector<std::string> all = base;
            all.insert(all.end(), command.begin(), command.end());
            return all;
        };
        // The parameter file to be written is read from the sensor itself first.
        ASSERT_EQ(RunProcess(argv({"params", "read", File("rd.hex")}), 120000).exitCode, 0);

        ChildProcess flowmon(argv(c.command));
        // The first signal waits for the status that shows the write under way; for the download
        // this is the cleared code memory.
        ASSERT_TRUE(flowmon.WaitForStatus(c.signalAt, 120000));
        flowmon.Signal(c.signals[0]);
        // Further signals wait for the note, so the second Ctrl+C arrives while the first is being
        // handled and abandons the write.
        ASSERT_TRUE(flowmon.WaitForStatus(c.note));
        for (std::size_t i = 1; i < c.signals.size(); ++i) {
            flowmon.Signal(c.signals[i]);
        }
        const ProcessResult result = flowmon.Finish(120000);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        // The last status line states what the sensor holds, and no run may report success.
        EXPECT_EQ(LastLine(result.err), c.last) << result.err;
        EXPECT_EQ(result.err.find("Congratulations"), std::string::npos) << result.err;

        // What a read of the block finds afterwards; without --yes a wrong checksum cancels it.
        std::vector<std::string> read = argv({"params", "read", File("after.hex")});
        // With --yes removed, a read of a damaged block fails on its checksum instead of going on.
        read.erase(std::find(read.begin(), read.end(), "--yes"));
        const ProcessResult after = RunProcess(read, 120000);
        // The download case leaves the parameter block whole; only the write interrupted twice
        // leaves it broken.
        EXPECT_EQ(after.exitCode, c.blockWhole ? 0 : 1) << after.err;
        EXPECT_EQ(after.err.find("Checksum wrong") == std::string::npos, c.blockWhole) << after.err;
    }
}

// One byte in a few thousand garbled on the way back from the sensor.
TEST_F(FlowmonParams, DownloadOverANoisyLineAsksAgainAndCountsItsRetries) {
    std::ofstream(home_ / "fw.hex", std::ios::binary) << FirmwareText();
    const std::string congratulations =
        "Download: Everything has been done succesfully. Congratulations!";
    // The simulator lives for one download only, so each call gets a fresh sensor with its own
    // corruption rate.
    const auto download = [&](const std::string& corruptRate, const std::string& retries) {
        SimProcess sim(FLOWSENSOR_SIM_PATH, {"--corrupt-rate", corruptRate, "--seconds", "300"});
        // A whole download over a real terminal takes long on a busy machine.
        return Run(
            {"--port", sim.path(), "--retries", retries, "--yes", "download", File("fw.hex"),
             "--fast"},
            false, 600000);
    };

    // With two retries, a rate of 0.0005 is survived, and the success line carries a note of the
    // retries.
    const ProcessResult noisy = download("0.0005", "2");
    EXPECT_EQ(noisy.exitCode, 0) << noisy.err;
    EXPECT_TRUE(Says(noisy, "Download: all Code Segments verified")) << noisy.err;
    EXPECT_NE(noisy.err.find(congratulations + " (retries: "), std::string::npos) << noisy.err;

    // Without retries the first garbled reply ends the download with its own report.
    const ProcessResult strict = download("0.0005", "0");
    EXPECT_EQ(strict.exitCode, 1) << strict.err;
    EXPECT_EQ(strict.err.find("Congratulations"), std::string::npos) << strict.err;
    EXPECT_EQ(strict.err.find("retries"), std::string::npos) << strict.err;

    // A line this bad defeats the retries: the failure is reported, never a success.
    const ProcessResult hopeless = download("0.05", "2");
    EXPECT_EQ(hopeless.exitCode, 1) << hopeless.err;
    EXPECT_EQ(hopeless.err.find("Congratulations"), std::string::npos) << hopeless.err;
    // Each failed download must name one of the link failure texts, so no failure goes unreported.
    for (const ProcessResult* failed : {&strict, &hopeless}) {
        const bool reported =
            std::any_of(kLinkFailures.begin(), kLinkFailures.end(), [&](std::string_view text) {
                return failed->err.find(text) != std::string::npos;
            });
        EXPECT_TRUE(reported) << failed->err;
    }
}

} // namespace
} // namespace flow::test

/*
 * Integration tests for flowmon's service commands: zero point, power and test input, output
 * calibration, calibration test, breakpoints and M0 tables. Most run against the built-in
 * simulated sensor through Simulated, which adds --simulate, English messages and a home path that
 * does not exist. Tests that need the V2.42 type build a Home and pass their own argument list to
 * RunProcess. They attach either a scripted PtyPeer, whose received bytes are compared, or a
 * SimProcess on --port. Each check looks at the exit code, stdout and stderr of the child, and
 * exit code 2 marks a usage error.
 */
#include "cli_home.h"
#include "link/frame.h"
#include "pty_peer.h"
#include "run_process.h"
#include "sim_process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace flow::test {
namespace {

ProcessResult Simulated(std::vector<std::string> args) {
    std::vector<std::string> argv{FLOWMON_PATH, "--simulate", "--lang",
                                  "en",         "--home",     "/nonexistent"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv);
}

// Each row gives the arguments, the exact stdout and a stderr line. For example, set 2500000 comes
// back as 1000000, and rel -3.6 from the starting zero 0 is reported as -4. Only --float shows the
// fractional value 12.25.
TEST(FlowmonService, ZeroPointOfTheCombinedCommand) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
        std::string line;
    };
    const Case cases[] = {
        {{"zero", "get"}, "0\n", "Zero = 0 µl/s | Warn = 0"},
        {{"zero", "set", "2500000"}, "1000000\n", "Zero = 1000000 µl/s | Warn = 0"},
        {{"zero", "rel", "-3.6"}, "-4\n", "Zero = -4 µl/s | Warn = 0"},
        {{"zero", "set", "12.25", "--float"},
         "12.25\n",
         "Zero Adjust: Zero = 12.25 µl/s | Warn = 0"},
    };
    for (const Case& c : cases) {
        const ProcessResult result = Simulated(c.args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, c.out) << c.args[1];
        EXPECT_TRUE(Says(result, c.line)) << result.err;
    }
}

// The same forms a field of the window takes (see the parameter controls' entry test), also
// when flowmon runs under a German locale.
TEST(FlowmonService, ZeroOffsetTakesADecimalCommaOrPointWithBlanksAround) {
    struct Case {
        const char* text;
        const char* out; // nothing: a usage error
    };
    const Case cases[] = {
        {"2,5", "2.5\n"},   {"2.5", "2.5\n"}, {" 2,5 ", "2.5\n"}, {"-0,5", "-0.5\n"},
        {"2,5,1", nullptr}, {"2 5", nullptr}, {"abc", nullptr},
    };
    // LC_ALL is changed in the test's own environment before each run, so the flowmon child runs
    // under that locale. The same cases must pass under both locales.
    for (const char* locale : {"C.UTF-8", "de_DE.UTF-8"}) {
        // The previous value is saved and restored after each locale, so later tests keep the
        // original. An empty previous value is treated as unset and removed.
        const std::string previous = std::getenv("LC_ALL") != nullptr ? std::getenv("LC_ALL") : "";
        setenv("LC_ALL", locale, 1);
        for (const Case& c : cases) {
            const ProcessResult result = Simulated({"zero", "set", c.text, "--float"});
            // A null out marks a usage error, exit 2; otherwise the run must succeed with that
            // exact stdout, for example "2,5" giving "2.5".
            EXPECT_EQ(result.exitCode, c.out != nullptr ? 0 : 2)
                << locale << " \"" << c.text << "\": " << result.err;
            if (c.out != nullptr) {
                EXPECT_EQ(result.out, c.out) << locale << " \"" << c.text << '"';
            }
        }
        if (previous.empty()) {
            unsetenv("LC_ALL");
        } else {
            setenv("LC_ALL", previous.c_str(), 1);
        }
    }
}

// The simulated sensor does not answer the older zero command, so the run fails with exit 1 and
// reports an incomplete answer.
TEST(FlowmonService, OlderZeroCommandIsNotAnsweredByTheNewerSensor) {
    const ProcessResult result = Simulated({"zero", "get", "--older"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(Says(result, "Set Zero (directly): No or uncompleted answer!")) << result.err;
}

TEST(FlowmonService, ZeroCommandFollowsTheSelectedType) {
    // V2.42 lacks the combined command: GET is a relative move by nothing.
    const Home v242(kV242);
    // The expected request is built with the program's own framing routine: ten bytes with byte 4
    // set to 1, framed as ZeroDirect for address 1. The test therefore checks which command and
    // payload go out, not the framing itself.
    std::vector<std::uint8_t> request(10, 0);
    request[4] = 1;
    BuildFrame(request, 1, Cmd::ZeroDirect, 10);
    std::vector<std::uint8_t> reply{0x01, 0x00, 0x0D, 0x34, 5, 0, 0, 0, 0xF9, 0xFF, 0xFF, 0xFF, 0};
    // The scripted reply holds the two zero offsets that stdout and stderr must then show, one per
    // channel.
    PtyPeer peer({{10, reply}});
    const ProcessResult result = RunProcess({FLOWMON_PATH, "--lang", "en", "--home", v242.path(),
                                             "--port", peer.path(), "zero", "get"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The peer must have received exactly the ten request bytes and nothing else.
    EXPECT_EQ(peer.received(10), request);
    EXPECT_EQ(result.out, "5\t-7\n");
    EXPECT_TRUE(Says(result, "Get Zero Offset: [1] 5 µl/s | [2] -7 µl/s ")) << result.err;

    const ProcessResult usage = RunProcess(
        {FLOWMON_PATH, "--home", v242.path(), "--simulate", "zero", "set", "1", "--float"});
    EXPECT_EQ(usage.exitCode, 2) << "no float form without the combined command";
}

TEST(FlowmonService, OlderZeroCommandsOnAStreamingSensorAreNotAnswered) {
    // The sensor streams in auto mode 3: a read cannot be told from the records, so nothing is
    // asked; a set goes out without waiting for the reply that never comes.
    SimProcess sim(FLOWSENSOR_SIM_PATH,
                   {"--type", "v242", "--serial-mode", "3", "--seconds", "60"});
    ASSERT_FALSE(sim.path().empty());
    const Home v242(kV242);
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string line;
    } cases[] = {
        {{"zero", "get"}, 1, "Get Zero Offset: No answer possible in auto serial mode"},
        {{"zero", "set", "50"}, 0, "Set Zero (directly): okay, has been done successfully"},
        {{"zero", "rel", "-5"}, 0, "Set Zero (directly): okay, has been done successfully"},
        {{"zero", "auto"}, 0, "Set Zero (autom.): okay, has been done successfully"},
    };
    // Each command runs against the same streaming simulator. Stdout must stay empty, even for the
    // get that fails, and none of them may be reported as "Command wrong".
    for (const auto& c : cases) {
        std::vector<std::string> argv{FLOWMON_PATH, "--lang", "en",      "--home",
                                      v242.path(),  "--port", sim.path()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const ProcessResult result = RunProcess(argv);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args[1] << ": " << result.err;
        EXPECT_EQ(result.out, "") << c.args[1];
        EXPECT_TRUE(Says(result, c.line)) << c.args[1] << ": " << result.err;
        EXPECT_FALSE(Says(result, "Command wrong")) << c.args[1] << ": " << result.err;
    }
}

// Each argument list must be rejected as a usage error with exit code 2, whether a value, a
// combination of options or a missing argument is at fault.
TEST(FlowmonService, UsageErrors) {
    const std::vector<std::vector<std::string>> cases{
        {"zero"},
        {"zero", "set"},
        {"zero", "set", "abc"},
        {"zero", "get", "--float", "--older"},
        {"power", "toggle"},
        {"test-input", "pulse", "--ms", "20000"},
        {"cal", "get", "3"},
        {"cal", "set", "1", "--cal20", "-1"},
        {"cal", "set", "1", "--setpoint", "23"},
        {"cal", "set", "sw", "--cal0", "1"},
        {"cal", "get", "1", "--cal0", "1"},
        {"cal", "test", "sw", "low"},
        {"cal", "calc", "1", "middle", "4"},
        {"cal", "calc", "1", "low", "26"},
        {"cal", "calc", "1", "low"},
        {"caltest"},
        {"caltest", "--count", "5", "--threshold", "0"},
        {"caltest", "--seconds", "1", "--threshold", "201"},
        {"breaks", "set", "256"},
        {"m0", "--ch1", "0x400"},
    };
    for (const auto& args : cases) {
        const ProcessResult result = Simulated(args);
        EXPECT_EQ(result.exitCode, 2) << args[0] << " " << result.err;
    }
}

// Power and test input are switched through the simulated converter; only the stderr status lines
// are checked.
TEST(FlowmonService, PowerAndTestInputThroughTheConverter) {
    const ProcessResult off = Simulated({"power", "off"});
    EXPECT_EQ(off.exitCode, 0) << off.err;
    EXPECT_TRUE(Says(off, "Sensor: Power off")) << off.err;
    const ProcessResult on = Simulated({"power", "on"});
    EXPECT_TRUE(Says(on, "Sensor: Power on")) << on.err;
    const ProcessResult pulse = Simulated({"test-input", "pulse", "--ms", "20"});
    EXPECT_EQ(pulse.exitCode, 0) << pulse.err;
    // The pulse must report L and then H on consecutive lines, in that order.
    EXPECT_NE(pulse.err.find("Test Input: L\nTest Input: H\n"), std::string::npos) << pulse.err;
    EXPECT_TRUE(Says(Simulated({"test-input", "low"}), "Test Input: L"));
}

TEST(FlowmonService, OutputCalibration) {
    const ProcessResult get = Simulated({"cal", "get", "2"});
    EXPECT_EQ(get.exitCode, 0) << get.err;
    EXPECT_TRUE(Says(get, "Read Cal: okay, has been done successfully")) << get.err;
    const ProcessResult set =
        Simulated({"cal", "set", "1", "--cal0", "-4", "--cal20", "3990", "--setpoint", "20"});
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(set.out, "cal0=-4 cal20=3990 setpoint=20.00\n");
    // Setting channel 1 reports cfg 02h.
    EXPECT_TRUE(Says(set, "Write Cal: cfg = 02h, okay, has been done successfully")) << set.err;
    const ProcessResult sw = Simulated({"cal", "set", "sw", "--cfg", "0F"});
    // The requested --cfg 0F comes back as 09, the same value that the Write Cal line reports as
    // written.
    EXPECT_EQ(sw.out, "cfg=09 level=H\n");
    EXPECT_TRUE(Says(sw, "Write Cal: cfg = 09h, okay, has been done successfully")) << sw.err;

    const ProcessResult test = Simulated({"cal", "test", "2", "high"});
    EXPECT_EQ(test.exitCode, 0) << test.err;
    // cal test reports the record that is in effect for channel 2 at the high point.
    EXPECT_EQ(test.out, "cal0=0 cal20=3800 setpoint=20.00\n");
    // 0.12 mA measured at the low point: 3.8 counts too many, stored as 4.
    const ProcessResult calc = Simulated({"cal", "calc", "1", "low", "0.12"});
    EXPECT_EQ(calc.exitCode, 0) << calc.err;
    EXPECT_EQ(calc.out, "cal0=-4 cal20=3800 setpoint=0.00\n");
    EXPECT_FALSE(Says(calc, "Write Cal: cfg = 02h, okay, has been done successfully"))
        << "calculating alone sends nothing";
    const ProcessResult calcSet = Simulated({"cal", "calc", "1", "low", "0.12", "--set"});
    EXPECT_TRUE(Says(calcSet, "Write Cal: cfg = 02h, okay, has been done successfully"))
        << calcSet.err;
}

TEST(FlowmonService, CalibrationTestOverACountOfRecords) {
    const ProcessResult run = Simulated({"caltest", "--count", "20"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const char* names[] = {"START: Volume [ml]", "START: Time [s]",   "STOP: Volume [ml]",
                           "STOP: Time [s]",     "DIFF: Volume [ml]", "DIFF: Time [s]",
                           "--> Flow [ml/s]"};
    // The table is parsed line by line in the fixed order of names. Each line is a name, a tab and
    // a number.
    std::istringstream table(run.out);
    std::map<std::string, double> values;
    std::string line;
    for (const char* name : names) {
        ASSERT_TRUE(std::getline(table, line)) << run.out;
        // getline strips only '\n', so the '\r' of each CR LF stays at the end of the line. stod
        // stops before it.
        ASSERT_TRUE(line.ends_with('\r')) << "lines end in CR LF";
        const std::size_t tab = line.find('\t');
        ASSERT_EQ(line.substr(0, tab), name);
        values[name] = std::stod(line.substr(tab + 1));
    }
    // Twenty records of the simulated flow: volume and time advance, the mean flow follows.
    EXPECT_GT(values["DIFF: Time [s]"], 0.0);
    EXPECT_GT(values["DIFF: Volume [ml]"], 0.0);
    // The tolerances allow for rounding of the printed values, so a difference or quotient
    // recomputed from them can differ slightly.
    EXPECT_NEAR(values["DIFF: Volume [ml]"],
                values["STOP: Volume [ml]"] - values["START: Volume [ml]"], 0.0015);
    EXPECT_NEAR(values["--> Flow [ml/s]"], values["DIFF: Volume [ml]"] / values["DIFF: Time [s]"],
                0.002);
}

TEST(FlowmonService, Breakpoints) {
    const ProcessResult set = Simulated({"breaks", "set", "0x81"});
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_TRUE(Says(set, "Set/ Reset Breaks: okay, has been done successfully")) << set.err;
    const ProcessResult get = Simulated({"breaks", "get"});
    EXPECT_EQ(get.exitCode, 0) << get.err;
    // The get reads 00 even after set 0x81, because each Simulated run starts with a separate,
    // fresh sensor.
    EXPECT_EQ(get.out, "00\n") << "every run starts a fresh sensor";
}

TEST(FlowmonService, M0TablesOfBothChannels) {
    const ProcessResult result = Simulated({"m0", "--csv", "--ch1", "0x400", "--ch2", "0x500",
                                            "--max-gain", "1000", "--gain-step", "30"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Splits stdout at '\n'; a trailing piece without a newline would be dropped, so every counted
    // line must end in one.
    for (std::size_t end; (end = result.out.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(result.out.substr(start, end - start));
    }
    // The output is a header, the rows for both tables, and a final line starting "Time 1". With
    // max gain 1000 and step 30, the gain falls to 10 at index 33, and row 34 shows 0.
    ASSERT_EQ(lines.size(), 56U) << result.out;
    EXPECT_EQ(lines[0], "Ix;Gain;T1 b;T1 f;T2 b;T2 f");
    EXPECT_TRUE(lines[35].starts_with("34;0;")) << lines[35];
    EXPECT_TRUE(lines[55].starts_with("Time 1;;")) << lines[55];
    EXPECT_TRUE(Says(result, "Read SRAM: from 0500 to 05DB, okay, has been done successfully"))
        << result.err;
}

// The first row shows the maximum gain and the second row shows it reduced by one step. By default
// that is 4000 then 3920; with --max-gain 1000 it is 1000 then 920. With --read-params the values
// are taken from the simulated sensor's record, 1600 then 1570, or 1500 with --gain-step 100.
TEST(FlowmonService, M0GainsComeFromTheParameterRecord) {
    struct Case {
        std::vector<std::string> options;
        std::string row1;
        std::string row2;
    };
    const Case cases[] = {
        {{}, "0;4000;", "1;3920;"}, // the standard values of V2.50
        {{"--max-gain", "1000"}, "0;1000;", "1;920;"},
        {{"--read-params"}, "0;1600;", "1;1570;"}, // as the simulated sensor holds them
        {{"--read-params", "--gain-step", "100"}, "0;1600;", "1;1500;"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"m0", "--csv", "--ch1", "0x400", "--ch2", "0x500"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ProcessResult result = Simulated(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // Skips the header line, so that row1 and row2 are compared against the first two data
        // rows.
        const std::size_t first = result.out.find('\n') + 1;
        EXPECT_EQ(result.out.substr(first, c.row1.size()), c.row1) << result.out.substr(0, 80);
        const std::size_t second = result.out.find('\n', first) + 1;
        EXPECT_EQ(result.out.substr(second, c.row2.size()), c.row2) << result.out.substr(0, 80);
    }
}

TEST(FlowmonService, M0RefusesUnknownTableAddresses) {
    // This sensor keeps the short ident record, which names no tables.
    const ProcessResult result = Simulated({"m0"});
    EXPECT_EQ(result.exitCode, 1);
    // Without table addresses the SRAM read is refused, and the command fails with exit 1.
    EXPECT_TRUE(Says(result, "Read SRAM: Illegal call! Check addresses! FFFFFFFF")) << result.err;
}

} // namespace
} // namespace flow::test

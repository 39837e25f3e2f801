/*
 * Integration tests that run the flowmon executable as a child process and check its exit code,
 * stdout and stderr. They cover the sensor-type table, reading and writing the ident record, how
 * --address is handled per sensor type, and usage errors. Each test builds a Home and, where it
 * needs a serial line, either a scripted PtyPeer or a SimProcess running the sensor simulator. The
 * test passes that peer's path with --port. Every run goes through Flowmon, so it reads English
 * messages from that test's own home, and the text it returns is searched with Has or Says.
 */
#include "cli_home.h"
#include "pty_peer.h"
#include "run_process.h"
#include "sim_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace flow::test {
namespace {

// Options from the test come after the fixed language and home options, so a test can add global
// options such as --port, --address or -v ahead of its command.
ProcessResult Flowmon(const Home& home, std::vector<std::string> args) {
    std::vector<std::string> argv{FLOWMON_PATH, "--lang", "en", "--home", home.path()};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv, 60000);
}

// Plain substring check behind most assertions here; an empty part always matches, because find of
// an empty string returns 0.
bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Three runs share one home. The first lists the table; the second exports it with --write; the
// third reads the export back after it is renamed to TYPE.INI.
TEST(FlowmonSensor, TypesListsTheTableAndWritesItBack) {
    const Home home;
    const ProcessResult listed = Flowmon(home, {"types"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_TRUE(Has(listed.out,
                    "*  2\t19\t0\t0\t250\t0\t007C1FFF\tF000\t1024\tFC00\t1\t31\tKXxx.xx\tV2.50"))
        << listed.out;
    // The summary is a status line: stdout holds the table only.
    EXPECT_TRUE(Has(listed.err, "Sensor: KXxx.xx, Version: V2.50\n")) << listed.err;
    // The summary goes only to stderr, so the table on stdout can be piped without filtering.
    EXPECT_FALSE(Has(listed.out, "Sensor: ")) << listed.out;

    const std::string written = (home.path() / "copy.ini").string();
    const ProcessResult write = Flowmon(home, {"types", "--write", written});
    EXPECT_EQ(write.exitCode, 0) << write.err;
    EXPECT_TRUE(Has(write.err, "Text-Export: okay, has been done successfully"));
    // The export keeps the exact name it was given; no upper-case variant may appear beside it.
    EXPECT_FALSE(std::filesystem::exists(home.path() / "COPY.INI")) << "the file named only";
    std::ifstream in(written, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // In the export, fields are quoted and the hex fields are padded with blanks to eight
    // characters, e.g. "F000" is written as "F000    ".
    EXPECT_TRUE(Has(bytes, "\"007C1FFF\",\"F000    \",\"1024    \",\"FC00    \""));
    // The export uses CR LF line ends.
    EXPECT_TRUE(Has(bytes, "\r\n"));

    // Renaming makes the export the configuration file that the next run loads from this home.
    std::filesystem::rename(written, home.path() / "TYPE.INI");
    // -v: the lines of the configuration files read too.
    const ProcessResult again = Flowmon(home, {"-v", "types"});
    EXPECT_TRUE(Has(again.err, "Read Configuration from File: TYPE.INI")) << again.err;
    // The written file holds the empty entries too, which come back as entries of their own.
    EXPECT_TRUE(again.out.starts_with(listed.out)) << again.out;
    // Row 49 comes from one of the empty entries that the export wrote out.
    EXPECT_TRUE(Has(again.out, "  49\t255\t255\t255\t65535\t255\tFFFFFFFF\t"));
}

// --simulate needs no port; here the simulated sensor matches the configured type exactly, so no
// version prompt appears.
TEST(FlowmonSensor, IdentOfAnExactlyMatchingSensorAsksNothing) {
    const Home home;
    const ProcessResult result = Flowmon(home, {"--simulate", "ident"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(Has(result.err, "Read Ident: okay, has been done successfully")) << result.err;
    EXPECT_FALSE(Has(result.err, "Apply correct version?"));
    EXPECT_TRUE(Has(result.out, "Software\t250\tV2.50\n")) << result.out;
    EXPECT_TRUE(Has(result.out, "SN\t12345\t12345\n"));
}

TEST(FlowmonSensor, UnknownSensorIsReportedAndFails) {
    const Home home;
    // The simulator's type string overrides series and model, so the sensor reports a type absent
    // from the table.
    SimProcess sim(FLOWSENSOR_SIM_PATH, {"--type", "kx04,series=9,model=7", "--seconds", "90"});
    // If the simulator provides no path, the test stops here instead of running flowmon with an
    // empty --port.
    ASSERT_FALSE(sim.path().empty());
    const ProcessResult result = Flowmon(home, {"--port", sim.path(), "ident"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(Has(result.err, "Unknown Type: 09 / Subtype: 01 / Firmware: V2.50 / Model: 07"))
        << result.err;
    // Even though the run fails, the ident values it did read are still printed to stdout.
    EXPECT_TRUE(Has(result.out, "Model\t7\t7\n")) << result.out;
}

TEST(FlowmonSensor, SetAddressWithoutRs485SendsNothing) {
    // The device given to Home makes set-address fail with exit 1 and an empty message, and the
    // peer must receive no byte at all.
    const Home home(Device(0, 0, 242, 0));
    PtyPeer peer({});
    const ProcessResult result = Flowmon(home, {"--port", peer.path(), "set-address", "3"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(Has(result.err, "Set Device Address: \n")) << result.err;
    EXPECT_TRUE(peer.received().empty());
}

// For V2.42, every listed command has to replace --address 3 with address 1 and say so on stderr.
// For V2.50, the same option must go out unchanged and without any message.
TEST(FlowmonSensor, EveryCommandAddressesWhatTheTypeAllows) {
    const std::string replaced =
        "--address 3: the sensor type KXxx.xx V2.42 has no RS485 addressing, address 1 is used";
    // V2.42 has no RS485 addressing, so its sensor answers to address 1 only.
    const Home v242(kV242);
    const std::vector<std::vector<std::string>> commands{
        {"ping"},
        {"send", "0x29", "--reply", "1"},
        {"boot-ident"},
        {"mem", "read", "sram", "0", "0xF"},
        {"ident", "--cmd"},
        {"params", "read", (v242.path() / "read.hex").string()},
        {"measure", "--count", "1"},
        {"zero", "get"},
        {"cal", "get", "1"},
        {"breaks", "get"},
        {"m0", "--ch1", "0x400", "--ch2", "0x500"},
    };
    // Each command gets a fresh peer with no scripted replies, so most of them fail for lack of an
    // answer. That is why only the first byte sent and the warning are checked, not the exit code.
    for (const std::vector<std::string>& command : commands) {
        PtyPeer peer({});
        std::vector<std::string> args{"--port", peer.path(), "--address", "3"};
        args.insert(args.end(), command.begin(), command.end());
        const ProcessResult result = Flowmon(v242, args);
        const std::vector<std::uint8_t> bytes = peer.received(1);
        ASSERT_FALSE(bytes.empty()) << command[0] << ": " << result.err;
        // The first byte is 0xF1 here, while V2.50 sends 0xF3 for the same --address 3.
        EXPECT_EQ(bytes[0], 0xF1) << command[0];
        EXPECT_TRUE(Says(result, replaced)) << command[0] << ": " << result.err;
    }
    // V2.50 has it: the address goes out as given, without a word.
    const Home v250;
    // This peer is scripted with one reply, so ping succeeds and exit code 0 can be checked.
    PtyPeer peer({{5, std::vector<std::uint8_t>{0x13}}});
    const ProcessResult result = Flowmon(v250, {"--port", peer.path(), "--address", "3", "ping"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(peer.received(1)[0], 0xF3);
    EXPECT_FALSE(Has(result.err, "RS485")) << result.err;
}

TEST(FlowmonSensor, SetIdentWritesVerifiesAndRestarts) {
    const Home home(Device(4, 1, 250, 2));
    SimProcess sim(FLOWSENSOR_SIM_PATH, {"--type", "kx04", "--seconds", "90"});
    ASSERT_FALSE(sim.path().empty());
    const ProcessResult set = Flowmon(
        home, {"--port", sim.path(), "set-ident", "--serial", "4242", "--scratch-pad", "line 7"});
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_TRUE(Has(set.err, "Verify EEPROM: from 0000 to 004F, okay, has been done successfully"))
        << set.err;
    EXPECT_TRUE(Has(set.err, "Write Ident: okay, has been done successfully"));

    // The same simulator process is used again, so this read sees what set-ident just wrote. The
    // serial is shown both as given and as 04242.
    const ProcessResult read = Flowmon(home, {"--port", sim.path(), "ident", "--cmd"});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    EXPECT_TRUE(Has(read.out, "SN\t4242\t04242\n")) << read.out;
    EXPECT_TRUE(Has(read.out, "\t\tline 7 ")) << read.out;
}

TEST(FlowmonSensor, SetIdentRefusesWhatTheShortRecordCannotHold) {
    // V2.42 keeps the short record: a 16-bit serial number and no scratch pad.
    const Home home(kV242);
    SimProcess sim(FLOWSENSOR_SIM_PATH, {"--type", "v242,serial=77", "--seconds", "90"});
    ASSERT_FALSE(sim.path().empty());
    // Each case gives the set-ident options, the expected exit code, a stderr fragment and the
    // serial that a later read must show. Refused cases exit 2 and leave serial 77; -32768, the
    // lowest value accepted, is written.
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string said;
        std::string serialShown;
    } cases[] = {
        {{"--serial", "70000", "--scratch-pad", "hello"},
         2,
         "--serial: the short ident record of this sensor type holds serial numbers "
         "-32768..32767",
         "SN\t77\t"},
        {{"--serial", "-32769"}, 2, "holds serial numbers -32768..32767", "SN\t77\t"},
        {{"--scratch-pad", "hello"}, 2, "has no scratch pad", "SN\t77\t"},
        {{"--serial", "-32768"}, 0, "Write Ident: okay", "SN\t-32768\t"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--port", sim.path(), "set-ident"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult set = Flowmon(home, args);
        // c.args[1] is the value after the first option, which tells the cases apart in failure
        // output.
        EXPECT_EQ(set.exitCode, c.exitCode) << c.args[1] << ": " << set.err;
        EXPECT_TRUE(Has(set.err, c.said)) << set.err;
        // Whether it is refused or not, the scratch pad text must never reach stdout.
        EXPECT_FALSE(Has(set.out, "hello")) << set.out;
        const ProcessResult read = Flowmon(home, {"--port", sim.path(), "ident", "--cmd"});
        EXPECT_EQ(read.exitCode, 0) << read.err;
        EXPECT_TRUE(Has(read.out, c.serialShown)) << c.args[1] << ": " << read.out;
    }
}

TEST(FlowmonSensor, UsageErrors) {
    const Home home;
    for (const std::vector<std::string>& args : {std::vector<std::string>{"set-address", "13"},
                                                 {"set-address"},
                                                 {"set-ident", "--model", "300"},
                                                 {"set-ident", "--serial"},
                                                 {"types", "--what"},
                                                 {"ident", "extra"}}) {
        // Every argument list must end with exit code 2, the code these tests treat as a usage
        // error.
        EXPECT_EQ(Flowmon(home, args).exitCode, 2) << args.front();
    }
}

} // namespace
} // namespace flow::test

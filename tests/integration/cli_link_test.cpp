/*
 * Runs the flowmon binary against a scripted pseudo-terminal peer, the sensor simulator or
 * flowmon's built-in simulation, and checks the bytes it sends, how it handles replies, its exit
 * codes and its status texts. Flowmon builds the fixed argument prefix for a peer, and RunProcess
 * returns the exit code, stdout and stderr that Says then searches for a status line. Transfers
 * strips the times from a wire trace, so the trace tests compare only the order of TX and RX
 * frames. Each case builds its own peer or simulator, so nothing carries over from one case to the
 * next.
 */
#include "pty_peer.h"
#include "run_process.h"
#include "sim_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace flow::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// English messages and a home that does not exist keep the output independent of any local
// MONITOR.INI. Extra arguments go after the port, so a test can add options and then the command.
ProcessResult Flowmon(const PtyPeer& peer, std::vector<std::string> args) {
    std::vector<std::string> argv{FLOWMON_PATH,   "--lang", "en",       "--home",
                                  "/nonexistent", "--port", peer.path()};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv);
}

TEST(FlowmonLink, PingToAddressThree) {
    struct Case {
        std::optional<Bytes> reply;
        int exitCode;
        std::string line;
    };
    // Each case scripts one reply to the same ping. A wrong reply byte is reported with the part
    // that differs: 0x23 gives "ACK wrong: 20" and 0x14 gives "Address wrong: 04". An empty reply
    // counts as no answer.
    const Case cases[] = {
        {Bytes{0x13}, 0, "Ping: okay, has been done successfully"},
        {Bytes{0x23}, 1, "Ping: ACK wrong: 20"},
        {Bytes{0x14}, 1, "Ping: Address wrong: 04"},
        {Bytes{}, 1, "Ping: No or uncompleted answer!"},
    };
    for (const Case& c : cases) {
        // A fresh peer for each case keeps received() limited to this case's request.
        PtyPeer peer({{5, c.reply}});
        const ProcessResult result = Flowmon(peer, {"--address", "3", "ping"});
        // The request is checked in every case, so a bad answer can never change what was sent.
        EXPECT_EQ(peer.received(), (Bytes{0xF3, 0x00, 0x05, 0x29, 0x1E}));
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_TRUE(Says(result, c.line)) << result.err;
    }
}

TEST(FlowmonLink, RestartNeedsNoAnswer) {
    // With no script the peer never answers, yet restart still succeeds because it reads no reply;
    // received(5) checks only the request.
    PtyPeer peer({});
    const ProcessResult result = Flowmon(peer, {"restart"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(peer.received(5), (Bytes{0xF1, 0x00, 0x05, 0x16, 0x20}));
    EXPECT_TRUE(Says(result, "Restart: okay, has been done successfully")) << result.err;
}

TEST(FlowmonLink, SendPrintsTheReplyAndChecksTheEchoedCommand) {
    {
        // The payload adds one byte to the five-byte frame, so the peer waits for six bytes before
        // it answers, and received() holds exactly those six.
        PtyPeer peer({{6, Bytes{0x01, 0x00, 0x06, 0x2C, 0xA5, 0x00}}});
        // --reply 6 gives the number of reply bytes to read, and the reply is printed in hex on
        // stdout.
        const ProcessResult result =
            Flowmon(peer, {"send", "0x2C", "--payload", "07", "--reply", "6"});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, "01 00 06 2C A5 00\n");
        EXPECT_EQ(peer.received().size(), 6u);
    }
    {
        // The command sent is 0x3A but the reply carries 0x3B, so the echo check rejects it with
        // exit 1 and prints nothing on stdout.
        PtyPeer peer({{5, Bytes{0x01, 0x00, 0x07, 0x3B, 0, 0, 0}}});
        const ProcessResult result = Flowmon(peer, {"send", "0x3A", "--reply", "7"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("Command wrong: 3B"), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

TEST(FlowmonLink, LinkThatDisappearsDuringAReadFailsCleanly) {
    // As the test name says, a nullopt reply drops the link at the point the reply is due, and
    // flowmon must report it as a missing answer.
    PtyPeer peer({{5, std::nullopt}});
    const ProcessResult result = Flowmon(peer, {"ping"});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_TRUE(Says(result, "Ping: No or uncompleted answer!")) << result.err;
}

TEST(FlowmonLink, PortThatCannotBeOpened) {
    // This run has no --home, because the port fails to open before any exchange takes place.
    const ProcessResult result =
        RunProcess({FLOWMON_PATH, "--lang", "en", "--port", "/nonexistent/tty", "ping"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(Says(result, "/nonexistent/tty: Handle of interface not valid")) << result.err;
}

TEST(FlowmonLink, SimulatedSensorAnswers) {
    const ProcessResult result =
        RunProcess({FLOWMON_PATH, "--lang", "en", "--home", "/nonexistent", "--simulate", "ping"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(Says(result, "Ping: okay, has been done successfully")) << result.err;
}

TEST(FlowmonLink, SimulatorOnAPseudoTerminalAnswers) {
    // The simulator answers at address 2, so flowmon must be given the same address. An empty path
    // leaves no terminal to connect to, so the test stops there.
    SimProcess sim(FLOWSENSOR_SIM_PATH, {"--address", "2", "--seconds", "60"});
    ASSERT_FALSE(sim.path().empty());
    const ProcessResult result = RunProcess({FLOWMON_PATH, "--lang", "en", "--home", "/nonexistent",
                                             "--port", sim.path(), "--address", "2", "ping"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(Says(result, "Ping: okay, has been done successfully")) << result.err;
}

// The transfers of a wire trace without their times ("TX F1 00 05"), after checking that every
// line starts with a time that never goes back within one run.
std::vector<std::string> Transfers(const std::string& trace) {
    std::vector<std::string> transfers;
    long long last = 0;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        // Starting at -1 means a line whose number fails to parse is skipped, just like a line
        // that is not a transfer, such as a status text in stderr.
        long long ms = -1;
        std::string rest;
        fields >> ms >> std::ws;
        std::getline(fields, rest);
        if (ms < 0 || !(rest.starts_with("TX ") || rest.starts_with("RX "))) {
            continue;
        }
        // A second run appended to the same file starts its clock afresh.
        const bool nextRun = rest.starts_with("TX ") && ms < last;
        // Example: if the first run ends at 40 ms and the second starts its TX at 3 ms, the check
        // passes, but an RX at 3 ms after 40 ms fails.
        EXPECT_TRUE(ms >= last || nextRun) << line;
        last = ms;
        transfers.push_back(rest);
    }
    return transfers;
}

TEST(FlowmonLink, TraceFileGetsEveryTransferOfEachRunAppended) {
    // The process id keeps parallel suites apart. Any leftover file is removed because the trace
    // is appended, not replaced.
    const std::string file =
        testing::TempDir() + "flowmon_trace_" + std::to_string(::getpid()) + ".txt";
    std::remove(file.c_str());
    for (int run = 0; run < 2; ++run) {
        PtyPeer peer({{5, Bytes{0x13}}});
        const ProcessResult result = Flowmon(peer, {"--address", "3", "--trace=" + file, "ping"});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // Once a file is named, no part of the trace may reach stderr.
        EXPECT_EQ(result.err.find(" TX "), std::string::npos) << "the trace goes to the file";
    }
    std::ifstream in(file);
    const std::string trace{std::istreambuf_iterator<char>(in), {}};
    // Two identical runs, listed in order, show that the second run appended its transfers after
    // the first.
    EXPECT_EQ(Transfers(trace), (std::vector<std::string>{"TX F3 00 05 29 1E", "RX 13",
                                                          "TX F3 00 05 29 1E", "RX 13"}))
        << trace;
    std::remove(file.c_str());

    // An unwritable trace path fails the run even with the simulation, which needs no port at all.
    const ProcessResult unwritable =
        RunProcess({FLOWMON_PATH, "--trace=/nonexistent/trace.txt", "--simulate", "ping"});
    EXPECT_EQ(unwritable.exitCode, 1);
    // The reason is the system's, in the user's language.
    EXPECT_TRUE(unwritable.err.starts_with("flowmon: /nonexistent/trace.txt: ")) << unwritable.err;
}

TEST(FlowmonLink, TraceOfIdentOnTheSimulatorHoldsRequestAndAnswer) {
    SimProcess sim(FLOWSENSOR_SIM_PATH, {"--seconds", "60"});
    ASSERT_FALSE(sim.path().empty());
    // --trace without a file sends the trace to stderr, which is why Transfers reads result.err.
    const ProcessResult result = RunProcess({FLOWMON_PATH, "--lang", "en", "--home", "/nonexistent",
                                             "--port", sim.path(), "--trace", "ident"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> transfers = Transfers(result.err);
    // The boot loader's identification, asked of address 1, and its answer: a frame of 0x15
    // bytes that echoes the command.
    const auto request = std::ranges::find(transfers, "TX F1 00 05 15 26");
    ASSERT_NE(request, transfers.end()) << result.err;
    ASSERT_NE(request + 1, transfers.end()) << result.err;
    const std::string& answer = request[1];
    EXPECT_TRUE(answer.starts_with("RX F1 00 15 15 ")) << result.err;
    // Each byte takes a space and two hex digits, so the line is "RX" plus 0x15 times three
    // characters: 2 + 21 * 3 = 65.
    EXPECT_EQ(answer.size(), std::string("RX").size() + 0x15 * std::string(" 00").size());
}

TEST(FlowmonLink, PortsListsWithoutOpening) {
    // A port that cannot be opened is listed all the same: listing opens nothing, so it cannot
    // take a port or converter from the program that uses it.
    const ProcessResult result = RunProcess({FLOWMON_PATH, "--lang", "en", "--home", "/nonexistent",
                                             "--port", "/nonexistent/ttyX", "--simulate", "ports"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // With --simulate, SIM carries the marker, and the configured port is still listed even though
    // it cannot be opened.
    EXPECT_EQ(result.out, "* SIM\n  /nonexistent/ttyX\n");
    // The only message left is the missing MONITOR.INI under the home that does not exist.
    EXPECT_EQ(result.err, "Error occured during reading from Configuration File: MONITOR.INI\n")
        << "nothing was opened, so nothing failed to open";
}

} // namespace
} // namespace flow::test

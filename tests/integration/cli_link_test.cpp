#include "pty_peer.h"
#include "run_process.h"
#include "sim_process.h"

#include <gtest/gtest.h>

namespace flow::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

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
    const Case cases[] = {
        {Bytes{0x13}, 0, "Ping: okay, has been done successfully"},
        {Bytes{0x23}, 1, "Ping: ACK wrong: 20"},
        {Bytes{0x14}, 1, "Ping: Address wrong: 04"},
        {Bytes{}, 1, "Ping: No or uncompleted answer!"},
    };
    for (const Case& c : cases) {
        PtyPeer peer({{5, c.reply}});
        const ProcessResult result = Flowmon(peer, {"--address", "3", "ping"});
        EXPECT_EQ(peer.received(), (Bytes{0xF3, 0x00, 0x05, 0x29, 0x1E}));
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_TRUE(Says(result, c.line)) << result.err;
    }
}

TEST(FlowmonLink, RestartNeedsNoAnswer) {
    PtyPeer peer({});
    const ProcessResult result = Flowmon(peer, {"restart"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(peer.received(5), (Bytes{0xF1, 0x00, 0x05, 0x16, 0x20}));
    EXPECT_TRUE(Says(result, "Restart: okay, has been done successfully")) << result.err;
}

TEST(FlowmonLink, SendPrintsTheReplyAndChecksTheEchoedCommand) {
    {
        PtyPeer peer({{6, Bytes{0x01, 0x00, 0x06, 0x2C, 0xA5, 0x00}}});
        const ProcessResult result =
            Flowmon(peer, {"send", "0x2C", "--payload", "07", "--reply", "6"});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, "01 00 06 2C A5 00\n");
        EXPECT_EQ(peer.received().size(), 6u);
    }
    {
        PtyPeer peer({{5, Bytes{0x01, 0x00, 0x07, 0x3B, 0, 0, 0}}});
        const ProcessResult result = Flowmon(peer, {"send", "0x3A", "--reply", "7"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("Command wrong: 3B"), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

TEST(FlowmonLink, LinkThatDisappearsDuringAReadFailsCleanly) {
    PtyPeer peer({{5, std::nullopt}});
    const ProcessResult result = Flowmon(peer, {"ping"});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_TRUE(Says(result, "Ping: No or uncompleted answer!")) << result.err;
}

TEST(FlowmonLink, PortThatCannotBeOpened) {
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
    SimProcess sim(FLOWSENSOR_SIM_PATH, {"--address", "2", "--seconds", "60"});
    ASSERT_FALSE(sim.path().empty());
    const ProcessResult result = RunProcess({FLOWMON_PATH, "--lang", "en", "--home", "/nonexistent",
                                             "--port", sim.path(), "--address", "2", "ping"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(Says(result, "Ping: okay, has been done successfully")) << result.err;
}

TEST(FlowmonLink, PortsListsWithoutOpening) {
    // A port that cannot be opened is listed all the same: listing opens nothing, so it cannot
    // take a port or converter from the program that uses it.
    const ProcessResult result = RunProcess({FLOWMON_PATH, "--lang", "en", "--home", "/nonexistent",
                                             "--port", "/nonexistent/ttyX", "--simulate", "ports"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "* SIM\n  /nonexistent/ttyX\n");
    EXPECT_EQ(result.err, "Error occured during reading from Configuration File: MONITOR.INI\n")
        << "nothing was opened, so nothing failed to open";
}

} // namespace
} // namespace flow::test

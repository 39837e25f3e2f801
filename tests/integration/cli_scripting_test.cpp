// flowmon as scripts and production lines use it: the option forms, the help of every command,
// data alone on stdout, the quiet and verbose status lines, the progress line of a terminal and
// the download that erases nothing unasked.

#include "cli_home.h"
#include "pty_peer.h"
#include "run_process.h"
#include "sim_process.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace flow::test {
namespace {

// True when `part` occurs anywhere in `text`; an empty part always matches.
bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Runs flowmon in English against the given home, with the test's arguments after the global ones.
ProcessResult Flowmon(const std::filesystem::path& home, std::vector<std::string> args) {
    std::vector<std::string> argv{FLOWMON_PATH, "--lang", "en", "--home", home.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv);
}

// What a program wrote when its standard input and error were a terminal (or, without one,
// /dev/null and a pipe); stdout goes through a pipe either way.
struct TerminalRun {
    // Stays -1 if the setup failed or the program did not exit normally.
    int exitCode = -1;
    std::string out;
    std::string err; // as the terminal received it
};

// Starts argv with stdin and stderr on a new pseudo-terminal when `terminal` is set, else with
// stdin on /dev/null and stderr on a pipe; stdout is always a pipe. The child calls setsid to
// leave the test's session. The parent reads all outputs until they close, then reaps the child.
TerminalRun RunWithStdin(const std::vector<std::string>& argv, bool terminal) {
    TerminalRun run;
    int master = -1;
    int slave = -1;
    int outPipe[2];
    int errPipe[2];
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0 || pipe(outPipe) != 0 ||
        pipe(errPipe) != 0) {
        // If a terminal or pipe cannot be made, nothing is started and exitCode stays -1.
        return run;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        setsid();
        const int input = terminal ? slave : open("/dev/null", O_RDONLY);
        dup2(input, STDIN_FILENO);
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(terminal ? slave : errPipe[1], STDERR_FILENO);
        close(master);
        close(outPipe[0]);
        close(errPipe[0]);
        ExecOrExit(argv);
    }
    // The parent must close its copies of the child's ends; otherwise its reads would never see an
    // end and would wait for the poll timeout.
    close(slave);
    close(outPipe[1]);
    close(errPipe[1]);
    // The terminal's end reports an error rather than its end once the program has gone.
    std::array<pollfd, 3> fds{{{outPipe[0], POLLIN, 0},
                               {terminal ? master : errPipe[0], POLLIN, 0},
                               {terminal ? errPipe[0] : -1, POLLIN, 0}}};
    // Both stderr sources feed run.err, so it holds exactly what the program wrote to its error
    // output.
    std::array<std::string*, 3> sinks{&run.out, &run.err, &run.err};
    // Loops while any stream is open and poll sees activity within 30 s. A read of 0 or -1 closes
    // that stream, which covers the terminal's error once the program has gone.
    for (int open = terminal ? 3 : 2; open > 0 && poll(fds.data(), fds.size(), 30000) > 0;) {
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            } else {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            }
        }
    }
    // Closes streams still open after a timeout or a poll error.
    for (const pollfd& fd : fds) {
        if (fd.fd >= 0) {
            close(fd.fd);
        }
    }
    // In pipe mode the terminal's master end was never polled, so it is closed here.
    if (!terminal) {
        close(master);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A program ended by a signal gives -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(FlowmonScripting, EveryProgramTellsItsVersion) {
    std::vector<std::pair<std::string, std::string>> programs{
        {FLOWMON_PATH, "flowmon "}, {FLOWSENSOR_SIM_PATH, "flowsensor-sim "}};
#ifdef FLOWMONITOR_PATH
    // The desktop program is only checked when its path is defined at build time.
    programs.emplace_back(FLOWMONITOR_PATH, "flowmonitor ");
#endif
    // The desktop program answers without a display too.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    for (const auto& [path, name] : programs) {
        const ProcessResult result = RunProcess({path, "--version"});
        EXPECT_EQ(result.exitCode, 0) << path << result.err;
        EXPECT_TRUE(result.out.starts_with(name + FLOW_PROJECT_VERSION)) << result.out;
        // The version must be the single line on stdout.
        EXPECT_EQ(OutputLines(result.out).size(), 1u) << result.out;
    }
}

TEST(FlowmonScripting, EveryCommandHasItsHelp) {
    const ProcessResult overview = RunProcess({FLOWMON_PATH, "--help"});
    ASSERT_EQ(overview.exitCode, 0);
    const std::vector<std::string> lines = OutputLines(overview.out);
    // Commands are read from the lines after "Commands:" in the overview help.
    const auto first = std::find(lines.begin(), lines.end(), "Commands:");
    ASSERT_NE(first, lines.end()) << overview.out;
    std::vector<std::string> commands;
    for (auto line = first + 1; line != lines.end(); ++line) {
        // A command line starts with exactly two spaces, and its name runs to the next space. For
        // example, "  measure   Measures ..." gives "measure"; lines indented further are skipped.
        if (line->starts_with("  ") && line->at(2) != ' ') {
            commands.push_back(line->substr(2, line->find(' ', 2) - 2));
        }
    }
    // These names must be among those found, so a broken parse that finds nothing cannot pass.
    for (const char* known : {"measure", "types", "ident", "params", "download", "help"}) {
        EXPECT_NE(std::find(commands.begin(), commands.end(), known), commands.end()) << known;
    }
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const ProcessResult help = RunProcess({FLOWMON_PATH, command, "--help"});
        EXPECT_EQ(help.exitCode, 0) << help.err;
        EXPECT_EQ(help.err, "");
        EXPECT_TRUE(help.out.starts_with("Usage: flowmon [OPTIONS] " + command)) << help.out;
        EXPECT_TRUE(Has(help.out, "\nExample:\n  flowmon ")) << help.out;
        EXPECT_TRUE(Has(help.out, "\nExit status:\n  0  done\n  1  ")) << help.out;
        EXPECT_TRUE(Has(help.out, "\n  2  usage error\n")) << help.out;
        // "help command" and "-h" around the command must print the same text as "command --help".
        EXPECT_EQ(RunProcess({FLOWMON_PATH, "help", command}).out, help.out);
        EXPECT_EQ(RunProcess({FLOWMON_PATH, "-h", command, "-h"}).out, help.out)
            << "-h before the command still gives the command's help";
    }
    const ProcessResult unknown = RunProcess({FLOWMON_PATH, "help", "frobnicate"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(Has(unknown.err, "unknown command frobnicate")) << unknown.err;
}

TEST(FlowmonScripting, OptionsStandAfterTheCommandAndTakeTheirValueAfterEquals) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string err; // a part of stderr
        std::size_t outLines;
    };
    const std::string pinged = "Ping: okay, has been done successfully";
    // outLines counts stdout lines. For example, two CSV records give 3 lines, and -q keeps those
    // 3.
    const Case cases[] = {
        {{"--simulate", "ping"}, 0, pinged, 0},
        {{"ping", "--simulate"}, 0, pinged, 0},
        {{"ping", "--lang=de", "--simulate"}, 0, "Ping: ", 0},
        {{"--simulate", "measure", "--count=2", "--format=csv"}, 0, "", 3},
        {{"measure", "--simulate", "--count", "2", "-q"}, 0, "", 3},
        {{"--address=13", "ping"}, 2, "--address needs a device address from 0 to 12", 0},
        {{"ping", "--address", "13"}, 2, "--address needs a device address from 0 to 12", 0},
        {{"--simulate", "--yes=no", "ping"}, 2, "--yes takes no value", 0},
        {{"--simulate", "ping", "--format", "csv"}, 2, "ping prints no data", 0},
        {{"types", "--format=xml"}, 2, "--format needs text, tsv, csv or json", 0},
        {{"--simulate", "m0", "--csv", "--format=json"}, 2, "give it or --format, not both", 0},
        {{"--frobnicate", "ping"}, 2, "unknown option --frobnicate", 0},
        {{"--simulate", "", "ping"}, 2, "the command is empty", 0},
        {{"--trace=", "ping"}, 2, "--trace= needs a value", 0},
        // The value of a command's option is never taken for a global option.
        {{"--simulate", "send", "0x36", "--payload", "--simulate", "--reply", "0"},
         2,
         "--payload needs hexadecimal bytes",
         0},
        {{"--simulate", "send", "0x36", "--reply=43"}, 0, "", 1},
    };
    // One home serves every case; none of them writes into it.
    const Home home;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const ProcessResult result = Flowmon(home.path(), c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_TRUE(Has(result.err, c.err)) << result.err;
        EXPECT_EQ(OutputLines(result.out).size(), c.outLines) << result.out;
    }
}

// A script reads each format with Python's own parsers and compares it value by value with the
// text output of the same data; under a German locale the numbers stay as they are.
TEST(FlowmonScripting, FormatsCarryTheValuesOfTheTextOutput) {
    const Home work;
    // The script gets flowmon, the data directory and a work directory, and its exit code is the
    // verdict.
    const std::string script =
        std::string(FLOW_SOURCE_DIR) + "/tests/integration/scripts/check_formats.py";
    for (const char* locale : {"C.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        setenv("LC_ALL", locale, 1);
        const ProcessResult checked =
            RunProcess({FLOW_PYTHON3, script, FLOWMON_PATH, FLOW_DATA_DIR, work.path()}, 120000);
        // LC_ALL is removed after each pass, not set back to what it held before.
        unsetenv("LC_ALL");
        EXPECT_EQ(checked.exitCode, 0) << checked.err;
    }
}

// Commands that succeed on the simulated sensor, each with what it needs.
std::vector<std::vector<std::string>> SucceedingCommands(const std::filesystem::path& home) {
    // params read comes before params verify in the list, so the file it writes exists when verify
    // reads it.
    const std::string params = (home / "params.hex").string();
    return {
        {"ping"},
        {"restart"},
        {"reset-volume"},
        {"ident"},
        {"ident", "--cmd"},
        {"types"},
        {"config"},
        {"ports"},
        {"params", "read", params},
        {"params", "verify", params},
        {"params", "show", "--format", "json"},
        {"measure", "--count", "3"},
        {"measure", "--count", "3", "--format", "json"},
        {"caltest", "--count", "3"},
        {"zero", "get"},
        {"breaks", "get"},
        {"m0", "--ch1", "0x400", "--ch2", "0x500", "--format", "csv"},
        {"report", "--out", (home / "sensor.pdf").string()},
    };
}

TEST(FlowmonScripting, StdoutHoldsDataOnlyAndQuietLeavesStderrEmpty) {
    // The home is given a configuration text, and each verbose run must report reading
    // MONITOR.INI.
    const Home home(";\n");
    // Without a runtime directory Qt notes where it went instead; that is no status of ours.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string runtimeDir = runtime != nullptr ? runtime : "";
    // Restored after the loop, and only if it was set.
    unsetenv("XDG_RUNTIME_DIR");
    for (const std::vector<std::string>& command : SucceedingCommands(home.path())) {
        SCOPED_TRACE(testing::PrintToString(command));
        std::vector<std::string> args{"--simulate"};
        args.insert(args.end(), command.begin(), command.end());

        // Verbose first: no status line on stderr may also stand on stdout.
        args.push_back("-v");
        const ProcessResult verbose = Flowmon(home.path(), args);
        ASSERT_EQ(verbose.exitCode, 0) << verbose.err;
        EXPECT_TRUE(Has(verbose.err, "Read Configuration from File: MONITOR.INI")) << verbose.err;
        const std::vector<std::string> data = OutputLines(verbose.out);
        for (const std::string& status : OutputLines(verbose.err)) {
            EXPECT_EQ(std::find(data.begin(), data.end(), status), data.end())
                << "a status line on stdout: " << status;
        }

        // -q replaces -v: stderr must be empty, and stdout keeps as many lines.
        args.back() = "-q";
        const ProcessResult quiet = Flowmon(home.path(), args);
        EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
        EXPECT_EQ(quiet.err, "");
        EXPECT_EQ(OutputLines(quiet.out).size(), data.size()) << "-q keeps the data";

        // Without either flag, the configuration and measuring status lines and Qt's
        // runtime-directory note stay out of stderr.
        args.pop_back();
        const ProcessResult normal = Flowmon(home.path(), args);
        EXPECT_EQ(normal.exitCode, 0) << normal.err;
        EXPECT_FALSE(Has(normal.err, "Read Configuration from File")) << normal.err;
        EXPECT_FALSE(Has(normal.err, "Measuring Data: okay")) << normal.err;
        EXPECT_FALSE(Has(normal.err, "XDG_RUNTIME_DIR")) << normal.err;
    }
    if (runtime != nullptr) {
        setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
    }
}

TEST(FlowmonScripting, QuietStillSaysWhatFailed) {
    const Home home;
    const ProcessResult result = Flowmon(home.path(), {"-q", "--port", "/nonexistent/tty", "ping"});
    EXPECT_EQ(result.exitCode, 1);
    // Even with -q, the failure is printed, and it is the only line on stderr.
    EXPECT_EQ(result.err, "/nonexistent/tty: Handle of interface not valid\n");
}

TEST(FlowmonScripting, ProgressLineOnATerminalOnlyAndBlockLinesWithVerbose) {
    const Home home;
    // The memory commands talk to the boot loader, which stays running between the runs.
    SimProcess sim(FLOWSENSOR_SIM_PATH, {"--seconds", "120"});
    ASSERT_FALSE(sim.path().empty());
    // The sensor is put into its boot loader once; the reads below use it as it stays running.
    ASSERT_EQ(Flowmon(home.path(), {"--port", sim.path(), "start-boot"}).exitCode, 0);
    const std::vector<std::string> read{FLOWMON_PATH, "--lang", "en",       "--home",
                                        home.path(),  "--port", sim.path(), "mem",
                                        "read",       "code",   "0",        "0x3FFF"};
    const TerminalRun onTerminal = RunWithStdin(read, true);
    EXPECT_EQ(onTerminal.exitCode, 0) << onTerminal.err;
    // On a terminal, progress lines start with a carriage return and an erase-line sequence, so
    // each one overwrites the last.
    EXPECT_TRUE(Has(onTerminal.err, "\r\033[K100% 16384/16384 bytes ")) << onTerminal.err;
    EXPECT_TRUE(Has(onTerminal.err, "bytes/s")) << onTerminal.err;
    EXPECT_TRUE(Has(onTerminal.err, "Code: from 0000 to 3FFF, okay")) << onTerminal.err;

    const TerminalRun onPipe = RunWithStdin(read, false);
    EXPECT_EQ(onPipe.exitCode, 0) << onPipe.err;
    EXPECT_FALSE(Has(onPipe.err, "\r")) << onPipe.err;
    EXPECT_FALSE(Has(onPipe.err, "bytes/s")) << onPipe.err;
    EXPECT_TRUE(Has(onPipe.err, "Code: from 0000 to 3FFF, okay")) << onPipe.err;
    EXPECT_FALSE(Has(onPipe.err, ", ...\n")) << "the block lines only with -v: " << onPipe.err;
    // stdout must be the same whether or not stderr is a terminal.
    EXPECT_EQ(onPipe.out, onTerminal.out);

    std::vector<std::string> verbose = read;
    verbose.push_back("-v");
    const TerminalRun blocks = RunWithStdin(verbose, false);
    // With -v, each block gets a line; the last spans 3FC0 to 3FFF, 0x3FFF − 0x3FC0 + 1 = 64
    // bytes.
    EXPECT_TRUE(Has(blocks.err, "Code: from 3FC0 to 3FFF, ...\n")) << blocks.err;
}

TEST(FlowmonScripting, DownloadWithoutTerminalOrYesRefusesBeforeSendingAnything) {
    const Home home;
    const std::string firmware = (home.path() / "fw.hex").string();
    // A one-line firmware file; the refusal must come before it is used.
    std::ofstream(firmware) << ":00000001FF\n";
    // A peer that only records what flowmon sends, so "nothing sent" can be checked.
    PtyPeer peer({});
    const TerminalRun refused = RunWithStdin({FLOWMON_PATH, "--lang", "en", "--home", home.path(),
                                              "--port", peer.path(), "download", firmware},
                                             false);
    // Stdin is /dev/null and there is no --yes, so there is nobody to ask: usage error 2, and
    // nothing may reach the port.
    EXPECT_EQ(refused.exitCode, 2) << refused.err;
    EXPECT_TRUE(Has(refused.err, "without a terminal to ask, only with --yes")) << refused.err;
    EXPECT_TRUE(peer.received().empty());
}

} // namespace
} // namespace flow::test

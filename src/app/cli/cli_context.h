#pragma once

#include "cli/cli_options.h"
#include "core/outcome.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "core/reporter.h"
#include "core/settings.h"
#include "core/waiter.h"
#include "link/interfaces.h"
#include "link/link.h"
#include "link/system_interfaces.h"
#include "link/wire_trace.h"
#include "sensor/sensor_types.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace flow::cli {

// Status lines go to stderr as the window's status bar and message window would show them, as
// many as the verbosity asks for. On a terminal a long operation shows one line that updates
// (percent, bytes done of total, rate, time left); the status lines print above it.
class StderrListener final : public Reporter::Listener {
public:
    StderrListener(std::ostream& err, Verbosity verbosity, bool terminal);
    void PanelChanged(int panel, const std::string& text, ReportKind kind) override;
    void MessageAdded(const std::string& line, ReportKind kind) override;
    void MessagesCleared() override {}
    void ProgressChanged(std::int64_t done, std::int64_t total) override;

private:
    bool Shown(ReportKind kind) const;
    void Line(const std::string& text);
    void ClearProgress();

    std::ostream& err_;
    Verbosity verbosity_;
    bool terminal_;
    std::string progress_; // the progress line on screen, empty when there is none
    std::int64_t startMs_ = 0;
    std::int64_t shownMs_ = 0;
};

// Questions go to stderr; --yes answers with the button that goes ahead, otherwise the one that
// backs out.
class CliPrompts final : public Prompts {
public:
    explicit CliPrompts(bool yes) : yes_(yes) {}
    PromptAnswer Ask(PromptKind kind, std::string_view text, PromptButtons buttons) override;

private:
    bool yes_;
};

enum ExitCode { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

// What every command works with.
struct Context {
    explicit Context(const GlobalOptions& options);

    GlobalOptions options;
    Texts texts;
    Reporter reporter{texts};
    StderrListener listener;
    CliPrompts prompts{options.yes};
    SleepWaiter waiter;
    Settings settings;
    Home home;
    std::ostream& out;
    std::ostream& err;
    // The converters outlive the link: its transport closes through them.
    SystemInterfaces backends{texts, reporter, prompts, waiter};
    Link link{texts, reporter, waiter};
    Interfaces interfaces{link, prompts, backends};

    // Starts the trace --trace asks for; fails when its file cannot be opened.
    Outcome StartTrace();
    // Reads MONITOR.INI from the home directory once; --lang overrides its language.
    bool ReadConfig();
    // The interfaces the options name, or with none named, those of the machine; the first
    // one is opened.
    const Interfaces& ScanInterfaces();
    // The same list, with nothing opened.
    const Interfaces& ListInterfaces();
    // Opens the first interface of the scan; nothing when there is none or it fails to open.
    // The type table is loaded then, and a --address that its selected type replaces is said.
    Link* OpenLink();
    // The type table as the program loads it at start-up, with its selected type; loaded on
    // first use.
    SensorTypes& Types();
    // The address every frame carries: --address where the selected type has RS485 addressing,
    // else 1. Says once when it replaces the address given.
    std::uint8_t DeviceAddress();
    // How the command prints its data.
    OutputFormat format() const { return options.format.value_or(OutputFormat::Text); }
    // Prints a usage error and gives the usage exit code.
    int Usage(std::string_view message);

private:
    // Puts the interfaces the options name into the list, and says whether the machine's count.
    void NameInterfaces();

    WireTraceFile traceFile_{link.trace};
    std::optional<bool> configRead_;
    std::optional<SensorTypes> types_;
    bool addressReplacedSaid_ = false;
};

// One command: what runs it and what its help says. A new command is one such row in the table
// of its file; the overview, `COMMAND --help`, `help COMMAND`, the option parser and the
// shell completion all read it from there.
struct Command {
    std::string_view name;
    // The command's words and options as they follow its name; a line each for a command with
    // several forms.
    std::string_view usage;
    // One line for the overview of all commands.
    std::string_view summary;
    // More about the command for its own help; may be empty.
    std::string_view description = {};
    // The options it takes; options that take a value may also be given as --name=value.
    std::span<const OptionHelp> options = {};
    // A command line that shows it at work.
    std::string_view example = {};
    // What exit status 1 means for it.
    std::string_view failure = "the operation failed";
    // It prints data on stdout, and takes --format.
    bool printsData = false;
    int (*run)(Context& context, const std::vector<std::string>& args) = nullptr;
};

// The options of `a` followed by those of `b`: for commands that share some of their options.
template <std::size_t A, std::size_t B>
constexpr std::array<OptionHelp, A + B> JoinOptions(const std::array<OptionHelp, A>& a,
                                                    const std::array<OptionHelp, B>& b) {
    std::array<OptionHelp, A + B> joined{};
    std::copy(a.begin(), a.end(), joined.begin());
    std::copy(b.begin(), b.end(), joined.begin() + A);
    return joined;
}

std::span<const Command> GeneralCommands();
std::span<const Command> LinkCommands();
std::span<const Command> DeviceCommands();
std::span<const Command> SensorCommands();
std::span<const Command> ParameterCommands();
std::span<const Command> MeasurementCommands();
std::span<const Command> ServiceCommands();
std::span<const Command> ReportCommands();

} // namespace flow::cli

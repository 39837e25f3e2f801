#pragma once

#include "core/outcome.h"
#include "core/texts.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace flow::cli {

// Which status lines reach stderr: errors only, what a user needs (what was done, warnings,
// errors), or every line including the per-record and per-block ones.
enum class Verbosity { Quiet, Normal, Verbose };

// How a command prints its data on stdout.
enum class OutputFormat { Text, Tsv, Csv, Json };

// The names --format takes, in the order the help lists them.
inline constexpr std::string_view kFormatNames[] = {"text", "tsv", "csv", "json"};

// The global options; they stand before the command or anywhere after it.
struct GlobalOptions {
    std::vector<std::string> ports; // --port NAME|PATH, may repeat
    std::optional<int> usb;         // --usb N (1-based converter index)
    bool simulate = false;
    std::optional<std::uint8_t> address; // --address N; the sensor type may replace it
    std::optional<int> retries;          // --retries N: over MONITOR.INI's RETRIES=
    std::optional<Language> language;
    std::optional<std::string> home;
    // --trace: every byte on the line to stderr (an empty name), or with --trace=FILE appended
    // to FILE.
    std::optional<std::string> trace;
    bool yes = false;
    Verbosity verbosity = Verbosity::Normal;
    std::optional<OutputFormat> format;
    bool help = false;    // --help before any command: the overview
    bool version = false; // --version
};

// One option of a command as the parser and the help know it.
struct OptionHelp {
    std::string_view name;  // "--count"
    std::string_view value; // what it takes ("N"); empty for a switch
    std::string_view text;  // what it does, for the help
};

struct CommandLine {
    GlobalOptions options;
    std::string command;
    std::vector<std::string> args;
    bool commandHelp = false; // --help or -h after the command
};

// The options of a command by its name; nothing for a command that does not exist.
using CommandOptions = std::function<std::optional<std::span<const OptionHelp>>(std::string_view)>;

// Parses argv. Global options are taken before the command and after it, except where they
// stand as the value of a command option; `--name=value` is split for the global options and
// for the command's options that take a value. A usage error fails with its message.
Result<CommandLine> ParseCommandLine(const std::vector<std::string>& argv,
                                     const CommandOptions& commandOptions);

// The global options as the help lists them.
std::span<const OptionHelp> GlobalOptionsHelp();
// The short form of a global option ("-q" of "--quiet"); empty when it has none.
std::string_view ShortName(std::string_view option);

// A number in decimal or with 0x in hexadecimal.
std::optional<std::int64_t> ParseCliNumber(const std::string& text);

// The serial variables of protocol type 11 by their catalogue ids, comma separated
// ("129,0x88,27"), or "standard" for the standard selection: at most eight, each one the
// catalogue knows. Nothing for any other text.
std::optional<std::vector<std::int32_t>> ParseSerialVariables(const std::string& text);

} // namespace flow::cli

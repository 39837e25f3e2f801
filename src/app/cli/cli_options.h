#pragma once

#include "core/outcome.h"
#include "core/texts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace flow::cli {

// The global options that stand before the command.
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
    bool help = false;
};

struct CommandLine {
    GlobalOptions options;
    std::string command;
    std::vector<std::string> args;
};

// Parses argv; a usage error fails with its message.
Result<CommandLine> ParseCommandLine(const std::vector<std::string>& argv);

// A number in decimal or with 0x in hexadecimal.
std::optional<std::int64_t> ParseCliNumber(const std::string& text);

// The serial variables of protocol type 11 by their catalogue ids, comma separated
// ("129,0x88,27"), or "standard" for the standard selection: at most eight, each one the
// catalogue knows. Nothing for any other text.
std::optional<std::vector<std::int32_t>> ParseSerialVariables(const std::string& text);

} // namespace flow::cli

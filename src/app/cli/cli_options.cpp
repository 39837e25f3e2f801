/*
 * Turns argv into a CommandLine. Global options come from the kGlobalOptions table, where each row
 * holds its help text, an optional short form and an apply function that checks the value and
 * stores it in GlobalOptions. ParseCommandLine walks argv once. The first word without a leading
 * '-' becomes the command; after it, the command's own value-taking options, found through the
 * caller's callback, are checked before the global table, and unknown words pass through as
 * arguments. The same table provides the help rows and short names. ParseCliNumber is the number
 * syntax shared by option values and serial-variable lists.
 */
#include "cli/cli_options.h"

#include "core/settings.h"
#include "measurement/serial_vars.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace flow::cli {

namespace {

constexpr int kMaxDeviceAddress = 12;

} // namespace

std::optional<std::int64_t> ParseCliNumber(const std::string& text) {
    std::string_view digits = text;
    bool negative = false;
    // The sign is removed before the prefix, so "-0x10" gives -16 and from_chars sees only the
    // digits.
    if (digits.starts_with('-')) {
        negative = true;
        digits.remove_prefix(1);
    }
    int base = 10;
    if (digits.starts_with("0x") || digits.starts_with("0X")) {
        base = 16;
        digits.remove_prefix(2);
    }
    // "", "-" and "0x" leave nothing to parse and fail here.
    if (digits.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const char* end = digits.data() + digits.size();
    auto [ptr, ec] = std::from_chars(digits.data(), end, value, base);
    // Trailing text such as "12abc" or a space fails instead of yielding a prefix, and a value too
    // large for int64 fails through ec.
    if (ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

namespace {

// A global option: its help row, its short form and what its value does to the options. A
// switch gets the empty value.
struct GlobalOption {
    OptionHelp help;
    std::string_view shortName;
    Outcome (*apply)(GlobalOptions& o, const std::string& value);
    // --trace alone writes to stderr, --trace=FILE to FILE: a value only after '='.
    bool valueAfterEqualsOnly = false;
};

// The range is inclusive, and one message covers both malformed and out-of-range values: "--usb 0"
// and "--usb x" fail alike.
Outcome Number(const std::string& value, std::int64_t low, std::int64_t high,
               std::string_view message, auto store) {
    const std::optional<std::int64_t> n = ParseCliNumber(value);
    if (!n || *n < low || *n > high) {
        return Outcome::Failed(std::string(message));
    }
    store(*n);
    return {};
}

// Parsing, GlobalOptionsHelp and ShortName all search this table, and the help lists the rows in
// this order.
const GlobalOption kGlobalOptions[] = {
    {{"--port", "NAME|PATH", "serial port (ttyUSB0, /dev/pts/3, a by-id link); may repeat"},
     {},
     [](GlobalOptions& o, const std::string& v) {
         o.ports.push_back(v);
         return Outcome{};
     }},
    {{"--usb", "N", "USB converter number N (1 = the first)"},
     {},
     [](GlobalOptions& o, const std::string& v) {
         return Number(v, 1, 255, "--usb needs a converter number from 1",
                       [&](std::int64_t n) { o.usb = static_cast<int>(n); });
     }},
    {{"--simulate", "", "talk to the built-in simulated sensor"},
     {},
     [](GlobalOptions& o, const std::string&) {
         o.simulate = true;
         return Outcome{};
     }},
    {{"--address", "N",
      "device address 0..12 (0 = every sensor on the bus), default 1; 1 for sensor types "
      "without RS485 addressing"},
     {},
     [](GlobalOptions& o, const std::string& v) {
         return Number(v, 0, kMaxDeviceAddress, "--address needs a device address from 0 to 12",
                       [&](std::int64_t n) { o.address = static_cast<std::uint8_t>(n); });
     }},
    {{"--retries", "N",
      "ask a memory block again up to N times when its reply is garbled (default: MONITOR.INI "
      "RETRIES=, else 2; 0 never)"},
     {},
     [](GlobalOptions& o, const std::string& v) {
         return Number(v, 0, kMaxRetries,
                       "--retries needs a count from 0 to " + std::to_string(kMaxRetries),
                       [&](std::int64_t n) { o.retries = static_cast<int>(n); });
     }},
    {{"--lang", "de|en", "language of status lines (default: MONITOR.INI, else de)"},
     {},
     [](GlobalOptions& o, const std::string& v) {
         if (v != "de" && v != "en") {
             return Outcome::Failed("--lang needs de or en");
         }
         o.language = v == "de" ? Language::German : Language::English;
         return Outcome{};
     }},
    {{"--home", "DIR",
      "directory of MONITOR.INI and the other data files (default: the executable's directory "
      "when it holds MONITOR.INI, else ~/.config/flowmonitor and the installed "
      "share/flowmonitor)"},
     {},
     [](GlobalOptions& o, const std::string& v) {
         o.home = v;
         return Outcome{};
     }},
    {{"--yes", "", "answer questions with the button that goes ahead"},
     {},
     [](GlobalOptions& o, const std::string&) {
         o.yes = true;
         return Outcome{};
     }},
    {{"--quiet", "", "status lines of errors only"},
     "-q",
     [](GlobalOptions& o, const std::string&) {
         o.verbosity = Verbosity::Quiet;
         return Outcome{};
     }},
    {{"--verbose", "",
      "every status line, also those of each record, block and configuration file"},
     "-v",
     [](GlobalOptions& o, const std::string&) {
         o.verbosity = Verbosity::Verbose;
         return Outcome{};
     }},
    {{"--format", "text|tsv|csv|json",
      "how a command that prints data prints it (default text, as shown on screen)"},
     {},
     [](GlobalOptions& o, const std::string& v) {
         const auto* name = std::ranges::find(kFormatNames, v);
         if (name == std::end(kFormatNames)) {
             return Outcome::Failed("--format needs text, tsv, csv or json");
         }
         // The index in kFormatNames becomes the OutputFormat, so both must keep the same order:
         // "csv" at index 2 gives OutputFormat::Csv.
         o.format = static_cast<OutputFormat>(name - std::begin(kFormatNames));
         return Outcome{};
     }},
    {{"--trace", "",
      "write every byte exchanged with the sensor to stderr, a line per transfer: milliseconds "
      "since the start, TX (to the sensor) or RX (from it), the bytes in hex; --trace=FILE "
      "appends them to FILE"},
     {},
     [](GlobalOptions& o, const std::string& v) {
         // An empty value field makes "--trace FILE" leave FILE as a separate word. Plain --trace
         // stores "", which StartTrace sends to stderr.
         o.trace = v;
         return Outcome{};
     },
     true},
    {{"--version", "", "print the version and end"},
     {},
     [](GlobalOptions& o, const std::string&) {
         o.version = true;
         return Outcome{};
     }},
};

// "--name=value" as name and value; any other word as itself without a value.
std::pair<std::string, std::optional<std::string>> SplitEquals(const std::string& arg) {
    // Only words starting with "--" are split, at the first '=': "--home=/a=b" gives "/a=b", while
    // "-q=x" and "a=b" stay whole.
    const std::size_t equals = arg.find('=');
    if (!arg.starts_with("--") || equals == std::string::npos) {
        return {arg, std::nullopt};
    }
    return {arg.substr(0, equals), arg.substr(equals + 1)};
}

} // namespace

std::span<const OptionHelp> GlobalOptionsHelp() {
    // Built once on the first call and kept as a function-local static, so the span returned stays
    // valid.
    static const std::vector<OptionHelp> help = [] {
        std::vector<OptionHelp> rows;
        for (const GlobalOption& option : kGlobalOptions) {
            rows.push_back(option.help);
        }
        return rows;
    }();
    return help;
}

std::string_view ShortName(std::string_view option) {
    const auto* global = std::ranges::find(kGlobalOptions, option,
                                           [](const GlobalOption& g) { return g.help.name; });
    return global == std::end(kGlobalOptions) ? std::string_view() : global->shortName;
}

Result<CommandLine> ParseCommandLine(const std::vector<std::string>& argv,
                                     const CommandOptions& commandOptions) {
    CommandLine line;
    bool commandSeen = false;
    std::span<const OptionHelp> own;
    // Index 0 holds the program name and is skipped.
    for (std::size_t i = 1; i < argv.size(); ++i) {
        const std::string& arg = argv[i];
        if (!commandSeen && !arg.starts_with("-")) {
            // An empty word (a script's unset variable) is no command: it would make the words
            // after it the arguments of nothing.
            if (arg.empty()) {
                return Outcome::Failed("the command is empty");
            }
            commandSeen = true;
            line.command = arg;
            // A command the callback does not know gets no options of its own, so its option words
            // go to the global table or to args.
            own = commandOptions(arg).value_or(std::span<const OptionHelp>());
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            (commandSeen ? line.commandHelp : line.options.help) = true;
            continue;
        }
        // Named, not a structured binding: the lambda below captures them.
        const auto split = SplitEquals(arg);
        const std::string& name = split.first;
        const std::optional<std::string>& inlineValue = split.second;
        // The command's own options come first: their values are never taken for global ones.
        if (const auto mine = std::ranges::find(own, name, &OptionHelp::name);
            commandSeen && mine != own.end() && !mine->value.empty()) {
            line.args.push_back(name);
            if (inlineValue) {
                line.args.push_back(*inlineValue);
            } else if (i + 1 < argv.size()) {
                line.args.push_back(argv[++i]);
            }
            continue;
        }
        const auto* global = std::ranges::find_if(kGlobalOptions, [&](const GlobalOption& g) {
            // A short form matches only the whole word and never with "=value".
            return g.help.name == name ||
                   (!inlineValue && !g.shortName.empty() && g.shortName == name);
        });
        if (global == std::end(kGlobalOptions)) {
            // An unknown dash word before the command is an error; after it, the word is passed
            // through for the command to judge.
            if (!commandSeen) {
                return Outcome::Failed("unknown option " + arg);
            }
            line.args.push_back(arg);
            continue;
        }
        const bool takesValue = !global->help.value.empty();
        std::string value;
        if (inlineValue) {
            // A switch given "=value" fails; only --trace, with valueAfterEqualsOnly set, may take
            // one.
            if (!takesValue && !global->valueAfterEqualsOnly) {
                return Outcome::Failed(name + " takes no value");
            }
            // An empty "=" value fails rather than storing "", so "--trace=" is rejected and only
            // plain --trace means stderr.
            if (inlineValue->empty()) {
                return Outcome::Failed(name + "= needs a value");
            }
            value = *inlineValue;
        } else if (takesValue) {
            if (i + 1 >= argv.size()) {
                return Outcome::Failed(name + " needs a value");
            }
            value = argv[++i];
        }
        // A rejected value ends parsing with its message, and the options applied so far are
        // discarded with the line.
        if (const Outcome applied = global->apply(line.options, value); !applied) {
            return applied;
        }
    }
    // --help or --version alone suffice without a command.
    if (!commandSeen && !line.options.help && !line.options.version) {
        return Outcome::Failed("no command given");
    }
    return line;
}

std::optional<std::vector<std::int32_t>> ParseSerialVariables(const std::string& text) {
    if (text == "standard") {
        const auto& standard = SerialVarSlots::kStandardSelection;
        return std::vector<std::int32_t>(standard.begin(), standard.end());
    }
    std::vector<std::int32_t> ids;
    std::size_t start = 0;
    // The "<=" gives a final pass after a trailing comma, so "1,2," ends with an empty field that
    // fails, and empty text fails too. "129,0x88" yields 129 and 136.
    while (start <= text.size()) {
        // On the last field find returns npos, which is clamped to the end of the text.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::optional<std::int64_t> id = ParseCliNumber(text.substr(start, comma - start));
        const bool known = id && std::ranges::any_of(SerialVarTable, [&](const tP11& entry) {
                               return entry.id == *id;
                           });
        // An unknown id, or one more after kSlotCount ids, fails the whole list; duplicate ids are
        // accepted.
        if (!known || ids.size() == SerialVarSlots::kSlotCount) {
            return std::nullopt;
        }
        ids.push_back(static_cast<std::int32_t>(*id));
        start = comma + 1;
    }
    return ids;
}

} // namespace flow::cli

/*
 * Builds flowmon's help output: the command table gathered from the command groups, lookups by
 * name for the option parser and main, and the overview and per-command help pages. PrintOption
 * and PrintColumns set a lead (option or command names) on the left and wrap the text from column
 * 26 within 80-character lines. PrintIndented writes multi-line descriptions and examples line by
 * line. Commands that print data get the shared --format option added to their options.
 */
#include "cli/help.h"

#include "build_version.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace flow::cli {

namespace {

constexpr std::size_t kLineWidth = 80;
constexpr std::size_t kTextColumn = 26;

// The option --format as the commands that print data take it.
constexpr OptionHelp kFormatOption{
    "--format", "text|tsv|csv|json",
    "text (the default) as on screen; tsv and csv with one header row, plain numbers and ISO "
    "8601 times; json: one document, or one object per line for a stream"};

// Writes `text` from the text column on, broken at blanks to fit the line; `lead` stands
// before it, on a line of its own when it reaches into the column.
void PrintColumns(std::ostream& out, std::string_view lead, std::string_view text) {
    std::string line(lead);
    // A lead of 25 characters or more leaves no blank before the column, so it gets a line of its
    // own and the text starts on the next line at the column.
    if (line.size() + 1 >= kTextColumn) {
        out << line << '\n';
        line.clear();
    }
    // `used` counts the characters on the current line; after padding it stands at the column.
    line.resize(kTextColumn, ' ');
    std::size_t used = kTextColumn;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        // A word that does not fit starts a new line, except as the first word of a line, so a
        // word over 54 characters overruns the width instead of wrapping forever. E.g. used 70 and
        // a 10-letter word: 70 + 1 + 10 = 81 > 80, so it wraps.
        if (used > kTextColumn && used + 1 + word.size() > kLineWidth) {
            out << line << '\n';
            line.assign(kTextColumn, ' ');
            used = kTextColumn;
        }
        if (used > kTextColumn) {
            line += ' ';
            ++used;
        }
        line += word;
        used += word.size();
        // With no blank left the rest was the last word; two blanks in a row give an empty word
        // and thus an extra blank.
        text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
    }
    out << line << '\n';
}

void PrintOption(std::ostream& out, const OptionHelp& option) {
    std::string lead = "  ";
    // A short form, when ShortName gives one, stands before the long name, followed by ", ".
    if (const std::string_view shortName = ShortName(option.name); !shortName.empty()) {
        lead += std::string(shortName) + ", ";
    }
    lead += option.name;
    if (!option.value.empty()) {
        lead += " " + std::string(option.value);
    }
    PrintColumns(out, lead, option.text);
}

// Each line of a text of several lines, indented.
void PrintIndented(std::ostream& out, std::string_view text, std::string_view indent) {
    while (!text.empty()) {
        // A last line without a line end is printed too, with one added; an empty text prints
        // nothing.
        const std::size_t end = std::min(text.find('\n'), text.size());
        out << indent << text.substr(0, end) << '\n';
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

} // namespace

std::span<const Command> AllCommands() {
    // The function-local static builds the table once, on the first call, in group order; the
    // returned span points into it for the rest of the program.
    static const std::vector<Command> commands = [] {
        std::vector<Command> all;
        for (auto table :
             {GeneralCommands(), LinkCommands(), DeviceCommands(), SensorCommands(),
              ParameterCommands(), MeasurementCommands(), ServiceCommands(), ReportCommands()}) {
            all.insert(all.end(), table.begin(), table.end());
        }
        return all;
    }();
    return commands;
}

const Command* FindCommand(std::string_view name) {
    const auto commands = AllCommands();
    // A linear search by name; if two commands shared a name, the first in table order would win.
    const auto found = std::ranges::find(commands, name, &Command::name);
    return found == commands.end() ? nullptr : &*found;
}

CommandOptions OptionsOfCommands() {
    // nullopt tells the parser the name is no command, which differs from a command with no
    // options (an empty span).
    return [](std::string_view name) -> std::optional<std::span<const OptionHelp>> {
        const Command* command = FindCommand(name);
        if (command == nullptr) {
            return std::nullopt;
        }
        return command->options;
    };
}

void PrintOverview(std::ostream& out) {
    out << "Usage: flowmon [OPTIONS] COMMAND [ARGS]\n"
           "       flowmon help COMMAND | flowmon COMMAND --help\n"
           "\n"
           "Monitor and configure the ultrasonic flow sensor from the command line.\n"
           "Data go to stdout, status lines to stderr. Exit status: 0 success,\n"
           "1 the operation failed, 2 usage error. Numbers are decimal or 0x hexadecimal.\n"
           "Options stand before or after the command; those with a value also as\n"
           "--option=value.\n"
           "\n"
           "Options:\n";
    for (const OptionHelp& option : GlobalOptionsHelp()) {
        PrintOption(out, option);
    }
    // --help is not in the global options table, so it is listed here.
    PrintOption(out, {"--help", "", "this overview; after a command, that command's help"});
    out << "\nCommands:\n";
    for (const Command& command : AllCommands()) {
        PrintColumns(out, "  " + std::string(command.name), command.summary);
    }
}

void PrintCommandHelp(std::ostream& out, const Command& command) {
    // A line of the usage is a form of the command; one that starts with an option goes on
    // with the form before it.
    const std::string form = "flowmon [OPTIONS] " + std::string(command.name);
    std::string_view usage = command.usage;
    const char* lead = "Usage: ";
    // A do-while, so even an empty usage gives one line, "Usage: flowmon [OPTIONS] NAME".
    do {
        const std::size_t end = std::min(usage.find('\n'), usage.size());
        const std::string_view line = usage.substr(0, end);
        // A continuation line is indented by the width of "Usage: " plus the form, so it stands
        // under the previous form's arguments.
        if (line.starts_with('[') && lead != std::string_view("Usage: ")) {
            out << std::string(7 + form.size(), ' ');
        } else {
            out << lead << form << (line.empty() ? "" : " ");
        }
        out << line << '\n';
        usage.remove_prefix(std::min(end + 1, usage.size()));
        // After the first line each form gets a blank lead as wide as "Usage: ".
        lead = "       ";
    } while (!usage.empty());
    out << '\n' << command.summary << '\n';
    if (!command.description.empty()) {
        PrintIndented(out, command.description, "");
    }
    // A command with no options of its own still gets this section when it prints data, so that
    // --format is listed.
    if (!command.options.empty() || command.printsData) {
        out << "\nOptions:\n";
        for (const OptionHelp& option : command.options) {
            PrintOption(out, option);
        }
        if (command.printsData) {
            PrintOption(out, kFormatOption);
        }
    }
    if (!command.example.empty()) {
        out << "\nExample:\n";
        PrintIndented(out, command.example, "  ");
    }
    out << "\nExit status:\n"
           "  0  done\n"
           "  1  "
        << command.failure
        << "\n"
           "  2  usage error\n"
           "\nThe global options (flowmon --help) stand before or after the command.\n";
}

void PrintVersion(std::ostream& out) {
    out << "flowmon " << kBuildVersion << '\n';
}

} // namespace flow::cli

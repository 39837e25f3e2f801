#pragma once

#include "cli/cli_context.h"

#include <iosfwd>
#include <span>
#include <string_view>

namespace flow::cli {

// Every command of flowmon, in the order the overview lists them.
std::span<const Command> AllCommands();
// The command of that name; nothing for a name no command has.
const Command* FindCommand(std::string_view name);
// The options of a command for the option parser.
CommandOptions OptionsOfCommands();

// `flowmon --help`: the global options and a line for every command.
void PrintOverview(std::ostream& out);
// `flowmon help COMMAND` and `flowmon COMMAND --help`: its usage, options, example and exit
// codes.
void PrintCommandHelp(std::ostream& out, const Command& command);
// "flowmon 2.50.51 (git ...)"
void PrintVersion(std::ostream& out);

} // namespace flow::cli

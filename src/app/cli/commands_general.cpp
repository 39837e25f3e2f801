/*
 * Provides the commands that need no sensor: `help`, `texts` and `config`. None of them opens a
 * link. `texts` and `config` print through DataWriter or WritePairs in the format chosen on the
 * command line. `config` first reads the configuration, so it shows the settings as they stand
 * after MONITOR.INI. `help` prints the overview or one command's help found by name.
 */
#include "cli/cli_context.h"
#include "cli/data_output.h"
#include "cli/help.h"

#include "core/flow_units.h"

#include <array>
#include <ostream>

namespace flow::cli {

namespace {

// Writes one row per entry, with the array index as the id, so ids run 0..N-1 in array order. For
// example, the third entry of kMainTexts prints as main, 2, its German text and its English text.
template <std::size_t N>
void PrintTable(DataWriter& data, std::string_view name, const std::array<TextPair, N>& table) {
    for (std::size_t id = 0; id < N; ++id) {
        data.Row({DataCell::Text(std::string(name)), DataCell::Number(std::to_string(id)),
                  DataCell::Text(std::string(table[id].de)),
                  DataCell::Text(std::string(table[id].en))});
    }
}

int RunTexts(Context& context, const std::vector<std::string>& args) {
    if (!args.empty()) {
        return context.Usage("texts takes no arguments");
    }
    // The text form has always been TSV.
    const OutputFormat format =
        context.format() == OutputFormat::Text ? OutputFormat::Tsv : context.format();
    // Only Text is remapped to Tsv; every other format passes through unchanged.
    DataWriter data(context.out, format);
    data.Titles({"table", "id", "German", "English"});
    // The main rows come before the test rows. Each table starts its ids at 0 again, so only table
    // and id together identify a text.
    PrintTable(data, "main", kMainTexts);
    PrintTable(data, "test", kTestTexts);
    return kExitOk;
}

std::string OnOff(bool on) {
    return on ? "on" : "off";
}

// An unset value prints as an empty string, so the text output shows for example `type=` with
// nothing after it.
std::string Optional(const std::optional<std::int32_t>& value) {
    return value ? std::to_string(*value) : std::string();
}

// Each enumerator has its case; the final return is reached only for a value outside them, and it
// reports rollover.
std::string OverflowName(OverflowPolicy policy) {
    switch (policy) {
    case OverflowPolicy::Stop:
        return "stop";
    case OverflowPolicy::RollOver:
        return "rollover";
    case OverflowPolicy::Restart:
        return "restart";
    }
    return "rollover";
}

// The settings are first turned into key/value strings in a fixed order, so the text form and the
// data formats show the same keys in the same order.
int RunConfig(Context& context, const std::vector<std::string>& args) {
    if (!args.empty()) {
        return context.Usage("config takes no arguments");
    }
    context.ReadConfig();
    const Settings& s = context.settings;
    const std::vector<std::pair<std::string, std::string>> settings{
        {"language", s.language == Language::German ? "de" : "en"},
        {"service_mode", OnOff(s.ServiceMode)},
        {"manufacturer_mode", OnOff(s.ManufacturerMode)},
        {"refresh", std::to_string(s.valuesPerRefresh)},
        {"overflow", OverflowName(s.overflow)},
        {"message_window", OnOff(s.messageWindow)},
        {"show_meas_temperature", OnOff(s.showMeasTemperature)},
        {"show_meas_flow1", OnOff(s.showMeasFlow1)},
        {"show_meas_flow2", OnOff(s.showMeasFlow2)},
        {"show_dia_flow1", OnOff(s.showDiaFlow1)},
        {"show_dia_flow2", OnOff(s.showDiaFlow2)},
        {"show_dia_deviation", OnOff(s.showDiaDeviation)},
        {"flow_unit", std::string(FlowUnitByTag(s.flowUnitTag).caption)},
        {"included_cal", OnOff(s.includedCal)},
        {"retries", std::to_string(s.retries)},
        {"ident_code", Optional(s.device.identCode)},
        {"type", Optional(s.device.type)},
        {"subtype", Optional(s.device.subType)},
        {"firmware", Optional(s.device.firmware)},
        {"model", Optional(s.device.model)},
    };
    if (context.format() == OutputFormat::Text) {
        for (const auto& [key, value] : settings) {
            context.out << key << '=' << value << '\n';
        }
        return kExitOk;
    }
    std::vector<std::pair<std::string, DataCell>> pairs;
    for (const auto& [key, value] : settings) {
        // Every value is text by now, so DataCell::Guess decides how each one is written in the
        // data format.
        pairs.emplace_back(key, DataCell::Guess(value));
    }
    WritePairs(context.out, context.format(), {"setting", "value"}, pairs);
    return kExitOk;
}

// With no argument it prints the overview, with one it prints that command's help. An unknown name
// or more than one argument is a usage error.
int RunHelp(Context& context, const std::vector<std::string>& args) {
    if (args.size() > 1) {
        return context.Usage("help takes at most one command");
    }
    if (args.empty()) {
        PrintOverview(context.out);
        return kExitOk;
    }
    const Command* command = FindCommand(args[0]);
    if (command == nullptr) {
        return context.Usage("unknown command " + args[0]);
    }
    PrintCommandHelp(context.out, *command);
    return kExitOk;
}

constexpr std::array kCommands{
    Command{.name = "help",
            .usage = "[COMMAND]",
            .summary = "the help of a command, or without one the overview",
            .example = "flowmon help measure",
            .failure = "(not used)",
            .run = RunHelp},
    Command{.name = "texts",
            .usage = "",
            .summary = "both text tables (table, id, German, English)",
            .example = "flowmon texts --format csv > texts.csv",
            .printsData = true,
            .run = RunTexts},
    Command{.name = "config",
            .usage = "",
            .summary = "the settings after reading MONITOR.INI",
            .example = "flowmon --home /opt/flowmonitor config",
            .printsData = true,
            .run = RunConfig},
};

} // namespace

// Returns a span over the static table, valid for the whole program.
std::span<const Command> GeneralCommands() {
    return kCommands;
}

} // namespace flow::cli

#include "cli/cli_context.h"

#include "core/flow_units.h"

#include <array>
#include <ostream>

namespace flow::cli {

namespace {

// Tabs and line breaks inside a text would break the table: write them as escapes.
std::string TsvCell(std::string_view text) {
    std::string cell;
    for (char c : text) {
        switch (c) {
        case '\\':
            cell += "\\\\";
            break;
        case '\t':
            cell += "\\t";
            break;
        case '\r':
            cell += "\\r";
            break;
        case '\n':
            cell += "\\n";
            break;
        default:
            cell += c;
        }
    }
    return cell;
}

template <std::size_t N>
void PrintTable(std::ostream& out, std::string_view name, const std::array<TextPair, N>& table) {
    for (std::size_t id = 0; id < N; ++id) {
        out << name << '\t' << id << '\t' << TsvCell(table[id].de) << '\t' << TsvCell(table[id].en)
            << '\n';
    }
}

int RunTexts(Context& context, const std::vector<std::string>& args) {
    if (!args.empty()) {
        return context.Usage("texts takes no arguments");
    }
    context.out << "table\tid\tGerman\tEnglish\n";
    PrintTable(context.out, "main", kMainTexts);
    PrintTable(context.out, "test", kTestTexts);
    return kExitOk;
}

std::string_view OnOff(bool on) {
    return on ? "on" : "off";
}

std::string Optional(const std::optional<std::int32_t>& value) {
    return value ? std::to_string(*value) : std::string();
}

std::string_view OverflowName(OverflowPolicy policy) {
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

int RunConfig(Context& context, const std::vector<std::string>& args) {
    if (!args.empty()) {
        return context.Usage("config takes no arguments");
    }
    context.ReadConfig();
    const Settings& s = context.settings;
    std::ostream& out = context.out;
    out << "language=" << (s.language == Language::German ? "de" : "en") << '\n'
        << "service_mode=" << OnOff(s.ServiceMode) << '\n'
        << "manufacturer_mode=" << OnOff(s.ManufacturerMode) << '\n'
        << "refresh=" << s.valuesPerRefresh << '\n'
        << "overflow=" << OverflowName(s.overflow) << '\n'
        << "message_window=" << OnOff(s.messageWindow) << '\n'
        << "show_meas_temperature=" << OnOff(s.showMeasTemperature) << '\n'
        << "show_meas_flow1=" << OnOff(s.showMeasFlow1) << '\n'
        << "show_meas_flow2=" << OnOff(s.showMeasFlow2) << '\n'
        << "show_dia_flow1=" << OnOff(s.showDiaFlow1) << '\n'
        << "show_dia_flow2=" << OnOff(s.showDiaFlow2) << '\n'
        << "show_dia_deviation=" << OnOff(s.showDiaDeviation) << '\n'
        << "flow_unit=" << FlowUnitByTag(s.flowUnitTag).caption << '\n'
        << "included_cal=" << OnOff(s.includedCal) << '\n'
        << "retries=" << s.retries << '\n'
        << "ident_code=" << Optional(s.device.identCode) << '\n'
        << "type=" << Optional(s.device.type) << '\n'
        << "subtype=" << Optional(s.device.subType) << '\n'
        << "firmware=" << Optional(s.device.firmware) << '\n'
        << "model=" << Optional(s.device.model) << '\n';
    return kExitOk;
}

constexpr std::array kCommands{
    Command{"texts", "texts                 both text tables as TSV (table, id, German, English)",
            RunTexts},
    Command{"config", "config                the settings after reading MONITOR.INI", RunConfig},
};

} // namespace

std::span<const Command> GeneralCommands() {
    return kCommands;
}

} // namespace flow::cli

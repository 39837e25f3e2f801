/*
 * Implements the sensor commands types, briefings, ident, set-ident and set-address, which
 * SensorCommands hands out as a constant Command table. Each Run function checks its arguments
 * first and returns context.Usage on anything unknown or incomplete, before any link is opened.
 * The commands share the SensorTypes object from context.Types(): its type table, its selected
 * CurrentType and its ident record. Commands that talk to the sensor go through WithIdent, which
 * opens the link and builds an IdentContext. After a read or write, PrintIdent shows the ident
 * grid as tab-separated text or through DataWriter for the other output formats.
 */
#include "cli/cli_context.h"
#include "cli/data_output.h"
#include "core/main_text_ids.h"

#include "core/format.h"
#include "device/mem_images.h"
#include "link/frame.h"
#include "sensor/briefing_workbook.h"
#include "sensor/ident_view.h"
#include "sensor/identification.h"
#include "sensor/sensor_types.h"

#include <algorithm>
#include <array>
#include <optional>
#include <ostream>

namespace flow::cli {

namespace {

void PrintIdent(Context& context, const SensorTypes& types) {
    // The grid is built from the ident record that types currently holds, so it shows whatever the
    // last identify or write left there.
    const IdentView view = UpdateIdent(types.ident, types.identEntry, types.HardwareNames,
                                       context.texts, true, types.identRead);
    // Every format other than plain text goes through DataWriter with three fixed columns. The
    // scratch pad is added as a last row whose meaning cell is empty, so each row keeps the three
    // columns.
    if (context.format() != OutputFormat::Text) {
        DataWriter data(context.out, context.format());
        data.Titles({"name", "value", "meaning"});
        for (const IdentRow& row : view.rows) {
            data.Row(
                {DataCell::Text(row.name), DataCell::Text(row.value), DataCell::Text(row.meaning)});
        }
        data.Row({DataCell::Text(context.texts.LangText(MainTextId::ScratchPad)),
                  DataCell::Text(view.scratchPad), DataCell::Text("")});
        return;
    }
    // The text form writes one tab-separated line per grid row, in the same order as the data
    // form.
    for (const IdentRow& row : view.rows) {
        context.out << row.name << '\t' << row.value << '\t' << row.meaning << '\n';
    }
    // The two tabs leave an empty column between the scratch pad label and its text.
    context.out << context.texts.LangText(MainTextId::ScratchPad) << "\t\t" << view.scratchPad
                << '\n';
}

// The type table as data: a row for every entry in use, its numbers plain.
void PrintTypeData(Context& context, const SensorTypes& types) {
    // Both the data form and the text listing in RunTypes walk the same table and skip the same
    // empty entries, so the two forms list the same rows.
    DataWriter data(context.out, context.format());
    data.Titles({"selected", "index", "Id", "Type", "SubTy", "FW", "Model", "Flag", "ACP", "PSize",
                 "ACB", "Show", "Menu", "TextTy", "TextV", "TextM", "Brief"});
    // Each integer field is widened to int64 so that every field type can share one helper that
    // makes a number cell.
    const auto number = [](std::int64_t n) { return DataCell::Number(std::to_string(n)); };
    for (std::size_t i = 0; i < types.table.size(); ++i) {
        const tSensorType& t = types.table[i];
        // A default-constructed entry marks an unused slot and is skipped. The index column still
        // gives the table position, so gaps in the numbering show where slots are empty.
        if (t == tSensorType{}) {
            continue;
        }
        // The selected column is 1 for every entry that compares equal to CurrentType and 0 for
        // all others. Flag, ACP and ACB are cast to uint32 so they print as plain decimal numbers.
        data.Row({number(t == types.CurrentType ? 1 : 0), number(static_cast<std::int64_t>(i)),
                  number(t.Id), number(t.Type), number(t.SubTy), number(t.FW), number(t.Model),
                  number(static_cast<std::uint32_t>(t.Flag)),
                  number(static_cast<std::uint32_t>(t.ACP)), number(t.PSize),
                  number(static_cast<std::uint32_t>(t.ACB)), number(t.Show), number(t.Menu),
                  DataCell::Text(t.TextTy), DataCell::Text(t.TextV), DataCell::Text(t.TextM),
                  DataCell::Text(t.Brief)});
    }
}

// Each of the two options takes the next argument as its value. A bare option at the end, or any
// other word, gives the usage text.
int RunTypes(Context& context, const std::vector<std::string>& args) {
    std::optional<std::string> target;
    std::optional<std::string> workbook;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--write" && i + 1 < args.size()) {
            target = args[++i];
        } else if (args[i] == "--import-workbook" && i + 1 < args.size()) {
            workbook = args[++i];
        } else {
            return context.Usage("types takes only --import-workbook FILE and --write FILE");
        }
    }
    SensorTypes& types = context.Types();
    // The workbook is imported before anything is written or listed, so --write together with
    // --import-workbook writes the imported table. A failed import stops the command there.
    if (workbook && !types.ReadTypeWorkbook(*workbook, context.settings)) {
        return kExitFailed;
    }
    // With --write the table is written as a type file and nothing is listed.
    if (target) {
        return WriteTypeFile(*target, types.table, context.texts, context.reporter) ? kExitOk
                                                                                    : kExitFailed;
    }
    if (context.format() != OutputFormat::Text) {
        PrintTypeData(context, types);
        // The version line goes to the reporter rather than context.out, so the data output holds
        // only the table.
        context.reporter.AddMessage(types.SensorVersionLine());
        return kExitOk;
    }
    for (std::size_t i = 0; i < types.table.size(); ++i) {
        const tSensorType& t = types.table[i];
        if (t == tSensorType{}) {
            continue;
        }
        // The selected entry is marked with "* ". Flag prints as 8 hex digits and ACP and ACB as
        // 4, so a Flag of 26 shows as 0000001a, where the data form would show 26.
        context.out << (t == types.CurrentType ? "* " : "  ")
                    << Format("%2d\t%d\t%d\t%d\t%d\t%d\t%8.8x\t%4.4x\t%d\t%4.4x\t%d\t%d\t",
                              static_cast<int>(i), t.Id, t.Type, t.SubTy, t.FW, t.Model,
                              static_cast<std::uint32_t>(t.Flag), static_cast<std::uint32_t>(t.ACP),
                              t.PSize, static_cast<std::uint32_t>(t.ACB), t.Show, t.Menu)
                    << t.TextTy << '\t' << t.TextV << '\t' << t.TextM << '\t' << t.Brief << '\n';
    }
    // The text form ends with the same version line as the data form.
    context.reporter.AddMessage(types.SensorVersionLine());
    return kExitOk;
}

// Opens the link and runs `operation` with the identification context of the loaded type table;
// without a link the command fails.
template <typename Operation> int WithIdent(Context& context, Operation operation) {
    // A null link means opening failed, and the command exits without calling operation.
    Link* link = context.OpenLink();
    if (link == nullptr) {
        return kExitFailed;
    }
    // Each call gets a fresh DeviceMemory that lives only while operation runs. The empty lambda
    // fills the context's callback with nothing to do.
    DeviceMemory memory;
    SensorTypes& types = context.Types();
    IdentContext ident{*link, memory, types, context.settings, context.prompts, [] {}};
    return operation(ident, types);
}

int RunBriefings(Context& context, const std::vector<std::string>& args) {
    // Exactly two arguments are accepted, in the order --convert-all FILE.
    if (args.size() != 2 || args[0] != "--convert-all") {
        return context.Usage("briefings needs --convert-all FILE");
    }
    context.ReadConfig();
    Briefing last;
    // Any failure to read the workbook or to write a file gives the failure exit code.
    return ConvertAllBriefings(context.home.data, args[1], last, context.texts, context.reporter)
               ? kExitOk
               : kExitFailed;
}

int RunIdent(Context& context, const std::vector<std::string>& args) {
    // Without --cmd the sensor is identified through ALIdentExecute, which the help text describes
    // as going through the boot loader. With --cmd BTCmdIdentClick sends the ident command
    // instead.
    bool command = false;
    for (const std::string& arg : args) {
        if (arg == "--cmd") {
            command = true;
        } else {
            return context.Usage("ident takes only --cmd");
        }
    }
    return WithIdent(context, [&](IdentContext& ident, SensorTypes& types) {
        const bool ok = command ? BTCmdIdentClick(ident) : ALIdentExecute(ident);
        // The grid is also printed after a failed boot-loader identification, but not after a
        // failed --cmd. The exit code reports the failure in both cases.
        if (ok || !command) {
            PrintIdent(context, types);
        }
        return ok ? kExitOk : kExitFailed;
    });
}

// Pairs an option name with a pointer to a byte member of IdentRecord, so set-ident can write any
// of these fields with one assignment loop.
struct ByteField {
    std::string_view option;
    std::uint8_t IdentRecord::*field;
};

// Holds the four byte options that RunSetIdent looks up by name. Any option not in this array and
// not --serial or --scratch-pad is rejected.
constexpr std::array<ByteField, 4> kByteFields{{
    {"--model", &IdentRecord::Model},
    {"--sub-type", &IdentRecord::SubType},
    {"--series", &IdentRecord::Series},
    {"--sensor-id", &IdentRecord::SensorId},
}};

// The short ident record keeps the serial number as a signed 16-bit value.
constexpr std::int32_t kShortSerialMin = INT16_MIN;
// These limits, -32768..32767, apply only when the selected type lacks the LongIdent flag.
constexpr std::int32_t kShortSerialMax = INT16_MAX;

int RunSetIdent(Context& context, const std::vector<std::string>& args) {
    // Every option takes the next argument as its value, and the loop steps over that value at the
    // end of each pass.
    std::optional<std::int32_t> serial;
    std::optional<std::string> scratchPad;
    // The byte changes are kept in command-line order. A repeated option adds a second pair, and
    // the later value wins when the pairs are applied.
    std::vector<std::pair<std::uint8_t IdentRecord::*, std::uint8_t>> bytes;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i + 1 >= args.size()) {
            return context.Usage("set-ident: " + args[i] + " needs a value");
        }
        const std::string& value = args[i + 1];
        if (args[i] == "--scratch-pad") {
            scratchPad = value;
        } else if (args[i] == "--serial") {
            const auto number = ParseCliNumber(value);
            // The value is checked against the int32 range before it is narrowed. The short-record
            // limits can only be checked after the sensor has been identified.
            if (!number || *number < INT32_MIN || *number > INT32_MAX) {
                return context.Usage("--serial needs a 32-bit number");
            }
            serial = static_cast<std::int32_t>(*number);
        } else {
            // The option is looked up by name in kByteFields through the option member used as
            // projection.
            const auto* field = std::ranges::find(kByteFields, args[i], &ByteField::option);
            if (field == kByteFields.end()) {
                return context.Usage("set-ident: unknown option " + args[i]);
            }
            const auto number = ParseCliNumber(value);
            // For example, --model 300 is rejected here, before the link is opened.
            if (!number || *number < 0 || *number > 255) {
                return context.Usage(args[i] + " needs a number 0..255");
            }
            bytes.emplace_back(field->field, static_cast<std::uint8_t>(*number));
        }
        ++i;
    }
    return WithIdent(context, [&](IdentContext& ident, SensorTypes& types) -> int {
        // The record is read from the sensor first, so every field not named on the command line
        // is written back with the value the sensor already had.
        if (!GetIdent(ident)) {
            return kExitFailed;
        }
        // The identified type tells the form the sensor keeps; what the short form cannot hold
        // would be cut or left out while the grid showed the value asked for.
        if (!HasTypeFlag(types.CurrentType, TypeFlag::LongIdent)) {
            // For example, --serial 40000 passes the int32 check but is refused here for a type
            // without LongIdent, and nothing is written.
            if (serial && (*serial < kShortSerialMin || *serial > kShortSerialMax)) {
                return context.Usage(Format("--serial: the short ident record of this sensor type "
                                            "holds serial numbers %d..%d",
                                            kShortSerialMin, kShortSerialMax));
            }
            if (scratchPad) {
                return context.Usage(
                    "--scratch-pad: the short ident record of this sensor type has no scratch pad");
            }
        }
        // The changes go into types.ident itself, which is the record SetIdent sends and the one
        // PrintIdent shows afterwards.
        IdentRecord& record = types.ident;
        for (const auto& [field, value] : bytes) {
            record.*field = value;
        }
        if (serial) {
            record.SerialNo = *serial;
        }
        if (scratchPad) {
            EditScratchPad(record, *scratchPad);
        }
        // The record is written to the device address derived from the settings and the selected
        // type.
        if (!SetIdent(ident, CurrentDeviceAddress(context.settings, types.CurrentType))) {
            return kExitFailed;
        }
        PrintIdent(context, types);
        return kExitOk;
    });
}

int RunSetAddress(Context& context, const std::vector<std::string>& args) {
    // Anything other than exactly one argument leaves number empty, so it falls into the usage
    // branch.
    const auto number = args.size() == 1 ? ParseCliNumber(args[0]) : std::nullopt;
    // The accepted range is 0..kMaxDeviceAddress.
    if (!number || *number < 0 || *number > kMaxDeviceAddress) {
        return context.Usage("set-address needs an address 0..12");
    }
    return WithIdent(context, [&](IdentContext& ident, SensorTypes& /*types*/) {
        // The new address is put into the settings before BTSetDevAddressClick runs.
        ChooseNewDeviceAddress(context.settings, static_cast<int>(*number));
        return BTSetDevAddressClick(ident) ? kExitOk : kExitFailed;
    });
}

// The help text for the two options of types.
constexpr std::array kTypesOptions{
    OptionHelp{"--import-workbook", "W", "import the table from the workbook W first"},
    OptionHelp{"--write", "F", "write the table as a type file F instead of listing it"},
};

constexpr std::array kBriefingsOptions{
    OptionHelp{"--convert-all", "W",
               "write every briefing of the workbook W, German and English, as text files into "
               "IMG_SRC"},
};

// The help text for the single --cmd flag of ident.
constexpr std::array kIdentOptions{
    OptionHelp{"--cmd", "", "ask with the ident command instead of through the boot loader"},
};

// The help text for set-ident. The four byte options here match the names in kByteFields.
constexpr std::array kSetIdentOptions{
    OptionHelp{"--serial", "N", "serial number"},
    OptionHelp{"--model", "N", "model 0..255"},
    OptionHelp{"--sub-type", "N", "sub type 0..255"},
    OptionHelp{"--series", "N", "series 0..255"},
    OptionHelp{"--sensor-id", "N", "sensor id 0..255"},
    OptionHelp{"--scratch-pad", "TEXT", "the scratch pad text (long ident record only)"},
};

// The dispatch table of this file. printsData is set only for types and ident, the two commands
// that write through DataWriter.
constexpr std::array kCommands{
    Command{.name = "types",
            .usage = "[--import-workbook W] [--write F]",
            .summary = "list the sensor type table (* the selected type), or write it as a type "
                       "file",
            .options = kTypesOptions,
            .example = "flowmon types --format csv",
            .failure = "the workbook or the type file could not be read or written",
            .printsData = true,
            .run = RunTypes},
    Command{.name = "briefings",
            .usage = "--convert-all W",
            .summary = "write the briefings of a workbook as text files",
            .options = kBriefingsOptions,
            .example = "flowmon briefings --convert-all briefings.xlsx",
            .failure = "the workbook could not be read or a file not written",
            .run = RunBriefings},
    Command{.name = "ident",
            .usage = "[--cmd]",
            .summary = "identify the sensor and print the ident grid",
            .options = kIdentOptions,
            .example = "flowmon --port ttyUSB0 ident --format json",
            .failure = "the sensor was not identified",
            .printsData = true,
            .run = RunIdent},
    Command{.name = "set-ident",
            .usage = "[--serial N] [--model N] [--sub-type N] [--series N] [--sensor-id N]\n"
                     "[--scratch-pad TEXT]",
            .summary = "read the ident record, change the given fields and write it",
            .options = kSetIdentOptions,
            .example = "flowmon --port ttyUSB0 set-ident --serial 12345",
            .failure = "the ident record was not read or not written",
            .run = RunSetIdent},
    Command{.name = "set-address",
            .usage = "N",
            .summary = "give the sensor the RS485 address N (1..12)",
            .example = "flowmon --port ttyUSB0 set-address 3",
            .failure = "the address was not set",
            .run = RunSetAddress},
};

} // namespace

// Returns a view of the static table, so the span stays valid for the whole run of the program.
std::span<const Command> SensorCommands() {
    return kCommands;
}

} // namespace flow::cli

#include "cli/cli_context.h"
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
    const IdentView view = UpdateIdent(types.ident, types.identEntry, types.HardwareNames,
                                       context.texts, true, types.identRead);
    for (const IdentRow& row : view.rows) {
        context.out << row.name << '\t' << row.value << '\t' << row.meaning << '\n';
    }
    context.out << context.texts.LangText(MainTextId::ScratchPad) << "\t\t" << view.scratchPad
                << '\n';
}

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
    if (workbook && !types.ReadTypeWorkbook(*workbook, context.settings)) {
        return kExitFailed;
    }
    if (target) {
        return WriteTypeFile(*target, types.table, context.texts, context.reporter) ? kExitOk
                                                                                    : kExitFailed;
    }
    for (std::size_t i = 0; i < types.table.size(); ++i) {
        const tSensorType& t = types.table[i];
        if (t == tSensorType{}) {
            continue;
        }
        context.out << (t == types.CurrentType ? "* " : "  ")
                    << Format("%2d\t%d\t%d\t%d\t%d\t%d\t%8.8x\t%4.4x\t%d\t%4.4x\t%d\t%d\t",
                              static_cast<int>(i), t.Id, t.Type, t.SubTy, t.FW, t.Model,
                              static_cast<std::uint32_t>(t.Flag), static_cast<std::uint32_t>(t.ACP),
                              t.PSize, static_cast<std::uint32_t>(t.ACB), t.Show, t.Menu)
                    << t.TextTy << '\t' << t.TextV << '\t' << t.TextM << '\t' << t.Brief << '\n';
    }
    context.out << types.SensorVersionLine() << '\n';
    return kExitOk;
}

// Opens the link and runs `operation` with the identification context of the loaded type table;
// without a link the command fails.
template <typename Operation> int WithIdent(Context& context, Operation operation) {
    Link* link = context.OpenLink();
    if (link == nullptr) {
        return kExitFailed;
    }
    DeviceMemory memory;
    SensorTypes& types = context.Types();
    IdentContext ident{*link, memory, types, context.settings, context.prompts, [] {}};
    return operation(ident, types);
}

int RunBriefings(Context& context, const std::vector<std::string>& args) {
    if (args.size() != 2 || args[0] != "--convert-all") {
        return context.Usage("briefings needs --convert-all FILE");
    }
    context.ReadConfig();
    Briefing last;
    return ConvertAllBriefings(context.home.data, args[1], last, context.texts, context.reporter)
               ? kExitOk
               : kExitFailed;
}

int RunIdent(Context& context, const std::vector<std::string>& args) {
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
        if (ok || !command) {
            PrintIdent(context, types);
        }
        return ok ? kExitOk : kExitFailed;
    });
}

struct ByteField {
    std::string_view option;
    std::uint8_t IdentRecord::*field;
};

constexpr std::array<ByteField, 4> kByteFields{{
    {"--model", &IdentRecord::Model},
    {"--sub-type", &IdentRecord::SubType},
    {"--series", &IdentRecord::Series},
    {"--sensor-id", &IdentRecord::SensorId},
}};

// The short ident record keeps the serial number as a signed 16-bit value.
constexpr std::int32_t kShortSerialMin = INT16_MIN;
constexpr std::int32_t kShortSerialMax = INT16_MAX;

int RunSetIdent(Context& context, const std::vector<std::string>& args) {
    std::optional<std::int32_t> serial;
    std::optional<std::string> scratchPad;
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
            if (!number || *number < INT32_MIN || *number > INT32_MAX) {
                return context.Usage("--serial needs a 32-bit number");
            }
            serial = static_cast<std::int32_t>(*number);
        } else {
            const auto* field = std::ranges::find(kByteFields, args[i], &ByteField::option);
            if (field == kByteFields.end()) {
                return context.Usage("set-ident: unknown option " + args[i]);
            }
            const auto number = ParseCliNumber(value);
            if (!number || *number < 0 || *number > 255) {
                return context.Usage(args[i] + " needs a number 0..255");
            }
            bytes.emplace_back(field->field, static_cast<std::uint8_t>(*number));
        }
        ++i;
    }
    return WithIdent(context, [&](IdentContext& ident, SensorTypes& types) -> int {
        if (!GetIdent(ident)) {
            return kExitFailed;
        }
        // The identified type tells the form the sensor keeps; what the short form cannot hold
        // would be cut or left out while the grid showed the value asked for.
        if (!HasTypeFlag(types.CurrentType, TypeFlag::LongIdent)) {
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
        if (!SetIdent(ident, CurrentDeviceAddress(context.settings, types.CurrentType))) {
            return kExitFailed;
        }
        PrintIdent(context, types);
        return kExitOk;
    });
}

int RunSetAddress(Context& context, const std::vector<std::string>& args) {
    const auto number = args.size() == 1 ? ParseCliNumber(args[0]) : std::nullopt;
    if (!number || *number < 0 || *number > kMaxDeviceAddress) {
        return context.Usage("set-address needs an address 0..12");
    }
    return WithIdent(context, [&](IdentContext& ident, SensorTypes& /*types*/) {
        ChooseNewDeviceAddress(context.settings, static_cast<int>(*number));
        return BTSetDevAddressClick(ident) ? kExitOk : kExitFailed;
    });
}

constexpr std::array kCommands{
    Command{
        "types",
        "types [--import-workbook W] [--write F]\n"
        "                        list the sensor type table (* the selected type), or write it\n"
        "                        as a type file; W: import the table from a workbook first",
        RunTypes},
    Command{"briefings",
            "briefings --convert-all W\n"
            "                        write every briefing of the workbook W, German and English,\n"
            "                        as text files into IMG_SRC",
            RunBriefings},
    Command{"ident",
            "ident [--cmd]         identify the sensor (through its boot loader, or with the "
            "ident command) and print the ident grid",
            RunIdent},
    Command{"set-ident",
            "set-ident [--serial N] [--model N] [--sub-type N] [--series N] [--sensor-id N]\n"
            "          [--scratch-pad TEXT]\n"
            "                        read the ident record, change the given fields and write it",
            RunSetIdent},
    Command{"set-address", "set-address N         give the sensor the RS485 address N (1..12)",
            RunSetAddress},
};

} // namespace

std::span<const Command> SensorCommands() {
    return kCommands;
}

} // namespace flow::cli

/*
 * Implements the params command: RunParams splits off the subcommand and hands the remaining
 * arguments to one runner. read, write and verify open a link and drive a ParameterTransfer over
 * the session's memory and state, with the file as the source or the destination. show, save, set
 * and p11 work without a sensor. For them a ParameterSession is loaded and filled with the
 * selected type's standard values, and a file may overlay those values. The session is then
 * refreshed with UpdateDialog and printed or saved. ParameterCommands hands out the command table
 * at the end.
 */
#include "cli/cli_context.h"
#include "cli/data_output.h"
#include "cli/parameter_session.h"
#include "cli/write_interrupt.h"

#include "core/flow_units.h"
#include "core/format.h"
#include "device/parameter_transfer.h"
#include "parameters/lin_tables.h"
#include "parameters/parameter_controls.h"
#include "parameters/standard_values.h"
#include "sensor/parameter_file_commands.h"
#include "sensor/sensor_types.h"
#include "service/p11_selection.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <ostream>

namespace flow::cli {

namespace {

// Picks which execute call RunTransfer makes; only Write accepts --with-cal, --without-cal and
// --only, and only Write gets a WriteInterrupt.
enum class Transfer { Read, Write, Verify };

// The single-group writes of the calibration pages' SET buttons, by the name --only takes.
struct GroupWrite {
    // Compared exactly against the word that follows --only.
    std::string_view name;
    // Passed to WriteSelectionFor in place of WriteSender::Plain when this group is chosen.
    WriteSender sender;
};

// Searched with std::ranges::find projected on name, so an unknown group name gives end() and a
// usage error.
constexpr std::array<GroupWrite, 3> kGroupWrites{{
    {"cal-tab", WriteSender::BTSetCalTab},
    {"cal-flow", WriteSender::BTSetCalFlow},
    {"cal-curr", WriteSender::BTSetCalCurr},
}};

// Options are parsed first and the link is opened only once they are valid, so a usage error needs
// no sensor; the result is kExitOk, kExitFailed or the code from context.Usage.
int RunTransfer(Context& context, const std::vector<std::string>& args, Transfer kind) {
    std::optional<std::string> file;
    std::optional<bool> withCal;
    std::optional<WriteSender> only;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Outside Write these flags start with "--" and fall through to the last branch as
        // unexpected; a later flag overrides an earlier one, so "--with-cal --without-cal" writes
        // without calibration.
        if ((arg == "--with-cal" || arg == "--without-cal") && kind == Transfer::Write) {
            withCal = arg == "--with-cal";
        } else if (arg == "--only" && kind == Transfer::Write) {
            // When --only is the last argument the group is empty, matches no name and gives the
            // usage error.
            const std::string group = i + 1 < args.size() ? args[++i] : std::string();
            const auto* write = std::ranges::find(kGroupWrites, group, &GroupWrite::name);
            if (write == kGroupWrites.end()) {
                return context.Usage("--only needs cal-tab, cal-flow or cal-curr");
            }
            only = write->sender;
        } else if (!file && !arg.starts_with("--")) {
            // Only the first bare argument becomes the file; a second one lands in the else branch
            // like an unknown option.
            file = arg;
        } else {
            return context.Usage("unexpected argument " + arg);
        }
    }
    // --only fixes its own calibration group, so a calibration flag beside it is refused rather
    // than ignored.
    if (only && withCal) {
        return context.Usage("--only writes one calibration group: no --with-cal or --without-cal");
    }
    if (!file) {
        return context.Usage("params read|write|verify needs a parameter file");
    }
    // A null link ends the command with kExitFailed before any session is loaded.
    Link* link = context.OpenLink();
    if (link == nullptr) {
        return kExitFailed;
    }
    ParameterSession session(context);
    // Load runs for every kind; for Read the file is not opened, because it is only the
    // destination of Save.
    session.Load();
    // The file holds the block as it was read and is written as it stands: no page draws it.
    if (kind != Transfer::Read && !session.Open(context, *file)) {
        return kExitFailed;
    }
    // A parameter write takes a few seconds and is completed once begun.
    std::optional<WriteInterrupt> interrupt;
    TransferHooks hooks;
    if (kind == Transfer::Write) {
        interrupt.emplace(*link, context.texts, WriteInterrupt::Stop::AfterWrite);
        // The hook captures interrupt and context by reference; interrupt is declared before
        // transfer, so it is destroyed after the transfer that may call the hook.
        hooks.MemoryLeft = [&](LeftInSensor left) {
            interrupt->SetLeftLine(LeftInSensorText(context.texts, left));
        };
    }
    ParameterTransfer transfer(*link, session.memory, session.state, context.prompts, hooks);
    // The session's type and the context's device address are set on the transfer before any
    // execute call.
    transfer.type = session.type;
    transfer.address = context.DeviceAddress();
    switch (kind) {
    case Transfer::Read:
        if (!transfer.ALReadParameterExecute()) {
            return kExitFailed;
        }
        // Save runs only after a successful read, so a failed read leaves an existing file
        // untouched.
        return session.Save(context, *file) ? kExitOk : kExitFailed;
    case Transfer::Write: {
        // With neither flag this is WriteSelectionFor(Plain, IncludedCal(settings)); with "--only
        // cal-flow" withCal is always empty (checked above), so it becomes
        // WriteSelectionFor(BTSetCalFlow, IncludedCal(settings)).
        const bool ok = transfer.ALWriteParameterExecute(WriteSelectionFor(
            only.value_or(WriteSender::Plain), withCal.value_or(IncludedCal(context.settings))));
        // interrupt is engaged here because it was emplaced for every Write; Close gets the text
        // for transfer.Left() and the exit code, and its return value becomes the command's.
        return interrupt->Close(context.reporter, LeftInSensorText(context.texts, transfer.Left()),
                                ok ? kExitOk : kExitFailed);
    }
    case Transfer::Verify:
        // Only the verify result decides the exit code; no file is written.
        return transfer.ALVerifyParameterExecute() ? kExitOk : kExitFailed;
    }
    // Reached only if kind holds a value outside the three enumerators.
    return kExitFailed;
}

// Every field as the pages show it, control=value, or as data pairs of control and value.
void PrintParameters(Context& context, ParameterSession& session) {
    // Controls are kept in ParameterControls order, only when HandledFor this sensor block and not
    // buttons; the two linearisation grids follow as one field per row.
    const DisplayContext display = session.Display(context);
    const ParameterRecord& record = session.state.DialogParameters;
    std::vector<std::pair<std::string, DataCell>> fields;
    for (const ParameterControl& control : ParameterControls()) {
        if (HandledFor(control, session.type.block) && control.kind != ControlKind::Button) {
            fields.emplace_back(
                std::string(control.name),
                DataCell::Guess(DisplayText(control, record, display, context.texts)));
        }
    }
    // Both grids are listed up to the block's last row, and each row's two cells are joined by one
    // space, the form ApplyGridEntry splits again.
    const int lastRow = session.type.block.LinTabLastRow();
    for (const auto& [name, id] : {std::pair{"StF_linTabPos", LinTableId::Positive},
                                   std::pair{"StF_linTabNeg", LinTableId::Negative}}) {
        const LinGridRows rows = LinGridText(record, id, lastRow, display);
        for (std::size_t row = 0; row < rows.size(); ++row) {
            fields.emplace_back(std::string(name) + '[' + std::to_string(row) + ']',
                                DataCell::Text(rows[row][0] + ' ' + rows[row][1]));
        }
    }
    // Non-text formats go to WritePairs under the headers control and value; text output is one
    // name=value line per field.
    if (context.format() != OutputFormat::Text) {
        WritePairs(context.out, context.format(), {"control", "value"}, fields);
        return;
    }
    for (const auto& [name, value] : fields) {
        context.out << name << '=' << value.text << '\n';
    }
}

// "StF_linTabPos[3]=120 130": one row of a linearisation grid.
std::optional<bool> ApplyGridEntry(ParameterSession& session, const DisplayContext& display,
                                   std::string_view name, std::string_view text) {
    // Returns nullopt when the name belongs to neither grid, so RunSet tries the parameter
    // controls; returns false when it names a grid row but the index or text is unusable; returns
    // true once the row is stored.
    for (const auto& [grid, id] : {std::pair{"StF_linTabPos[", LinTableId::Positive},
                                   std::pair{"StF_linTabNeg[", LinTableId::Negative}}) {
        const std::string_view prefix = grid;
        if (!name.starts_with(prefix) || !name.ends_with("]")) {
            continue;
        }
        // The index is the text between the prefix and the closing bracket: "StF_linTabNeg[12]"
        // has 17 characters and a 14-character prefix, so substr(14, 2) gives "12".
        const auto row = ParseCliNumber(
            std::string(name.substr(prefix.size(), name.size() - prefix.size() - 1)));
        const int lastRow = session.type.block.LinTabLastRow();
        const std::size_t blank = text.find(' ');
        // Rows run from 0 to LinTabLastRow inclusive, and the text needs a space to yield the two
        // cells.
        if (!row || *row < 0 || *row > lastRow || blank == std::string_view::npos) {
            return false;
        }
        // The whole grid is read as text, one row is replaced and the whole grid is stored back,
        // so the other rows keep their displayed values.
        LinGridRows rows = LinGridText(session.state.DialogParameters, id, lastRow, display);
        // The split is at the first space: "120 130 140" gives "120" and "130 140".
        rows[static_cast<std::size_t>(*row)] = {std::string(text.substr(0, blank)),
                                                std::string(text.substr(blank + 1))};
        StoreLinGrid(session.state.DialogParameters, id, rows, lastRow, display);
        return true;
    }
    return std::nullopt;
}

// Prints the type's standard values, or the file's values over them when a file is given; the
// dialog is refreshed from the state before printing.
int RunShow(Context& context, const std::vector<std::string>& args) {
    if (args.size() > 1) {
        return context.Usage("params show takes at most one parameter file");
    }
    ParameterSession session(context);
    session.Load();
    session.StandardValues(context);
    if (!args.empty() && !session.Open(context, args[0])) {
        return kExitFailed;
    }
    session.UpdateDialog(context);
    PrintParameters(context, session);
    return kExitOk;
}

// Writes the selected type's standard values to the file without a sensor; exactly one argument is
// accepted.
int RunSave(Context& context, const std::vector<std::string>& args) {
    if (args.size() != 1) {
        return context.Usage("params save needs a parameter file");
    }
    ParameterSession session(context);
    session.Load();
    session.StandardValues(context);
    session.UpdateDialog(context);
    return session.Save(context, args[0]) ? kExitOk : kExitFailed;
}

int RunSet(Context& context, const std::vector<std::string>& args) {
    // The last argument is the file and must contain no '=', so a command whose last argument is
    // an entry is refused rather than taking the entry as a file name.
    if (args.size() < 2 || args.back().find('=') != std::string::npos) {
        return context.Usage("params set needs CONTROL=TEXT entries and a parameter file");
    }
    const std::filesystem::path file = args.back();
    ParameterSession session(context);
    session.Load();
    session.StandardValues(context);
    // A missing file is no error: the entries then go onto the standard values and the result is
    // saved under that name.
    if (std::filesystem::exists(file) && !session.Open(context, file)) {
        return kExitFailed;
    }
    session.UpdateDialog(context);
    // The display context is taken once, after the first UpdateDialog, and used for every entry.
    const DisplayContext display = session.Display(context);
    bool allTaken = true;
    // The condition i + 1 < size stops before the last argument, which is the file.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        const std::size_t equals = args[i].find('=');
        if (equals == std::string::npos) {
            return context.Usage("entries are CONTROL=TEXT: " + args[i]);
        }
        // The split is at the first '=': "a=b=c" sets control a to "b=c".
        const std::string name = args[i].substr(0, equals);
        const std::string text = args[i].substr(equals + 1);
        std::optional<bool> taken = ApplyGridEntry(session, display, name, text);
        // Grid rows are tried first, and only a name no grid claims is looked up among the
        // controls; an unknown control aborts the whole command before anything is saved.
        if (!taken) {
            const ParameterControl* control = FindParameterControl(name);
            if (control == nullptr || !HandledFor(*control, session.type.block)) {
                return context.Usage("no parameter control " + name + " for this sensor type");
            }
            taken =
                ApplyText(*control, session.state.DialogParameters, text, display, context.texts);
        }
        // A rejected value is reported and the loop goes on, so every bad entry is named in one
        // run.
        if (!*taken) {
            context.err << "flowmon: " << name << ": \"" << text << "\" not taken\n";
            allTaken = false;
        }
        // The dialog is refreshed after each entry, so the next one is applied to the updated
        // state.
        session.UpdateDialog(context);
    }
    // Nothing is saved unless every entry was taken.
    if (!allTaken) {
        return kExitFailed;
    }
    return session.Save(context, file) ? kExitOk : kExitFailed;
}

// The parameter block's variable list of the automatic protocol 11, as the monitor settings
// page shows it after "Get from Settings": one line a slot.
void PrintP11List(Context& context, const P11List& list) {
    // Each slot prints its 1-based number and its id as two hex digits, so a slot 0 holding 0x1a
    // starts "Var 1", a tab and "$1a"; name, unit, type and abbreviation follow only when
    // SerialVarTable has the id.
    for (std::size_t slot = 0; slot < list.size(); ++slot) {
        const auto* entry = std::ranges::find(SerialVarTable, std::int32_t{list[slot]}, &tP11::id);
        context.out << "Var " << slot + 1 << '\t' << Format("$%2.2x", list[slot]);
        if (entry != SerialVarTable.end()) {
            context.out << '\t' << entry->name << '\t' << entry->unit << '\t' << entry->type << '\t'
                        << entry->abbr;
        }
        context.out << '\n';
    }
}

// params p11 catalogue | params p11 show [F.hex] | params p11 set IDS F.hex
int RunP11(Context& context, const std::vector<std::string>& args) {
    // catalogue needs no session or file and prints the five columns of each P11SelectionGrid row.
    if (args.size() == 1 && args[0] == "catalogue") {
        for (const auto& row : P11SelectionGrid()) {
            context.out << row[0] << '\t' << row[1] << '\t' << row[2] << '\t' << row[3] << '\t'
                        << row[4] << '\n';
        }
        return kExitOk;
    }
    // show takes zero or one file argument, and set takes exactly an id list and a file; any other
    // shape is a usage error.
    const bool show = !args.empty() && args[0] == "show" && args.size() <= 2;
    const bool set = args.size() == 3 && args[0] == "set";
    if (!show && !set) {
        return context.Usage(
            "params p11 catalogue | params p11 show [F.hex] | params p11 set IDS F.hex");
    }
    ParameterSession session(context);
    session.Load();
    session.StandardValues(context);
    // list refers into the session's dialog parameters, so opening a file or the slot transfer
    // below changes what is printed and saved.
    P11List& list = session.state.DialogParameters.P11_Vars;
    if (show) {
        // Without a file, show prints the list of the standard values.
        if (args.size() == 2 && !session.Open(context, args[1])) {
            return kExitFailed;
        }
        PrintP11List(context, list);
        return kExitOk;
    }
    // The ids are parsed before the file is touched, so a bad list leaves the file as it was.
    const std::optional<std::vector<std::int32_t>> ids = ParseSerialVariables(args[1]);
    if (!ids) {
        return context.Usage("params p11 set needs up to eight catalogue ids, comma separated "
                             "(see flowmon params p11 catalogue), or standard");
    }
    const std::filesystem::path file = args[2];
    // A missing file means the list is set in the standard values and saved under that name.
    if (std::filesystem::exists(file) && !session.Open(context, file)) {
        return kExitFailed;
    }
    // As on the monitor settings page: choose the slots, then transfer them to the settings.
    SerialVarSlots slots;
    SelectSerialVariables(slots, *ids);
    BTP11toSettingClick(slots, list);
    session.UpdateDialog(context);
    // The list is printed only after a successful save, showing the values now in the file.
    if (!session.Save(context, file)) {
        return kExitFailed;
    }
    PrintP11List(context, list);
    return kExitOk;
}

int RunParams(Context& context, const std::vector<std::string>& args) {
    // The first argument names the subcommand and the rest is passed on unchanged; an empty or
    // unknown subcommand gets the same usage message.
    if (args.empty()) {
        return context.Usage("params needs read, write, verify, save, show, set or p11");
    }
    const std::string& what = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (what == "read") {
        return RunTransfer(context, rest, Transfer::Read);
    }
    if (what == "write") {
        return RunTransfer(context, rest, Transfer::Write);
    }
    if (what == "verify") {
        return RunTransfer(context, rest, Transfer::Verify);
    }
    if (what == "save") {
        return RunSave(context, rest);
    }
    if (what == "show") {
        return RunShow(context, rest);
    }
    if (what == "set") {
        return RunSet(context, rest);
    }
    if (what == "p11") {
        return RunP11(context, rest);
    }
    return context.Usage("params needs read, write, verify, save, show, set or p11");
}

// Help entries for the write options; read and verify reject these flags as unexpected arguments.
constexpr std::array kParamsOptions{
    OptionHelp{"--with-cal", "",
               "write: the calibration values too (the default is INCLUDED_CAL in manufacture "
               "mode)"},
    OptionHelp{"--without-cal", "", "write: without the calibration values"},
    OptionHelp{"--only", "cal-tab|cal-flow|cal-curr",
               "write one calibration group of F (linearisation, flow calibration, output "
               "current calibration) as the SET buttons of the calibration pages do; the rest "
               "stays"},
};

// The registration record for params, whose run entry is RunParams.
constexpr std::array kCommands{
    Command{.name = "params",
            .usage = "read|write|verify|save F.hex [--with-cal|--without-cal]\n"
                     "write F.hex --only cal-tab|cal-flow|cal-curr\n"
                     "show [F.hex]\n"
                     "set CONTROL=TEXT ... F.hex\n"
                     "p11 catalogue | p11 show [F.hex] | p11 set IDS F.hex",
            .summary = "read, write, verify, save, show and set the sensor's parameters",
            .description =
                "read: the sensor's parameters into F; write or verify: F's against the sensor;\n"
                "save: the standard values of the selected type into F;\n"
                "show: every parameter field as the pages show it (F or the standard values);\n"
                "set: enter values as on the pages (into F or the standard values), saved to F;\n"
                "p11: the serial variables a list can name (catalogue), the variable list of\n"
                "auto protocol 11 (show), or set it to IDS, up to eight catalogue ids comma\n"
                "separated or standard, saved to F.",
            .options = kParamsOptions,
            .example = "flowmon --port ttyUSB0 params write line.hex\n"
                       "flowmon --port ttyUSB0 params verify line.hex",
            .failure = "the parameters were not read, written or saved, or verify found a "
                       "difference",
            .printsData = true,
            .run = RunParams},
};

} // namespace

// The span views the static constexpr table, so it stays valid for the whole program.
std::span<const Command> ParameterCommands() {
    return kCommands;
}

} // namespace flow::cli

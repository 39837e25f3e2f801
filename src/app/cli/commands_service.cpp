/*
 * Implements the service commands zero, power, test-input, cal, breaks and m0, which
 * ServiceCommands hands out as a constant Command table. Each Run function checks its arguments,
 * usually with Limited or ParseReal and their ranges, before it opens the link. It then drives one
 * service object: ZeroPoint, SensorPower, OutputCalibration or DebugBreaks, most of them set up
 * with the settings and the CurrentType selected in context.Types(). Calibration writes read the
 * channel first and send it back with only the given values changed. m0 reads both SRAM tables
 * first and the gains after them, then prints a grid as aligned text, ';'-separated text or
 * DataWriter output.
 */
#include "cli/cli_context.h"
#include "cli/data_output.h"

#include "core/format.h"
#include "core/numbers.h"
#include "device/mem_images.h"
#include "device/parameter_file.h"
#include "device/parameter_transfer.h"
#include "link/frame.h"
#include "measurement/meas_cycle.h"
#include "parameters/standard_values.h"
#include "sensor/identification.h"
#include "sensor/sensor_types.h"
#include "service/debug_breaks.h"
#include "service/m0_table.h"
#include "service/output_calibration.h"
#include "service/sensor_power.h"
#include "service/zero_point.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>

namespace flow::cli {

namespace {

// Numbers of an option, checked against their entry limits.
std::optional<std::int64_t> Limited(const std::string& text, std::int64_t low, std::int64_t high) {
    // Parsing and range checking are one step: a malformed number and an out-of-range one both
    // give nullopt. For example, Limited("300", 0, 255) is empty, while Limited("0xFF", 0, 255)
    // gives 255 if ParseCliNumber reads the prefix.
    const auto value = ParseCliNumber(text);
    if (!value || *value < low || *value > high) {
        return std::nullopt;
    }
    return value;
}

int RunZero(Context& context, const std::vector<std::string>& args) {
    std::optional<ZeroMode> mode;
    std::optional<float> value;
    ZeroSetup setup;
    bool older = false;
    // The flags may appear anywhere. Only the first mode word counts: once mode is set, a second
    // get, auto, set or rel falls through to usage.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--float") {
            setup.asFloat = true;
        } else if (arg == "--older") {
            older = true;
        } else if (!mode && (arg == "get" || arg == "auto")) {
            mode = arg == "get" ? ZeroMode::Read : ZeroMode::Automatic;
        } else if (!mode && (arg == "set" || arg == "rel") && i + 1 < args.size()) {
            mode = arg == "set" ? ZeroMode::Absolute : ZeroMode::Relative;
            const auto real = ParseReal(args[++i], kTypedReal);
            // Values beyond ±1e9 are refused before they are narrowed to float.
            if (!real || std::fabs(*real) > 1e9) {
                return context.Usage("zero set|rel needs a value in µl/s within ±1e9");
            }
            value = static_cast<float>(*real);
        } else {
            return context.Usage("zero get|auto|set V|rel V [--float] [--older]");
        }
    }
    // A command line made only of flags has no mode and gets the usage text.
    if (!mode) {
        return context.Usage("zero get|auto|set V|rel V [--float] [--older]");
    }
    // The selected type names the firmware generation, as in the window.
    setup.combined = !older && HasTypeFlag(context.Types().CurrentType, TypeFlag::CombinedZero);
    // --float needs the combined command, so it is always refused together with --older or for a
    // type without the CombinedZero flag.
    if (setup.asFloat && !setup.combined) {
        return context.Usage("--float needs the combined zero command of the newer firmware");
    }
    Link* link = context.OpenLink();
    if (link == nullptr) {
        return kExitFailed;
    }
    // The address is read only after the link has opened.
    setup.address = context.DeviceAddress();
    // The window knows from its last START whether the sensor streams; here the sensor is
    // listened to first. Only the older commands care: their replies would drown in the records.
    setup.autoSerialMode =
        !setup.combined &&
        StreamedSerialMode(*link, static_cast<std::uint8_t>(kRequestStart + setup.address))
            .has_value();
    ZeroPoint zero(*link, context.prompts);
    // Only set and rel give a value. get and auto leave the ZeroPoint's own value as it is.
    if (value) {
        zero.SetZeroValue(*value);
    }
    if (!zero.Run(*mode, setup)) {
        return kExitFailed;
    }
    // Sent into the stream without a reply: there is no offset to show.
    if (setup.autoSerialMode) {
        return kExitOk;
    }
    // With --float the offset keeps four significant digits, so 12.3456 prints as 12.35. Otherwise
    // it is rounded to a whole number, so 12.6 prints as 13.
    context.out << Format(setup.asFloat ? "%.4g" : "%.0f", double{zero.ZeroValue()});
    // A second channel's value is added as a tab-separated column only when ZeroPoint reports one.
    if (zero.Channel2()) {
        context.out << '\t' << *zero.Channel2();
    }
    context.out << '\n';
    return kExitOk;
}

int RunPower(Context& context, const std::vector<std::string>& args) {
    // Exactly one argument is accepted, and it must be on or off.
    if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) {
        return context.Usage("power on|off");
    }
    Link* link = context.OpenLink();
    if (link == nullptr) {
        return kExitFailed;
    }
    // The converter's serial number is read over the link before SensorPower is built, and
    // SensorPower is given it.
    SensorPower power(*link, context.settings, ConverterSerialNumber(*link));
    return power.SwitchSensorPower(args[0] == "on") ? kExitOk : kExitFailed;
}

int RunTestInput(Context& context, const std::vector<std::string>& args) {
    std::optional<std::string> action;
    // --ms and one action may come in any order. A second action word, or --ms without a value,
    // gives the usage text.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--ms" && i + 1 < args.size()) {
            // The pulse length is limited to 0..10000 ms.
            const auto ms = Limited(args[++i], 0, 10000);
            if (!ms) {
                return context.Usage("--ms needs 0..10000");
            }
            // The value is stored in context.settings before the link is opened.
            context.settings.testInputPulseMs = static_cast<int>(*ms);
        } else if (!action && (args[i] == "high" || args[i] == "low" || args[i] == "pulse")) {
            action = args[i];
        } else {
            return context.Usage("test-input high|low|pulse [--ms N]");
        }
    }
    if (!action) {
        return context.Usage("test-input high|low|pulse [--ms N]");
    }
    Link* link = context.OpenLink();
    if (link == nullptr) {
        return kExitFailed;
    }
    // The configuration file may have set the pulse; the option wins.
    SensorPower power(*link, context.settings, ConverterSerialNumber(*link));
    // pulse runs ALTestInputExecute. high and low set the input level directly through
    // SetTestInput.
    const bool ok =
        *action == "pulse" ? power.ALTestInputExecute() : power.SetTestInput(*action == "high");
    return ok ? kExitOk : kExitFailed;
}

// Pairs a command-line name with a calibration channel and the buttons that read and write that
// channel.
struct CalTarget {
    std::string_view name;
    CalChannel channel;
    CalButton get;
    CalButton set;
};

// The entries for outputs 1 and 2 must stay at index 0 and 1, because RunCalPoint picks its target
// by that index.
constexpr std::array<CalTarget, 3> kCalTargets{{
    {"1", CalChannel::Output1, CalButton::BTtmpGetCalOut1, CalButton::BTtmpSetCalOut1},
    {"2", CalChannel::Output2, CalButton::BTtmpGetCalOut2, CalButton::BTtmpSetCalOut2},
    {"sw", CalChannel::Switch, CalButton::BTtmpGetCalSw, CalButton::BTtmpSetCalSw},
}};

constexpr std::string_view kCalUsage =
    "cal get|set 1|2|sw [--cal0 N] [--cal20 N] [--setpoint MA] [--cfg HEX]\n"
    "cal test 1|2 low|high | cal calc 1|2 low|high MEASURED [--set]";

// The low (0.1) and high (20) point of an output: its test button and its "X = ??" tag.
struct CalPoint {
    // The output name "1" or "2" and the point name "low" or "high", which RunCalPoint matches
    // against its second and third arguments.
    std::string_view output;
    std::string_view point;
    CalButton test;
    // The tag is the output digit followed by the point (01 or 20), so output 2 high is 220.
    int calcTag;
};

// Four entries, one for each output and point, searched by output and point together.
constexpr std::array<CalPoint, 4> kCalPoints{{
    {"1", "low", CalButton::BTtmpSetCalOut01_1, 101},
    {"1", "high", CalButton::BTtmpSetCalOut20_1, 120},
    {"2", "low", CalButton::BTtmpSetCalOut01_2, 201},
    {"2", "high", CalButton::BTtmpSetCalOut20_2, 220},
}};

void PrintOutputCal(Context& context, const TmpOutputCal& out) {
    // TestSetpoint is kept in hundredths, so a stored 2000 prints as setpoint=20.00.
    context.out << Format("cal0=%d cal20=%d setpoint=%.2f\n", out.TmpCal0, out.TmpCal20,
                          out.TestSetpoint / 100.0);
}

// Drives an output to its low or high test value, or computes the temporary value of that point
// from the output the operator measured there (written only with --set).
int RunCalPoint(Context& context, const std::vector<std::string>& args) {
    // RunCal only passes argument lists that start with test or calc, so args[0] exists here.
    const bool calc = args[0] == "calc";
    const std::size_t needed = calc ? 4 : 3;
    // calc takes a fifth argument only if it is --set. For example, "calc 1 high 19.875 --set" has
    // five arguments and writes back, while test takes exactly three.
    const bool writeBack = calc && args.size() == 5 && args[4] == "--set";
    if (args.size() != needed && !writeBack) {
        return context.Usage(kCalUsage);
    }
    // The point is found by output and point name together, so "3 low" or "1 mid" gives the usage
    // text.
    const auto* point = std::ranges::find_if(
        kCalPoints, [&](const CalPoint& p) { return p.output == args[1] && p.point == args[2]; });
    if (point == kCalPoints.end()) {
        return context.Usage(kCalUsage);
    }
    std::optional<double> measured;
    if (calc) {
        measured = ParseReal(args[3], kTypedReal);
        // The measured value must lie in 0..25. It is checked before the link is opened.
        if (!measured || *measured < 0.0 || *measured > 25.0) {
            return context.Usage("MEASURED needs 0..25 (mA or kHz)");
        }
    }
    Link* link = context.OpenLink();
    if (link == nullptr) {
        return kExitFailed;
    }
    OutputCalibration cal(*link, context.settings, context.Types().CurrentType);
    // Output "1" maps to index 0 and any other output to 1. kCalPoints only holds "1" and "2".
    const std::size_t output = point->output == "1" ? 0 : 1;
    const CalTarget& target = kCalTargets[output];
    // The output's current values are read first, so the test or calculation starts from what the
    // sensor holds.
    if (!cal.BTtmpSetGetCalOutClick(target.get)) {
        return kExitFailed;
    }
    if (!calc) {
        if (!cal.BTtmpSetGetCalOutClick(point->test)) {
            return kExitFailed;
        }
    } else {
        // The measured value is stored in hundredths with ties rounded to even: 19.875 becomes
        // 1987.5, then 1988, and 19.625 becomes 1962.5, then 1962.
        cal.outputs[output].MeasuredOut =
            static_cast<std::uint16_t>(RoundHalfEven(*measured * 100.0));
        cal.BTtmpCalcCalOutClick(point->calcTag);
        // The computed value is sent to the sensor only with --set. Without it, it is only
        // printed.
        if (writeBack && !cal.BTtmpSetGetCalOutClick(target.set)) {
            return kExitFailed;
        }
    }
    PrintOutputCal(context, cal.outputs[output]);
    return kExitOk;
}

int RunCal(Context& context, const std::vector<std::string>& args) {
    // test and calc have their own argument layout and are handled entirely by RunCalPoint.
    if (!args.empty() && (args[0] == "test" || args[0] == "calc")) {
        return RunCalPoint(context, args);
    }
    // get and set need at least a channel after them.
    if (args.size() < 2 || (args[0] != "get" && args[0] != "set")) {
        return context.Usage(kCalUsage);
    }
    const bool write = args[0] == "set";
    const auto* target = std::ranges::find(kCalTargets, args[1], &CalTarget::name);
    if (target == kCalTargets.end()) {
        return context.Usage(kCalUsage);
    }
    // The switching output takes only --cfg, and outputs 1 and 2 take only the other three
    // options. Any mismatch reaches the usage branch.
    const bool isSwitch = target->channel == CalChannel::Switch;
    std::optional<std::int16_t> cal0;
    std::optional<std::int16_t> cal20;
    std::optional<std::uint16_t> setpoint;
    std::optional<std::uint8_t> cfg;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Options come in name and value pairs and are only allowed with set. Any extra argument
        // after get, or a name without a value, gives the usage text.
        if (i + 1 >= args.size() || !write) {
            return context.Usage(kCalUsage);
        }
        const std::string& text = args[++i];
        if (option == "--cal0" && !isSwitch) {
            // The 0 mA value may be negative, down to -4095, while the 20 mA value is limited to
            // 0..4095.
            const auto v = Limited(text, -4095, 4095);
            if (!v) {
                return context.Usage("--cal0 needs -4095..4095");
            }
            cal0 = static_cast<std::int16_t>(*v);
        } else if (option == "--cal20" && !isSwitch) {
            const auto v = Limited(text, 0, 4095);
            if (!v) {
                return context.Usage("--cal20 needs 0..4095");
            }
            cal20 = static_cast<std::int16_t>(*v);
        } else if (option == "--setpoint" && !isSwitch) {
            const auto v = ParseReal(text, kTypedReal);
            if (!v || *v < 0.0 || *v > 22.0) {
                return context.Usage("--setpoint needs 0..22 (mA or kHz)");
            }
            // The setpoint is stored in hundredths, so 20.5 becomes 2050.
            setpoint = static_cast<std::uint16_t>(RoundHalfEven(*v * 100.0));
        } else if (option == "--cfg" && isSwitch) {
            // A value without 0x is given the prefix, so --cfg 10 means 16 and --cfg 1f means 31.
            const auto v = Limited(text.starts_with("0x") ? text : "0x" + text, 0, 0xFF);
            if (!v) {
                return context.Usage("--cfg needs a hexadecimal byte");
            }
            cfg = static_cast<std::uint8_t>(*v);
        } else {
            return context.Usage(kCalUsage);
        }
    }
    Link* link = context.OpenLink();
    if (link == nullptr) {
        return kExitFailed;
    }
    OutputCalibration cal(*link, context.settings, context.Types().CurrentType);
    // A write sends every value of the channel: what is not given stays as the sensor has it.
    if (!cal.BTtmpSetGetCalOutClick(target->get)) {
        return kExitFailed;
    }
    if (write) {
        if (isSwitch) {
            // A value not given on the command line keeps the value just read from the sensor.
            cal.SwitchTestCfg = cfg.value_or(cal.SwitchTestCfg);
        } else {
            // The channel's enum value is used directly as the index into outputs.
            TmpOutputCal& out = cal.outputs[static_cast<std::size_t>(target->channel)];
            out.TmpCal0 = cal0.value_or(out.TmpCal0);
            out.TmpCal20 = cal20.value_or(out.TmpCal20);
            out.TestSetpoint = setpoint.value_or(out.TestSetpoint);
        }
        // The set button sends back every value of the channel, changed or not.
        if (!cal.BTtmpSetGetCalOutClick(target->set)) {
            return kExitFailed;
        }
    }
    if (isSwitch) {
        // The switch configuration prints as two hex digits, followed by the level character from
        // SwitchTestLevel.
        context.out << Format("cfg=%2.2x level=%c\n", cal.SwitchTestCfg, cal.SwitchTestLevel());
    } else {
        PrintOutputCal(context, cal.outputs[static_cast<std::size_t>(target->channel)]);
    }
    return kExitOk;
}

int RunBreaks(Context& context, const std::vector<std::string>& args) {
    // get takes no value and set exactly one. Any other count gives the usage text.
    const bool get = args.size() == 1 && args[0] == "get";
    const bool set = args.size() == 2 && args[0] == "set";
    if (!get && !set) {
        return context.Usage("breaks get|set BYTE");
    }
    std::optional<std::int64_t> byte;
    // byte is assigned inside the test, so it holds the checked value whenever set reaches the
    // write below.
    if (set && !(byte = Limited(args[1], 0, 0xFF))) {
        return context.Usage("breaks set needs a byte 0..255 (or 0x00..0xFF)");
    }
    Link* link = context.OpenLink();
    if (link == nullptr) {
        return kExitFailed;
    }
    DebugBreaks breaks(*link, context.settings, context.Types().CurrentType);
    if (set) {
        // The new value is stored in the object before ALSetBreakExecute sends it.
        breaks.G_BreakPoint = static_cast<std::uint8_t>(*byte);
        return breaks.ALSetBreakExecute() ? kExitOk : kExitFailed;
    }
    if (!breaks.ALGetBreakExecute()) {
        return kExitFailed;
    }
    // The byte prints as two hex digits, so 10 shows as 0a.
    context.out << Format("%2.2x\n", breaks.G_BreakPoint);
    return kExitOk;
}

constexpr std::string_view kM0Usage =
    "m0 [--csv] [--read-params] [--ch1 ADDR --ch2 ADDR] [--max-gain N] [--gain-step N]";

// The table addresses as the sensor's ident record names them.
bool ReadTableAddresses(Context& context, Link& link, DeviceMemory& memory, std::int32_t& ch1,
                        std::int32_t& ch2) {
    // This uses the ident command rather than the boot loader. ch1 and ch2 are changed only when
    // the identification succeeds.
    SensorTypes& types = context.Types();
    // This builds the same kind of context as WithIdent, but on the caller's link and memory.
    IdentContext ident{link, memory, types, context.settings, context.prompts, [] {}};
    if (!BTCmdIdentClick(ident)) {
        return false;
    }
    ch1 = types.ident.M0TabCh1;
    ch2 = types.ident.M0TabCh2;
    return true;
}

// M0_max_gain and M0_gain_step of the parameter record as the pages hold it: read from the
// sensor, or the standard values of the selected type.
std::optional<M0Gains> RecordGains(Context& context, Link& link, bool fromSensor) {
    const tSensorType& selected = context.Types().CurrentType;
    // The transfer type of the selected type decides both the parameter block and the form of the
    // read.
    const TransferType type = TransferTypeOf(selected);
    ParameterState state;
    DeviceMemory memory;
    // The state starts from the standard values, so a sensor read only needs to overwrite what it
    // receives.
    SetStandardValues(state, type.block);
    if (fromSensor) {
        ParameterTransfer transfer(link, memory, state, context.prompts);
        transfer.type = type;
        transfer.address = context.DeviceAddress();
        // A failed read gives no gains, and RunM0 then fails.
        if (!transfer.ALReadParameterExecute()) {
            return std::nullopt;
        }
    } else {
        ParameterFile file(context.texts, context.reporter, context.prompts);
        // Without --read-params, the type's standard parameters are set from ParDef. The callback
        // lets ALSetStandardExecute import a hex parameter file into the same code image.
        ALSetStandardExecute(
            state, type.block, selected.ParDef, context.home.data,
            [&](const std::filesystem::path& path) {
                return file.ImportHexParameter(path, memory.CodeImage(), type);
            },
            memory.CodeImage(), context.texts, context.reporter);
    }
    // Only the two gain fields are taken from the filled state.
    return M0Gains{state.DialogParameters.M0_max_gain, state.DialogParameters.M0_gain_step};
}

int RunM0(Context& context, const std::vector<std::string>& args) {
    bool csv = false;
    bool readParams = false;
    std::optional<std::int32_t> ch1;
    std::optional<std::int32_t> ch2;
    std::optional<int> maxGain;
    std::optional<int> gainStep;
    // --csv and --read-params are bare flags. Every other option must be followed by a number in
    // 0..0xFFFF.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--csv") {
            csv = true;
            continue;
        }
        if (args[i] == "--read-params") {
            readParams = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            return context.Usage(kM0Usage);
        }
        // The number is checked before the option name, so an unknown option followed by a valid
        // number reaches the usage branch further down, while one followed by a bad number gets
        // the range message.
        const auto value = Limited(args[i + 1], 0, 0xFFFF);
        if (!value) {
            return context.Usage(std::string(args[i]) + " needs 0..0xFFFF");
        }
        const auto v = static_cast<std::int32_t>(*value);
        if (args[i] == "--ch1") {
            ch1 = v;
        } else if (args[i] == "--ch2") {
            ch2 = v;
        } else if (args[i] == "--max-gain") {
            maxGain = v;
        } else if (args[i] == "--gain-step") {
            gainStep = v;
        } else {
            return context.Usage(kM0Usage);
        }
        ++i;
    }
    // The two addresses work only as a pair. Given alone, one of them gives the usage text.
    if (ch1.has_value() != ch2.has_value()) {
        return context.Usage("give both --ch1 and --ch2, or neither");
    }
    // --csv chooses a text layout, so it cannot be combined with a data format.
    if (csv && context.format() != OutputFormat::Text) {
        return context.Usage("--csv is a text form: give it or --format, not both");
    }
    Link* link = context.OpenLink();
    if (link == nullptr) {
        return kExitFailed;
    }
    DeviceMemory memory;
    // Without --ch1 and --ch2, the addresses are taken from the ident record. The -1 start values
    // are replaced before use whenever the read succeeds.
    if (!ch1) {
        std::int32_t a1 = -1;
        std::int32_t a2 = -1;
        if (!ReadTableAddresses(context, *link, memory, a1, a2)) {
            return kExitFailed;
        }
        ch1 = a1;
        ch2 = a2;
    }
    const SensorTypes& types = context.Types();
    // The same time resolution is passed to both the table read and the grid.
    const double timeResolution = types.effects.timeResolution;
    if (!ALReadM0TabExecute(*link, memory, context.settings, types.CurrentType, *ch1, *ch2, {},
                            timeResolution)) {
        return kExitFailed;
    }
    // Reading the parameters restarts the sensor, so it comes after the tables.
    std::optional<M0Gains> gains = RecordGains(context, *link, readParams);
    if (!gains) {
        return kExitFailed;
    }
    // --max-gain and --gain-step override whichever source RecordGains used.
    gains->maxGain = maxGain.value_or(gains->maxGain);
    gains->gainStep = gainStep.value_or(gains->gainStep);
    // Both channels' table words are taken from the SRAM image that ALReadM0TabExecute filled. The
    // first row of the grid holds the titles.
    const M0Grid grid = BuildM0Grid(*M0WordsAt(memory.SramImage(), *ch1),
                                    *M0WordsAt(memory.SramImage(), *ch2), *gains, timeResolution);
    // In the data form the first grid row becomes the titles, and each later cell is typed by
    // DataCell::Guess.
    if (context.format() != OutputFormat::Text) {
        DataWriter writer(context.out, context.format());
        writer.Titles({grid[0].begin(), grid[0].end()});
        for (auto row = grid.begin() + 1; row != grid.end(); ++row) {
            DataRow cells;
            for (const std::string& cell : *row) {
                cells.push_back(DataCell::Guess(cell));
            }
            writer.Row(cells);
        }
    } else if (csv) {
        // The csv form puts ';' between the cells of every row, the title row included, and ends
        // each row with a newline.
        for (const auto& row : grid) {
            for (std::size_t c = 0; c < row.size(); ++c) {
                context.out << row[c] << (c + 1 < row.size() ? ";" : "\n");
            }
        }
    } else {
        for (const auto& row : grid) {
            for (std::size_t c = 0; c < row.size(); ++c) {
                // In the plain form the first column is left-aligned in 7 characters and every
                // other column right-aligned in 8.
                context.out << Format(c == 0 ? "%-7s" : "%8s", row[c].c_str());
            }
            context.out << '\n';
        }
    }
    return kExitOk;
}

// The help text for the two zero flags.
constexpr std::array kZeroOptions{
    OptionHelp{"--float", "", "the offset as a real number (combined zero command only)"},
    OptionHelp{"--older", "", "the two commands of firmware without the combined one"},
};

constexpr std::array kTestInputOptions{
    OptionHelp{"--ms", "N", "length of the pulse, 0..10000 ms"},
};

// The help text for cal. The notes before each colon show which subcommand or channel each option
// belongs to.
constexpr std::array kCalOptions{
    OptionHelp{"--cal0", "N", "set: the 0 mA value, -4095..4095"},
    OptionHelp{"--cal20", "N", "set: the 20 mA value, 0..4095"},
    OptionHelp{"--setpoint", "MA", "set: the test setpoint, 0..22 mA (kHz)"},
    OptionHelp{"--cfg", "HEX", "set sw: the switching output's configuration byte"},
    OptionHelp{"--set", "", "calc: write the value computed"},
};

// The help text for m0.
constexpr std::array kM0Options{
    OptionHelp{"--csv", "", "the text grid with ';' between cells"},
    OptionHelp{"--read-params", "",
               "the gains from the sensor's parameters (after the tables: the read restarts "
               "the sensor) instead of the selected type's standard values"},
    OptionHelp{"--ch1", "ADDR", "SRAM address of channel 1's table (with --ch2)"},
    OptionHelp{"--ch2", "ADDR", "SRAM address of channel 2's table (with --ch1)"},
    OptionHelp{"--max-gain", "N", "M0_max_gain instead of the parameters' value"},
    OptionHelp{"--gain-step", "N", "M0_gain_step instead of the parameters' value"},
};

// The shared failure text for the commands whose service objects report only success or failure.
constexpr std::string_view kNotDone = "the sensor did not answer as it should";

// The dispatch table of this file. printsData is set only for m0, the one command here that writes
// through DataWriter.
constexpr std::array kCommands{
    Command{.name = "zero",
            .usage = "get|auto|set V|rel V [--float] [--older]",
            .summary = "read or adjust the zero offset (V in µl/s) and print it",
            .description = "The command is that of the selected type's firmware.",
            .options = kZeroOptions,
            .example = "flowmon --port ttyUSB0 zero auto",
            .failure = kNotDone,
            .run = RunZero},
    Command{.name = "power",
            .usage = "on|off",
            .summary = "switch the sensor's supply through the converter",
            .example = "flowmon --usb 1 power on",
            .failure = "the converter did not switch",
            .run = RunPower},
    Command{.name = "test-input",
            .usage = "high|low|pulse [--ms N]",
            .summary = "drive the sensor's test input (pulse: low for N ms)",
            .options = kTestInputOptions,
            .example = "flowmon --usb 1 test-input pulse --ms 500",
            .failure = "the converter did not switch",
            .run = RunTestInput},
    Command{.name = "cal",
            .usage = "get|set 1|2|sw [--cal0 N] [--cal20 N] [--setpoint MA] [--cfg HEX]\n"
                     "test 1|2 low|high\n"
                     "calc 1|2 low|high MEASURED [--set]",
            .summary = "temporary calibration of output 1, 2 or the switching output",
            .description = "test drives the output to its 0.1 or 20 mA (kHz) test value; calc\n"
                           "computes the temporary value of that point from the output measured\n"
                           "there (mA or kHz).",
            .options = kCalOptions,
            .example = "flowmon --port ttyUSB0 cal get 1",
            .failure = kNotDone,
            .run = RunCal},
    Command{.name = "breaks",
            .usage = "get|set BYTE",
            .summary = "read or write the firmware's breakpoint byte",
            .example = "flowmon --port ttyUSB0 breaks get",
            .failure = kNotDone,
            .run = RunBreaks},
    Command{.name = "m0",
            .usage = "[--csv] [--read-params] [--ch1 ADDR --ch2 ADDR] [--max-gain N] "
                     "[--gain-step N]",
            .summary = "read the M0 tables of both channels from SRAM and print the grid",
            .description = "The table addresses come from the ident record unless given.",
            .options = kM0Options,
            .example = "flowmon --port ttyUSB0 m0 --format csv > m0.csv",
            .failure = kNotDone,
            .printsData = true,
            .run = RunM0},
};

} // namespace

// Returns a view of the static table, so the span stays valid for the whole run of the program.
std::span<const Command> ServiceCommands() {
    return kCommands;
}

} // namespace flow::cli

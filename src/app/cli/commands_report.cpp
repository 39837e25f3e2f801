/*
 * Implements the report command: RunReport parses its options and fills a ParameterSession, either
 * from a parameter file over the standard values or from the sensor through ReadSensor. It then
 * gathers the session's values, the settings and a timestamp into a ReportSource.
 * BuildSensorReport turns that into a report and WriteSensorReport writes it to the --out path.
 * The outcome is shown in the result panel and decides the exit code.
 */
#include "cli/cli_context.h"
#include "cli/parameter_session.h"

#include "core/date_time.h"
#include "core/main_text_ids.h"
#include "device/parameter_transfer.h"
#include "report/report_builder.h"
#include "report/report_file.h"
#include "sensor/identification.h"

#include <array>
#include <optional>
#include <ostream>

namespace flow::cli {

namespace {

// out is required, params switches from the sensor to a file, and operatorName stays empty unless
// given.
struct ReportOptions {
    std::optional<std::string> out;
    std::optional<std::string> params;
    std::string operatorName;
};

// Identity and parameter block from the sensor: the ident record through the boot loader, then
// the block as a parameter read takes it. Where no sensor answers, says how else to make a report.
bool ReadSensor(Context& context, ParameterSession& session) {
    Link* link = context.OpenLink();
    DeviceMemory memory;
    if (link != nullptr) {
        // The ident record goes into this local DeviceMemory, while the parameter read below uses
        // the session's own memory and state.
        IdentContext ident{*link, memory, session.types, context.settings, context.prompts, [] {}};
        // Load and StandardValues run only after the sensor answers the ident request.
        if (GetIdent(ident)) {
            session.Load();
            session.StandardValues(context);
            ParameterTransfer transfer(*link, session.memory, session.state, context.prompts, {});
            transfer.type = session.type;
            transfer.address = context.DeviceAddress();
            // A failed read returns false without the hint below, which is printed only when no
            // link opens or the ident fails.
            return transfer.ALReadParameterExecute();
        }
    }
    context.err << "flowmon: report needs a sensor that answers (--port, --usb or --simulate) "
                   "or a parameter file (--params F)\n";
    return false;
}

int RunReport(Context& context, const std::vector<std::string>& args) {
    ReportOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Every option needs a following value, so one given last gets the usage message, as an
        // unknown word does; a repeated option keeps its last value.
        const bool valued = i + 1 < args.size();
        if (args[i] == "--out" && valued) {
            options.out = args[++i];
        } else if (args[i] == "--params" && valued) {
            options.params = args[++i];
        } else if (args[i] == "--operator" && valued) {
            options.operatorName = args[++i];
        } else {
            return context.Usage("report takes --out FILE, --params F and --operator NAME");
        }
    }
    if (!options.out) {
        return context.Usage("report needs --out FILE.pdf or --out FILE.html");
    }
    ParameterSession session(context);
    // With --params no link is opened, and the file is laid over the standard values.
    if (options.params) {
        session.Load();
        session.StandardValues(context);
        if (!session.Open(context, *options.params)) {
            return kExitFailed;
        }
    } else if (!ReadSensor(context, session)) {
        return kExitFailed;
    }
    session.UpdateDialog(context);

    // One clock reading feeds both the date and the time text, so the two always agree.
    const double now = LocalNowDays();
    const ReportSource source{
        .made = DateText(now) + " " + TimeText(now),
        .operatorName = options.operatorName,
        .types = session.types,
        .manufacturerMode = context.settings.ManufacturerMode,
        .parameters = session.state.DialogParameters,
        .standard = session.state.StandardParameters,
        .block = session.type.block,
        .unit = FlowUnitByTag(context.settings.flowUnitTag),
    };
    const Outcome written =
        WriteSensorReport(BuildSensorReport(source, context.texts), *options.out);
    const std::string& file = *options.out;
    // The status is the report-file text followed either by the saved-in text and the path, or by
    // the cannot-be-written text, the path and the outcome's reason in parentheses.
    context.reporter.ShowStatus(Reporter::kResultPanel,
                                context.texts.LangText(MainTextId::ReportFile) +
                                    (written ? context.texts.LangText(MainTextId::SavedIn) + file
                                             : context.texts.LangText(MainTextId::CannotBeWritten) +
                                                   file + " (" + written.reason() + ")"));
    return written ? kExitOk : kExitFailed;
}

constexpr std::array kReportOptions{
    OptionHelp{"--out", "FILE", "the report file: .pdf for PDF, .html for HTML"},
    OptionHelp{"--params", "F.hex", "the parameters of F instead of those the sensor holds"},
    OptionHelp{"--operator", "NAME", "who made the report, for its title block"},
};

constexpr std::array kCommands{
    Command{.name = "report",
            .usage = "--out FILE.pdf|FILE.html [--params F.hex] [--operator NAME]",
            .summary = "a report of the sensor as PDF or HTML",
            .description =
                "Identity and parameters beside the type's standard values (differences\n"
                "marked); read from the sensor, or the parameters of F without a sensor.",
            .options = kReportOptions,
            .example = "flowmon --port ttyUSB0 report --out sensor.pdf --operator \"A. Smith\"",
            .failure = "the sensor was not read or the report not written",
            .run = RunReport},
};

} // namespace

// The span views the static table, so it stays valid for the whole program.
std::span<const Command> ReportCommands() {
    return kCommands;
}

} // namespace flow::cli

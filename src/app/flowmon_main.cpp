#include "cli/cli_context.h"
#include "cli/help.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <clocale>
#include <iostream>
#include <memory>
#include <vector>

namespace {

flow::cli::Verbosity qtVerbosity = flow::cli::Verbosity::Normal;

// Qt's own notes (a missing runtime directory, a font it replaced) are background for whoever
// looks closely: they reach stderr with -v only. Its critical messages always do.
void QtMessages(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg ||
        qtVerbosity == flow::cli::Verbosity::Verbose) {
        std::cerr << message.toStdString() << '\n';
    }
}

} // namespace

int main(int argc, char** argv) {
    using namespace flow::cli;
    const std::vector<std::string> args(argv, argv + argc);
    const auto line = ParseCommandLine(args, OptionsOfCommands());
    if (line) {
        qtVerbosity = line->options.verbosity;
    }
    qInstallMessageHandler(QtMessages);
    // Serial ports need an application object, though flowmon runs no event loop. The report
    // draws with Qt's fonts and PDF writer, which need a GUI application: on a machine without a
    // display it draws off screen. The other commands stay free of any display.
    const bool drawing = line && line->command == "report" && !line->commandHelp;
    if (drawing && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const std::unique_ptr<QCoreApplication> app =
        drawing ? std::make_unique<QGuiApplication>(argc, argv)
                : std::make_unique<QCoreApplication>(argc, argv);
    // The application object has set the user's locale from the environment. Numbers in files
    // and in what scripts read keep the decimal point all the same, also where a library formats
    // them with printf.
    std::setlocale(LC_NUMERIC, "C");
    if (!line) {
        std::cerr << "flowmon: " << line.reason() << " (see flowmon --help)\n";
        return kExitUsage;
    }
    if (line->options.version) {
        PrintVersion(std::cout);
        return kExitOk;
    }
    if (line->command.empty()) {
        PrintOverview(std::cout);
        return kExitOk;
    }
    const Command* command = FindCommand(line->command);
    if (command == nullptr) {
        std::cerr << "flowmon: unknown command " << line->command << " (see flowmon --help)\n";
        return kExitUsage;
    }
    if (line->commandHelp) {
        PrintCommandHelp(std::cout, *command);
        return kExitOk;
    }
    if (line->options.format && !command->printsData) {
        std::cerr << "flowmon: " << command->name << " prints no data: --format has no use (see "
                  << "flowmon help " << command->name << ")\n";
        return kExitUsage;
    }
    Context context(line->options);
    if (const flow::Outcome trace = context.StartTrace(); !trace) {
        std::cerr << "flowmon: " << trace.reason() << '\n';
        return kExitFailed;
    }
    return command->run(context, line->args);
}

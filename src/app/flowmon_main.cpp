#include "cli/cli_context.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <clocale>
#include <iostream>
#include <memory>
#include <vector>

namespace {

using flow::cli::Command;

std::vector<Command> AllCommands() {
    std::vector<Command> commands;
    for (auto table : {flow::cli::GeneralCommands(), flow::cli::LinkCommands(),
                       flow::cli::DeviceCommands(), flow::cli::SensorCommands(),
                       flow::cli::ParameterCommands(), flow::cli::MeasurementCommands(),
                       flow::cli::ServiceCommands(), flow::cli::ReportCommands()}) {
        commands.insert(commands.end(), table.begin(), table.end());
    }
    return commands;
}

void PrintHelp(const std::vector<Command>& commands) {
    std::cout
        << "Usage: flowmon [--port NAME|PATH | --usb N | --simulate] [--address N]\n"
           "               [--retries N] [--lang de|en] [--home DIR] [--yes]\n"
           "               [--trace | --trace=FILE] COMMAND [ARGS]\n"
           "\n"
           "Monitor and configure the ultrasonic flow sensor from the command line.\n"
           "Status lines go to stderr, data to stdout. Exit status: 0 success,\n"
           "1 the operation failed, 2 usage error. Numbers are decimal or 0x hexadecimal.\n"
           "\n"
           "Options:\n"
           "  --port NAME|PATH  serial port (ttyUSB0, /dev/pts/3, a by-id link); may repeat\n"
           "  --usb N           USB converter number N (1 = the first)\n"
           "  --simulate        talk to the built-in simulated sensor\n"
           "  --address N       device address 0..12 (0 = every sensor on the bus), default 1;\n"
           "                    1 for sensor types without RS485 addressing\n"
           "  --retries N       ask a memory block again up to N times when its reply is\n"
           "                    garbled (default: MONITOR.INI RETRIES=, else 2; 0 never)\n"
           "  --lang de|en      language of status lines (default: MONITOR.INI, else de)\n"
           "  --home DIR        directory of MONITOR.INI and the other data files\n"
           "                    (default: the executable's directory when it holds MONITOR.INI,\n"
           "                    else ~/.config/flowmonitor and the installed share/flowmonitor)\n"
           "  --yes             answer questions with the button that goes ahead\n"
           "  --trace           write every byte exchanged with the sensor to stderr, a line\n"
           "                    per transfer: milliseconds since the start, TX (to the sensor)\n"
           "                    or RX (from it), the bytes in hex\n"
           "  --trace=FILE      the same, appended to FILE\n"
           "\n"
           "Commands:\n";
    for (const Command& command : commands) {
        std::cout << "  " << command.usage << '\n';
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    const auto line = flow::cli::ParseCommandLine(args);
    // Serial ports need an application object, though flowmon runs no event loop. The report
    // draws with Qt's fonts and PDF writer, which need a GUI application: on a machine without a
    // display it draws off screen. The other commands stay free of any display.
    const bool drawing = line && line->command == "report";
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
    const std::vector<Command> commands = AllCommands();
    if (!line) {
        std::cerr << "flowmon: " << line.reason() << " (see flowmon --help)\n";
        return flow::cli::kExitUsage;
    }
    if (line->options.help) {
        PrintHelp(commands);
        return flow::cli::kExitOk;
    }
    for (const Command& command : commands) {
        if (command.name == line->command) {
            flow::cli::Context context(line->options);
            if (const flow::Outcome trace = context.StartTrace(); !trace) {
                std::cerr << "flowmon: " << trace.reason() << '\n';
                return flow::cli::kExitFailed;
            }
            return command.run(context, line->args);
        }
    }
    std::cerr << "flowmon: unknown command " << line->command << " (see flowmon --help)\n";
    return flow::cli::kExitUsage;
}

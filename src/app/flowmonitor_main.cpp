#include "core/paths.h"
#include "ui/main_form.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName("flowmonitor");

    QCommandLineParser parser;
    parser.setApplicationDescription("Monitor and configuration tool for the flow sensor");
    parser.addHelpOption();
    const QCommandLineOption simulate("simulate", "Offer the built-in simulated sensor (SIM).");
    const QCommandLineOption port("port", "List this serial device too (repeatable).", "path");
    const QCommandLineOption home("home", "Directory of MONITOR.INI and the data files.", "dir");
    parser.addOptions({simulate, port, home});
    parser.process(app);

    flow::ui::StartOptions options;
    options.simulate = parser.isSet(simulate);
    for (const QString& path : parser.values(port)) {
        options.ports.push_back(path.toStdString());
    }
    options.home = parser.isSet(home) ? std::filesystem::path(parser.value(home).toStdString())
                                      : flow::ExecutableDir();

    flow::ui::TMainForm form(options);
    form.show();
    return app.exec();
}

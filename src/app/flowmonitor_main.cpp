#include "build_version.h"
#include "core/paths.h"
#include "ui/main_form.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <QTimer>

#include <chrono>
#include <clocale>
#include <cstdio>

namespace {

// Reports when the window first painted anything (as nanoseconds of the system clock, so that a
// script can subtract the moment it launched the program) and ends the program.
class FirstPaintProbe final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::printf("first-paint-ns %lld\n",
                        static_cast<long long>(std::chrono::nanoseconds(now).count()));
            std::fflush(stdout);
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

// Measures for `seconds` (when that is more than 0), then saves a picture of the window.
void ScheduleScreenshot(flow::ui::TMainForm& form, const QString& file, int seconds) {
    QTimer::singleShot(0, &form, [&form, file, seconds] {
        // The picture shows the window with its start done, whether it has painted yet or not.
        form.BuildPages();
        if (seconds > 0) {
            form.action("ALStart")->trigger();
        }
        QTimer::singleShot(seconds * 1000, &form, [&form, file, seconds] {
            if (seconds > 0) {
                form.action("ALStop")->trigger();
            }
            const bool saved = form.grab().save(file);
            std::fprintf(stderr, saved ? "saved %s\n" : "cannot write %s\n",
                         file.toLocal8Bit().constData());
            QCoreApplication::exit(saved ? 0 : 1);
        });
    });
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The application object has set the user's locale from the environment. Numbers in files
    // and in what scripts read keep the decimal point all the same, also where a library formats
    // them with printf.
    std::setlocale(LC_NUMERIC, "C");
    app.setApplicationName("flowmonitor");
    app.setApplicationVersion(
        QString::fromUtf8(kBuildVersion.data(), static_cast<qsizetype>(kBuildVersion.size())));
    // Desktops (Wayland in particular) match the window to its desktop entry by this name.
    app.setDesktopFileName("org.flowmonitor.FlowMonitor");

    QCommandLineParser parser;
    parser.setApplicationDescription("Monitor and configuration tool for the flow sensor");
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption simulate("simulate", "Offer the built-in simulated sensor (SIM).");
    const QCommandLineOption port("port", "List this serial device too (repeatable).", "path");
    const QCommandLineOption home("home", "Directory of MONITOR.INI and the data files.", "dir");
    const QCommandLineOption page("page", "Start on this page (e.g. TSIdent).", "name");
    const QCommandLineOption screenshot(
        "screenshot", "Save a picture of the window to this PNG file and end.", "file");
    const QCommandLineOption measure(
        "measure-seconds", "With --screenshot: measure this long before the picture.", "n", "0");
    const QCommandLineOption startupTime(
        "startup-time", "Print when the window was first painted (system clock, ns) and end.");
    const QCommandLineOption size("size", "Open the window at this size (e.g. 1600x1000).", "WxH");
    const QCommandLineOption start("start", "Press START once the window is shown.");
    const QCommandLineOption log("log", "Log the measurement into this file (no dialog).", "file");
    parser.addOptions(
        {simulate, port, home, page, screenshot, measure, startupTime, size, start, log});
    parser.process(app);

    flow::ui::StartOptions options;
    options.simulate = parser.isSet(simulate);
    for (const QString& path : parser.values(port)) {
        options.ports.push_back(path.toStdString());
    }
    options.home = flow::FindHome(
        parser.isSet(home) ? std::optional(std::filesystem::path(parser.value(home).toStdString()))
                           : std::nullopt);
    if (parser.isSet(log)) {
        options.logFile = parser.value(log).toStdString();
    }

    FirstPaintProbe probe;
    flow::ui::TMainForm form(options);
    if (parser.isSet(page)) {
        const std::string name = parser.value(page).toStdString();
        if (const flow::Outcome shown = form.ShowPage(name); !shown) {
            std::fprintf(stderr, "%s\n", shown.reason().c_str());
            // A page that the mode or the sensor type hides leaves the window on its start page.
            if (!flow::ui::IsPageName(name)) {
                return 2;
            }
        }
    }
    if (parser.isSet(startupTime)) {
        app.installEventFilter(&probe);
    }
    if (parser.isSet(size)) {
        const QStringList wh = parser.value(size).split('x');
        const int width = wh.size() == 2 ? wh[0].toInt() : 0;
        const int height = wh.size() == 2 ? wh[1].toInt() : 0;
        // toInt gives 0 for what is not a number.
        if (width <= 0 || height <= 0) {
            std::fprintf(stderr, "--size wants WIDTHxHEIGHT, e.g. 1600x1000\n");
            return 2;
        }
        form.OpenAt({width, height});
    }
    // The icon is looked up in the desktop's theme and drawn in its sizes for the window manager
    // once the window has painted: before, that would hold up its first picture.
    QObject::connect(&form, &flow::ui::TMainForm::firstPainted, &app, [&app] {
        app.setWindowIcon(QIcon::fromTheme("flowmonitor", QIcon(":/flowmonitor.svg")));
    });
    form.show();
    if (parser.isSet(start)) {
        QTimer::singleShot(0, &form, [&form] { form.action("ALStart")->trigger(); });
    }
    if (parser.isSet(screenshot)) {
        ScheduleScreenshot(form, parser.value(screenshot), parser.value(measure).toInt());
    }
    return app.exec();
}

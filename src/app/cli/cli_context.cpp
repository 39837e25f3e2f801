/*
 * Connects the command-line tool to the program core. StderrListener turns reporter events into
 * stderr lines plus a single redrawn progress line, and CliPrompts answers questions without
 * reading input. Context builds the interface list from the options, reads the configuration once,
 * loads the sensor-type table on first use and derives the device address. ReadConfig and Types
 * cache their results in optional members, so commands can call them freely. OpenLink runs the
 * scan and then DeviceAddress, which in turn calls Types, so the type table is loaded before a
 * link is handed out.
 */
#include "cli/cli_context.h"

#include "core/config_file.h"
#include "core/format.h"
#include "core/paths.h"

#include <algorithm>
#include <chrono>
#include <iostream>

#include <unistd.h>

namespace flow::cli {

namespace {

std::int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// "1:05" of a number of seconds.
std::string Duration(std::int64_t seconds) {
    // "%2.2d" pads the seconds to two digits: 65 gives "1:05" and 600 gives "10:00".
    return Format("%d:%2.2d", static_cast<int>(seconds / 60), static_cast<int>(seconds % 60));
}

// A redraw at most this often keeps the terminal from being flooded by small blocks.
constexpr std::int64_t kProgressRedrawMs = 100;

} // namespace

StderrListener::StderrListener(std::ostream& err, Verbosity verbosity, bool terminal)
    : err_(err), verbosity_(verbosity), terminal_(terminal) {}

bool StderrListener::Shown(ReportKind kind) const {
    switch (verbosity_) {
    case Verbosity::Quiet:
        return kind == ReportKind::Error;
    case Verbosity::Normal:
        return kind == ReportKind::Error || kind == ReportKind::Warning ||
               kind == ReportKind::Status;
    case Verbosity::Verbose:
        return true;
    }
    // A verbosity outside the three cases shows every kind.
    return true;
}

void StderrListener::PanelChanged(int panel, const std::string& text, ReportKind kind) {
    // Panel 1 reaches stderr as a message line; the version panel is of no use here.
    if (panel == Reporter::kInterfacePanel && Shown(kind)) {
        Line(text);
    }
}

void StderrListener::MessageAdded(const std::string& line, ReportKind kind) {
    if (!Shown(kind)) {
        return;
    }
    std::string shown = line;
    // A carriage return would send the cursor to column 0 and overwrite the start of the line;
    // spaces keep the message on one line.
    std::ranges::replace(shown, '\r', ' ');
    Line(shown);
}

void StderrListener::Line(const std::string& text) {
    // Copied before ClearProgress empties progress_, so the progress line can be redrawn under the
    // message and stay last on screen.
    const std::string progress = progress_;
    ClearProgress();
    err_ << text << '\n';
    if (!progress.empty()) {
        progress_ = progress;
        err_ << progress_ << std::flush;
    }
}

void StderrListener::ClearProgress() {
    if (!progress_.empty()) {
        // "\r\033[K" returns to column 0 and erases to the end of the line, removing the progress
        // text without a newline.
        err_ << "\r\033[K" << std::flush;
        progress_.clear();
    }
}

void StderrListener::ProgressChanged(std::int64_t done, std::int64_t total) {
    // The redraw relies on "\r" moving the cursor, so it is skipped when stderr is not a terminal,
    // and in quiet mode.
    if (!terminal_ || verbosity_ == Verbosity::Quiet) {
        return;
    }
    // A total of zero or less removes the line; it would also divide by zero in the percentage
    // below.
    if (total <= 0) {
        ClearProgress();
        return;
    }
    const std::int64_t now = SteadyMs();
    // done == 0 restarts the timing. Updates within 100 ms of the last draw are dropped, but the
    // final one (done >= total) always draws.
    if (done == 0) {
        startMs_ = now;
    } else if (done < total && now - shownMs_ < kProgressRedrawMs) {
        return;
    }
    shownMs_ = now;
    // Clamped to 1 ms so the rate stays finite when the first block arrives in the same
    // millisecond the timing started.
    const std::int64_t elapsedMs = std::max<std::int64_t>(now - startMs_, 1);
    const double rate = static_cast<double>(done) * 1000.0 / static_cast<double>(elapsedMs);
    std::string line = Format("%3d%% %lld/%lld bytes", static_cast<int>(done * 100 / total),
                              static_cast<long long>(done), static_cast<long long>(total));
    if (done > 0) {
        // The rate is positive here because done > 0. Example: 23040 of 115200 bytes after 2000 ms
        // gives 20%, 11520 bytes/s and (115200 - 23040) / 11520 = 8 s, shown as "0:08 left".
        const auto left = static_cast<std::int64_t>(static_cast<double>(total - done) / rate);
        line += Format(" %.0f bytes/s %s left", rate, Duration(left).c_str());
    }
    err_ << "\r\033[K" << line << std::flush;
    progress_ = line;
}

PromptAnswer CliPrompts::Ask(PromptKind /*kind*/, std::string_view text, PromptButtons buttons) {
    // The answer is fixed by --yes before the question is printed; nothing is read from stdin.
    const PromptAnswer answer = yes_ ? AffirmativeAnswer(buttons) : CancellingAnswer(buttons);
    std::string shown(text);
    for (char& c : shown) {
        if (c == '\r') {
            c = '\n';
        }
    }
    std::cerr << shown << '\n';
    return answer;
}

// The texts fall back to German without --lang. --home is used when given; otherwise FindHome
// searches on its own.
Context::Context(const GlobalOptions& globalOptions)
    : options(globalOptions), texts(globalOptions.language.value_or(Language::German)),
      listener(std::cerr, globalOptions.verbosity, isatty(STDERR_FILENO) == 1),
      home(FindHome(globalOptions.home ? std::optional<std::filesystem::path>(*globalOptions.home)
                                       : std::nullopt)),
      out(std::cout), err(std::cerr) {
    // Settings start with the language the texts settled on and address 1 unless --address is
    // given; ReadConfig may change both.
    settings.language = texts.language();
    settings.deviceAddress = options.address.value_or(1);
    reporter.setListener(&listener);
}

Outcome Context::StartTrace() {
    if (!options.trace) {
        return {};
    }
    // Plain --trace stores an empty name, which streams trace lines to err. A name opens that
    // file, and an open failure becomes the command's error, prefixed with the path.
    if (options.trace->empty()) {
        link.trace.Start([this](std::string_view line) { err << line << std::flush; });
        return {};
    }
    if (const std::error_code error = traceFile_.Start(*options.trace)) {
        return Outcome::Failed(*options.trace + ": " + error.message());
    }
    return {};
}

bool Context::ReadConfig() {
    // configRead_ caches the first result, failure included, so the file is read at most once.
    // --lang is applied afterwards so it wins over the file.
    if (!configRead_) {
        configRead_ = ReadConfigFromFile(FindFileNoCase(home.config, kConfigFileName), settings,
                                         texts, reporter);
        if (options.language) {
            settings.language = *options.language;
            texts.setLanguage(*options.language);
        }
    }
    // This runs on every call, so --retries overrides the file's value, and the link's retry count
    // follows settings each time.
    settings.retries = options.retries.value_or(settings.retries);
    link.retry.retries = settings.retries;
    return *configRead_;
}

const Interfaces& Context::ScanInterfaces() {
    NameInterfaces();
    interfaces.Reset_COM_USB();
    return interfaces;
}

const Interfaces& Context::ListInterfaces() {
    NameInterfaces();
    interfaces.ListInterfaces();
    return interfaces;
}

void Context::NameInterfaces() {
    ReadConfig();
    if (options.simulate) {
        interfaces.AddNamed({InterfaceKind::Simulated,
                             std::string(kSimInterfaceName),
                             0,
                             std::string(kSimInterfaceName),
                             {}});
    }
    if (options.usb) {
        const std::string name = "USB" + std::to_string(*options.usb);
        interfaces.AddNamed({InterfaceKind::Usb, name, *options.usb, name, {}});
    }
    for (const std::string& port : options.ports) {
        interfaces.AddNamed({InterfaceKind::Serial, port, 0, port, {}});
    }
    // Naming any interface turns off the scan of the machine's own ports; with none named, the
    // machine's ports make up the list.
    const bool named = options.simulate || options.usb || !options.ports.empty();
    interfaces.setScanSystem(!named);
}

Link* Context::OpenLink() {
    ScanInterfaces();
    // The scan opens the first interface it can. When none opened, there is no link to hand out.
    if (!link.IsOpen()) {
        return nullptr;
    }
    // Called for its side effects: it loads the type table and reports once when --address is
    // replaced.
    DeviceAddress();
    return &link;
}

SensorTypes& Context::Types() {
    if (!types_) {
        types_.emplace(texts, reporter, home.data);
        // Start-up is given ReadConfig as a callback, which returns the cached result and
        // reapplies --retries.
        types_->StartUp(settings, prompts, [this] { ReadConfig(); });
    }
    return *types_;
}

std::uint8_t Context::DeviceAddress() {
    const tSensorType& type = Types().CurrentType;
    const std::uint8_t address = CurrentDeviceAddress(settings, type);
    // The status line appears only when --address was given and differs from the address used, and
    // at most once per Context.
    if (options.address && *options.address != address && !addressReplacedSaid_) {
        addressReplacedSaid_ = true;
        reporter.ShowStatus(Reporter::kResultPanel,
                            Format("--address %d: the sensor type %s %s has no RS485 addressing, "
                                   "address %d is used",
                                   int{*options.address}, type.TextTy.c_str(), type.TextV.c_str(),
                                   int{address}));
    }
    return address;
}

int Context::Usage(std::string_view message) {
    err << "flowmon: " << message << " (see flowmon --help)\n";
    return kExitUsage;
}

} // namespace flow::cli

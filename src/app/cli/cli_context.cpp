#include "cli/cli_context.h"

#include "core/config_file.h"
#include "core/format.h"
#include "core/paths.h"

#include <iostream>

namespace flow::cli {

void StderrListener::PanelChanged(int panel, const std::string& text) {
    // Panel 1 reaches stderr as a message line; the version panel is of no use here.
    if (panel == Reporter::kInterfacePanel) {
        std::cerr << text << '\n';
    }
}

void StderrListener::MessageAdded(const std::string& line, ReportKind /*kind*/) {
    std::string shown = line;
    for (char& c : shown) {
        if (c == '\r') {
            c = ' ';
        }
    }
    std::cerr << shown << '\n';
}

PromptAnswer CliPrompts::Ask(PromptKind /*kind*/, std::string_view text, PromptButtons buttons) {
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

Context::Context(const GlobalOptions& globalOptions)
    : options(globalOptions), texts(globalOptions.language.value_or(Language::German)),
      home(FindHome(globalOptions.home ? std::optional<std::filesystem::path>(*globalOptions.home)
                                       : std::nullopt)),
      out(std::cout), err(std::cerr) {
    settings.language = texts.language();
    settings.deviceAddress = options.address.value_or(1);
    reporter.setListener(&listener);
}

Outcome Context::StartTrace() {
    if (!options.trace) {
        return {};
    }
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
    if (!configRead_) {
        configRead_ = ReadConfigFromFile(FindFileNoCase(home.config, kConfigFileName), settings,
                                         texts, reporter);
        if (options.language) {
            settings.language = *options.language;
            texts.setLanguage(*options.language);
        }
    }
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
    const bool named = options.simulate || options.usb || !options.ports.empty();
    interfaces.setScanSystem(!named);
}

Link* Context::OpenLink() {
    ScanInterfaces();
    if (!link.IsOpen()) {
        return nullptr;
    }
    DeviceAddress();
    return &link;
}

SensorTypes& Context::Types() {
    if (!types_) {
        types_.emplace(texts, reporter, home.data);
        types_->StartUp(settings, prompts, [this] { ReadConfig(); });
    }
    return *types_;
}

std::uint8_t Context::DeviceAddress() {
    const tSensorType& type = Types().CurrentType;
    const std::uint8_t address = CurrentDeviceAddress(settings, type);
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

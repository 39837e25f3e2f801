#include "cli/cli_options.h"

#include "core/settings.h"
#include "measurement/serial_vars.h"

#include <algorithm>

#include <charconv>

namespace flow::cli {

namespace {

constexpr int kMaxDeviceAddress = 12;

} // namespace

std::optional<std::int64_t> ParseCliNumber(const std::string& text) {
    std::string_view digits = text;
    bool negative = false;
    if (digits.starts_with('-')) {
        negative = true;
        digits.remove_prefix(1);
    }
    int base = 10;
    if (digits.starts_with("0x") || digits.starts_with("0X")) {
        base = 16;
        digits.remove_prefix(2);
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const char* end = digits.data() + digits.size();
    auto [ptr, ec] = std::from_chars(digits.data(), end, value, base);
    if (ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

Result<CommandLine> ParseCommandLine(const std::vector<std::string>& argv) {
    CommandLine line;
    GlobalOptions& o = line.options;
    std::size_t i = 1;
    auto value = [&](const std::string& option) -> Result<std::string> {
        if (i + 1 >= argv.size()) {
            return Outcome::Failed(option + " needs a value");
        }
        return argv[++i];
    };
    for (; i < argv.size() && argv[i].starts_with("-"); ++i) {
        const std::string& arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--simulate") {
            o.simulate = true;
        } else if (arg == "--yes") {
            o.yes = true;
        } else if (arg == "--port") {
            auto v = value(arg);
            if (!v) {
                return Outcome::Failed(v.reason());
            }
            o.ports.push_back(*v);
        } else if (arg == "--usb") {
            auto v = value(arg);
            auto n = v ? ParseCliNumber(*v) : std::nullopt;
            if (!n || *n < 1 || *n > 255) {
                return Outcome::Failed("--usb needs a converter number from 1");
            }
            o.usb = static_cast<int>(*n);
        } else if (arg == "--address") {
            auto v = value(arg);
            auto n = v ? ParseCliNumber(*v) : std::nullopt;
            if (!n || *n < 0 || *n > kMaxDeviceAddress) {
                return Outcome::Failed("--address needs a device address from 0 to 12");
            }
            o.address = static_cast<std::uint8_t>(*n);
        } else if (arg == "--retries") {
            auto v = value(arg);
            auto n = v ? ParseCliNumber(*v) : std::nullopt;
            if (!n || *n < 0 || *n > kMaxRetries) {
                return Outcome::Failed("--retries needs a count from 0 to " +
                                       std::to_string(kMaxRetries));
            }
            o.retries = static_cast<int>(*n);
        } else if (arg == "--lang") {
            auto v = value(arg);
            if (!v || (*v != "de" && *v != "en")) {
                return Outcome::Failed("--lang needs de or en");
            }
            o.language = *v == "de" ? Language::German : Language::English;
        } else if (arg == "--trace") {
            o.trace = "";
        } else if (arg.starts_with("--trace=")) {
            // The file only with '=': a word after a bare --trace is the command.
            o.trace = arg.substr(std::string_view("--trace=").size());
            if (o.trace->empty()) {
                return Outcome::Failed("--trace= needs a file name");
            }
        } else if (arg == "--home") {
            auto v = value(arg);
            if (!v) {
                return Outcome::Failed(v.reason());
            }
            o.home = *v;
        } else {
            return Outcome::Failed("unknown option " + arg);
        }
    }
    if (i < argv.size()) {
        line.command = argv[i++];
        line.args.assign(argv.begin() + static_cast<std::ptrdiff_t>(i), argv.end());
    } else if (!o.help) {
        return Outcome::Failed("no command given");
    }
    return line;
}

std::optional<std::vector<std::int32_t>> ParseSerialVariables(const std::string& text) {
    if (text == "standard") {
        const auto& standard = SerialVarSlots::kStandardSelection;
        return std::vector<std::int32_t>(standard.begin(), standard.end());
    }
    std::vector<std::int32_t> ids;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::optional<std::int64_t> id = ParseCliNumber(text.substr(start, comma - start));
        const bool known = id && std::ranges::any_of(SerialVarTable, [&](const tP11& entry) {
                               return entry.id == *id;
                           });
        if (!known || ids.size() == SerialVarSlots::kSlotCount) {
            return std::nullopt;
        }
        ids.push_back(static_cast<std::int32_t>(*id));
        start = comma + 1;
    }
    return ids;
}

} // namespace flow::cli

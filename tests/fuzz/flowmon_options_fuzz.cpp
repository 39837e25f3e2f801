// Feeds arbitrary argument lists (NUL-separated, after the program's name) to flowmon's option
// parser: it either names why it refuses them or gives a command line that holds together.

#include "cli/cli_options.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Commands with options that take a value and one that does not, as the command tables hold
// them.
constexpr flow::cli::OptionHelp kMeasureOptions[] = {
    {"--count", "N", ""}, {"--export", "F", ""}, {"--log", "F", ""}};
constexpr flow::cli::OptionHelp kDownloadOptions[] = {{"--fast", "", ""}};

std::optional<std::span<const flow::cli::OptionHelp>> Options(std::string_view command) {
    if (command == "measure") {
        return kMeasureOptions;
    }
    if (command == "download") {
        return kDownloadOptions;
    }
    if (command == "ping") {
        return std::span<const flow::cli::OptionHelp>();
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> argv{"flowmon"};
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        argv.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const flow::Result<flow::cli::CommandLine> line = flow::cli::ParseCommandLine(argv, Options);
    if (!line) {
        if (line.reason().empty()) {
            std::abort();
        }
        return 0;
    }
    const flow::cli::GlobalOptions& o = line->options;
    if ((o.usb && (*o.usb < 1 || *o.usb > 255)) || (o.address && *o.address > 12)) {
        std::abort();
    }
    // Nothing but a command's own words and options reaches it: a global option after the
    // command is taken, unless it stands as the value of the command's option.
    if (line->command.empty() && !line->args.empty()) {
        std::abort();
    }

    for (const std::string& arg : line->args) {
        flow::cli::ParseSerialVariables(arg);
        flow::cli::ParseCliNumber(arg);
    }
    return 0;
}

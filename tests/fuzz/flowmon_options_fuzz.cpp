// Feeds arbitrary argument lists (NUL-separated, after the program's name) to flowmon's option
// parser: it either names why it refuses them or gives a command line that holds together.

#include "cli/cli_options.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> argv{"flowmon"};
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        argv.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const flow::Result<flow::cli::CommandLine> line = flow::cli::ParseCommandLine(argv);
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
    for (const std::string& arg : line->args) {
        flow::cli::ParseSerialVariables(arg);
        flow::cli::ParseCliNumber(arg);
    }
    return 0;
}

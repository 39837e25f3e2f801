// Feeds arbitrary argument lists (NUL-separated) to flowsensor-sim's option parser: whatever it
// accepts must be a bus the model can run.

#include "command_line.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> args;
    std::size_t start = 0;
    // Splits at each NUL; running while start is at most the size yields a final empty argument
    // after a trailing NUL, and one empty argument for empty input: "a\0" gives "a" and "".
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        args.emplace_back(text.data() + start, end - start);
        start = end + 1;
    }
    std::string error;
    const std::optional<flowsim::SimOptions> options = flowsim::ParseCommandLine(args, error);
    if (!options) {
        // Every rejection must come with an error message.
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    // An accepted command line that asks for neither help nor version must define at least one
    // sensor.
    if (!options->help && !options->version && options->sensors.empty()) {
        std::abort();
    }
    for (const flowsim::SensorConfig& config : options->sensors) {
        // Any sensor the parser accepted must pass ValidateConfig with nothing reported.
        if (flowsim::ValidateConfig(config)) {
            std::abort();
        }
    }
    return 0;
}

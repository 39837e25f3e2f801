// Feeds arbitrary bytes to the configuration file reader, line by line as the reader does.
#include "core/config_file.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    flow::Settings settings;
    flow::ConfigSection section = flow::ConfigSection::None;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        section = flow::ApplyConfigLine(rest.substr(0, end), section, settings);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return 0;
}

// Feeds arbitrary bytes to the configuration file reader as it reads a file: decoded from
// whatever Unicode form it was saved in, then line by line.
#include "core/config_file.h"
#include "core/text_codec.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text =
        flow::AsWindows1252Text(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!text) {
        return 0;
    }
    flow::Settings settings;
    flow::ConfigSection section = flow::ConfigSection::None;
    std::string_view rest = *text;
    while (!rest.empty()) {
        section = flow::ApplyConfigLine(flow::TakeLine(rest), section, settings);
    }
    return 0;
}

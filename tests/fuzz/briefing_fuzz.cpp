// Reads arbitrary bytes as the lines of a briefing, lays it out, and reads the exported form of
// what came out.
#include "sensor/briefing.h"
#include "core/text_codec.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text =
        flow::FromWindows1252(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    flow::Briefing briefing;
    flow::ParseBriefing(lines, briefing);
    flow::BriefingLayout layout = flow::InitialBriefingLayout();
    briefing.imageFile.clear();
    flow::LayoutBriefing(briefing, "/nonexistent", layout);
    flow::Briefing again;
    flow::ParseBriefing(flow::FormatBriefing(briefing), again);
    return 0;
}

// Feeds arbitrary bytes to the text import as the content of a log or text export file.
#include "measurement/text_export.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

// The store is allocated once, as in the program.
struct Rig {
    flow::Texts texts{flow::Language::English};
    flow::Reporter reporter{texts};
    flow::Settings settings;
    flow::SerialVarSlots slots;
    flow::MeasStore store{texts, reporter, settings, slots};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Rig rig;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    flow::PutTable(rig.store, flow::ReadTextTable(in));
    return 0;
}

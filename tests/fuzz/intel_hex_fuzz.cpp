#include "device/intel_hex.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

// Alternates the answers, so both the go-on and the cancel path of a parameter file run.
class AlternatingPrompts final : public flow::Prompts {
public:
    flow::PromptAnswer Ask(flow::PromptKind, std::string_view,
                           flow::PromptButtons buttons) override {
        yes_ = !yes_;
        return yes_ ? flow::AffirmativeAnswer(buttons) : flow::CancellingAnswer(buttons);
    }

private:
    bool yes_ = false;
};

} // namespace

// The first byte picks the highest address (EEPROM or a full image); the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static std::vector<std::uint8_t> spare(flow::kImageSize);
    flow::Texts texts(flow::Language::English);
    flow::Reporter reporter(texts);
    AlternatingPrompts prompts;
    flow::IntelHex hex(texts, reporter, prompts);
    const std::int32_t highest = (data[0] & 1) != 0 ? 0x1FF : 0xFFFF;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    hex.ImportHexData(text, highest, std::span<std::uint8_t, flow::kImageSize>(spare));
    return 0;
}

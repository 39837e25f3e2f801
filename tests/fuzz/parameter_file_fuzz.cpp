// Parameter files come from disk: read any text as one, then unpack and show what was read, and
// check it the way the download checks firmware files.
#include "device/download.h"
#include "device/parameter_file.h"
#include "parameters/block_layout.h"
#include "parameters/lin_tables.h"
#include "parameters/parameter_controls.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

class Answers final : public flow::Prompts {
public:
    flow::PromptAnswer Ask(flow::PromptKind, std::string_view, flow::PromptButtons) override {
        return flow::PromptAnswer::Ok;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    flow::Texts texts(flow::Language::English);
    flow::Reporter reporter(texts);
    Answers prompts;
    flow::ParameterFile file(texts, reporter, prompts);
    static std::vector<std::uint8_t> storage(flow::kImageSize);
    const std::span<std::uint8_t, flow::kImageSize> code(storage.data(), flow::kImageSize);

    // Both generations, with and without the extended address, at the blocks of the sample types.
    const std::uint8_t pick = size > 0 ? data[size - 1] : 0;
    flow::TransferType type;
    type.id = 19;
    type.fw = 250;
    type.block = (pick & 1) != 0 ? flow::BlockType{0x007C5FFF, 0xF000, 1024}
                                 : flow::BlockType{0x00001FFF, 0xFA00, 512};
    if ((pick & 2) != 0) {
        type.block.acp = 0xFFC0;
    }
    file.ImportHexParameterData(content, code, type);
    flow::FindFirmwareFlaw(content);
    flow::FindFirmwareGap(content, flow::CodeRange{0, (pick & 4) != 0 ? 0x6FFF : 0xFBFF});

    flow::ParameterRecord record;
    flow::MoveMvP(record, flow::kUnpack, code, type.block);
    const flow::DisplayContext display{type.block, 0.00006, 0.001};
    for (const flow::ParameterControl& control : flow::ParameterControls()) {
        flow::DisplayText(control, record, display, texts);
    }
    flow::NormaliseDialogParameters(record, type.block, texts);
    flow::LinGridText(record, flow::LinTableId::Positive, type.block.LinTabLastRow(), display);
    flow::F_LinTabSortChart(record, type.block.LinTabLastRow());
    flow::MoveMvP(record, flow::kPack, code, type.block);
    flow::GetParCheckSum8(code, type.block.acp, type.block.psize);
    return 0;
}

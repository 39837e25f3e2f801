#pragma once

#include "core/prompts.h"
#include "core/reporter.h"
#include "core/texts.h"
#include "device/mem_images.h"
#include "device/transfer_type.h"
#include "parameters/parameter_record.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace flow {

// The identification code every parameter file carries.
inline constexpr std::int32_t kParameterFileIdentCode = 19;

// The text of a parameter file for the block of `type` as it stands in `code`: the header lines,
// the extended address record of flag bit 14, one data record per 16-byte line that the block
// touches, the end record; lines end in CR LF.
std::string ParameterFileContent(const TransferType& type,
                                 std::span<const std::uint8_t, kImageSize> code);

// Parameter files: Intel HEX images of the parameter block with a header that names the sensor
// type and firmware they were made for.
class ParameterFile {
public:
    ParameterFile(const Texts& texts, Reporter& reporter, Prompts& prompts)
        : texts_(texts), reporter_(reporter), prompts_(prompts) {}

    // Packs `dialog` into the code image (its checksum byte as it stands) and writes the file.
    bool ExportHexParameter(const std::filesystem::path& name, ParameterRecord& dialog,
                            std::span<std::uint8_t, kImageSize> code, const TransferType& type);

    // Reads the file into the code image (0xFF where it has no data). True when it was read whole
    // and was made for `type`; a file for another type or firmware is refused with a notice, and
    // so is one with a damaged record or one that does not hold the whole block. The image keeps
    // what was read also then.
    bool ImportHexParameter(const std::filesystem::path& name,
                            std::span<std::uint8_t, kImageSize> code, const TransferType& type);
    // As ImportHexParameter on text already read; lines end in LF, CR LF or CR.
    bool ImportHexParameterData(std::string_view content, std::span<std::uint8_t, kImageSize> code,
                                const TransferType& type);

private:
    void Report(int labelId, const std::string& text);

    const Texts& texts_;
    Reporter& reporter_;
    Prompts& prompts_;
};

} // namespace flow

/*
 * Writes and reads parameter files: Intel HEX text of the parameter block of the code image, after
 * bracketed header lines that give ident code, type, subtype and firmware. Export packs the dialog
 * record into the code image and writes the text that ParameterFileContent builds. Import checks
 * every record and fills the image. It accepts the file only when the header matches the transfer
 * type and every byte of the block was supplied. Failures go to the result panel, with the
 * operation's label in front.
 */
#include "device/parameter_file.h"

#include "core/format.h"
#include "core/main_text_ids.h"
#include "core/numbers.h"
#include "core/text_codec.h"
#include "core/whole_file.h"
#include "device/hex_record_check.h"
#include "device/intel_hex.h"
#include "parameters/block_layout.h"

#include <algorithm>
#include <array>
#include <vector>

namespace flow {

namespace {

// Added to line addresses when the block asks for an extended address, so the first line is
// preceded by an 04 record for 0x8000.
constexpr std::uint32_t kExtendedBase = 0x80000000;
// The upper addresses a parameter file may name: 0x8000 plus a bank of 64 KiB.
constexpr std::uint32_t kLowestUpper = 0x8000;
constexpr std::uint32_t kHighestUpper = 0x8003;
constexpr std::int32_t kLastAddress = 0xFFFF;

using namespace HexRecord;

// Type 04 record; the checksum is the two's complement of the byte sum, where the fixed bytes 02,
// 00, 00, 04 add to 6: for upper 0x8000, 0x80 + 0x00 + 6 = 134, giving 122, so the line is
// :0200000480007a.
std::string ExtendedAddressRecord(std::uint32_t upper) {
    const unsigned high = (upper >> 8) & 0xFF;
    const unsigned low = upper & 0xFF;
    return Format(":02000004%4.4x%2.2x", upper, (256 - (high + low + 6) % 256) % 256);
}

} // namespace

std::string ParameterFileContent(const TransferType& type,
                                 std::span<const std::uint8_t, kImageSize> code) {
    std::string text = "[PARAMETER]\r\n";
    text += Format("[IDENTCODE=%d]\r\n", type.id);
    text += Format("[TYPE=%d]\r\n", type.type);
    text += Format("[SUBTYPE=%d]\r\n", type.subTy);
    text += Format("[FIRMWARE=%d]\r\n", type.fw);
    text += "[CODE]\r\n";
    // lastUpper starts at 0, so without the extended base no 04 record is written, since no line
    // address reaches 0x10000.
    const std::uint32_t offset = type.block.ExtendedAddress() ? kExtendedBase : 0;
    std::uint32_t lastUpper = 0;
    // Only lines inside the image: a type table entry cannot make us read beyond it.
    const std::int32_t first = std::clamp(type.block.acp, 0, kLastAddress) / kHexLineBytes;
    // 64 bits so acp + psize cannot overflow. With acp 0x1F08 and psize 40, end is 0x1F2F, first
    // 0x1F0 and last 0x1F2, so the whole lines at 0x1F00, 0x1F10 and 0x1F20 are written.
    const std::int64_t end = std::int64_t{type.block.acp} + type.block.psize - 1;
    const auto last =
        static_cast<std::int32_t>(std::min<std::int64_t>(end, kLastAddress)) / kHexLineBytes;
    for (std::int32_t k = first; type.block.psize > 0 && k <= last; ++k) {
        const std::uint32_t address = static_cast<std::uint32_t>(k * kHexLineBytes) + offset;
        // With the extended base, the first line already differs from lastUpper and so gets its 04
        // record.
        if ((address & 0xFFFF0000u) != lastUpper) {
            lastUpper = address & 0xFFFF0000u;
            text += ExtendedAddressRecord(lastUpper >> 16) + "\r\n";
        }
        const auto at = static_cast<std::size_t>(k * kHexLineBytes);
        text +=
            HexDataRecord(static_cast<std::uint16_t>(at), code.subspan(at).first<kHexLineBytes>());
        text += "\r\n";
    }
    text += kHexEndRecord;
    text += "\r\n";
    return text;
}

void ParameterFile::Report(int labelId, const std::string& text) {
    reporter_.ShowStatus(Reporter::kResultPanel, texts_.LangText(labelId) + text);
}

bool ParameterFile::ExportHexParameter(const std::filesystem::path& name, ParameterRecord& dialog,
                                       std::span<std::uint8_t, kImageSize> code,
                                       const TransferType& type) {
    const std::string shortName = name.filename().string();
    WholeFile file(name);
    if (file.error()) {
        Report(MainTextId::ExportParameters,
               texts_.LangText(MainTextId::CannotOpenFile) + shortName);
        return false;
    }
    MoveMvP(dialog, kPack, code, type.block);
    // A true result from either Write or Commit is reported as an I/O error; the packed record
    // stays in the code image.
    if (file.Write(ParameterFileContent(type, code)) || file.Commit()) {
        Report(MainTextId::ExportParameters, texts_.LangText(MainTextId::IoError) + shortName);
        return false;
    }
    return true;
}

bool ParameterFile::ImportHexParameter(const std::filesystem::path& name,
                                       std::span<std::uint8_t, kImageSize> code,
                                       const TransferType& type) {
    const Result<std::string> content = ReadHexFileText(name, texts_);
    if (!content) {
        Report(MainTextId::ImportParameters, content.reason() + name.filename().string());
        return false;
    }
    return ImportHexParameterData(*content, code, type);
}

bool ParameterFile::ImportHexParameterData(std::string_view content,
                                           std::span<std::uint8_t, kImageSize> code,
                                           const TransferType& type) {
    // The whole image is reset first, so bytes the file does not name read 0xFF.
    std::fill(code.begin(), code.end(), std::uint8_t{0xFF});
    std::int32_t identCode = 0;
    std::int32_t fileType = 0;
    std::int32_t subType = 0;
    std::int32_t firmware = 0;
    // highest stays 0 until a line containing [CODE] raises it to 0xFFFF, so a data record before
    // that line is refused as soon as it names an address above 0.
    std::uint32_t highest = 0;
    std::uint32_t base = 0;
    // A file cut short, or a record damaged on its way, would fill the gaps with 0xFF and 0: values
    // no sensor should get. So every record must be sound and the block covered in full.
    const BlockType& block = type.block;
    const bool inImage = block.acp >= 0 && block.psize > 0 &&
                         std::int64_t{block.acp} + block.psize <= std::int64_t{kImageSize};
    // One flag per block byte; the vector is empty when the block lies outside the image, and then
    // the import cannot succeed.
    std::vector<bool> covered(inImage ? static_cast<std::size_t>(block.psize) : 0, false);
    std::vector<unsigned> bytes;
    std::size_t number = 0;
    while (!content.empty()) {
        const std::string_view line = TakeLine(content);
        ++number;

        // Any line with a bracket is a header line: each key is tried on it, and it is never
        // checked as a record.
        if (line.find('[') != std::string_view::npos) {
            ReadKeyValue("[IDENTCODE=", line, identCode);
            ReadKeyValue("[TYPE=", line, fileType);
            ReadKeyValue("[SUBTYPE=", line, subType);
            ReadKeyValue("[FIRMWARE=", line, firmware);
            if (line.find("[CODE]") != std::string_view::npos) {
                highest = kLastAddress;
            }
            continue;
        }
        // A record line before an [IDENTCODE=] with the parameter ident code ends the import.
        if (identCode != kParameterFileIdentCode) {
            Report(MainTextId::ImportParameters, texts_.LangText(MainTextId::FormatNotValid));
            return false;
        }
        if (IsBlankOrHeaderLine(line)) {
            continue;
        }
        // CheckHexRecord also fills bytes; the flaw is reported with the line's one-based number.
        if (const std::optional<HexFlawKind> flaw = CheckHexRecord(line, bytes)) {
            Report(MainTextId::ImportParameters, HexFlawText(texts_, HexFlaw{number, *flaw}));
            return false;
        }
        if (line.find(kHexEndRecord) != std::string_view::npos) {
            continue;
        }
        // Upper 0x8000 to 0x8003 give base 0, 0x10000, 0x20000 or 0x30000; because highest is
        // 0xFFFF, data after any bank above 0x8000 is refused as too high.
        if (Chars(line, kTypePos, 2) == "04") {
            const std::uint32_t upper = Field(line, kDataPos, 4) & 0xFFFF;
            if (upper < kLowestUpper || upper > kHighestUpper) {
                Report(MainTextId::ImportParameters,
                       Format(texts_.LangText(MainTextId::AddressTooHigh).c_str(), upper));
                return false;
            }
            base = (upper & 3) * 0x10000;
            continue;
        }
        const std::uint32_t count = Field(line, kCountPos, 2) & 0xFF;
        const std::uint32_t address = (Field(line, kAddressPos, 4) & 0xFFFF) + base;
        for (std::uint32_t i = 0; i < count; ++i) {
            // Checked per byte, so a record that runs past the limit has already written its
            // earlier bytes.
            if (address + i > highest) {
                Report(MainTextId::ImportParameters,
                       Format(texts_.LangText(MainTextId::AddressTooHigh).c_str(), address + i));
                return false;
            }
            code[address + i] = static_cast<std::uint8_t>(Field(line, kDataPos + 2 * i, 2));
            // Bytes outside the block still land in the image but do not count toward coverage.
            const std::int64_t inBlock = std::int64_t{address + i} - block.acp;
            if (inBlock >= 0 && inBlock < static_cast<std::int64_t>(covered.size())) {
                covered[static_cast<std::size_t>(inBlock)] = true;
            }
        }
    }
    // The header is judged only after the last line, so a mismatched file has already filled the
    // image.
    if (identCode == kParameterFileIdentCode && fileType == type.type && subType == type.subTy &&
        firmware == type.fw) {
        if (inImage && std::find(covered.begin(), covered.end(), false) == covered.end()) {
            return true;
        }
        Report(MainTextId::ImportParameters,
               Format(texts_.LangText(MainTextId::BlockIncomplete).c_str(),
                      static_cast<unsigned>(block.acp),
                      static_cast<unsigned>(block.acp + block.psize - 1)));
        return false;
    }
    // Firmware is shown in two parts: 215 appears as 2 and 15.
    Report(MainTextId::ImportParameters,
           Format(texts_.LangText(MainTextId::IncompatibleType).c_str(), fileType, subType,
                  firmware / 100, firmware % 100));
    prompts_.Ask(PromptKind::Warning, texts_.LangText(MainTextId::TypeMismatch), PromptButtons::Ok);
    return false;
}

} // namespace flow

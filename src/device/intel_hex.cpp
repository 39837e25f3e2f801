/*
 * Reads and writes Intel HEX memory images with 16-bit addresses. ReadHexFileText loads a file's
 * whole text, and ImportHexData walks it line by line, storing only the bytes of data records into
 * the caller's spare image after filling that image with 0xFF. Export builds 16-byte data records
 * from an image range with HexDataRecord and HexExportText, and ExportHexData writes them through
 * WholeFile. Failures are shown in the result panel behind the import or export label. The
 * HexRecord helpers read fields at fixed character positions and give an empty view past the end
 * of a line.
 */
#include "device/intel_hex.h"

#include "core/format.h"
#include "core/main_text_ids.h"
#include "core/numbers.h"
#include "core/text_codec.h"
#include "core/whole_file.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace flow {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Two uppercase digits, high nibble first, so 0x3A appends "3A".
void AppendByte(std::string& out, std::uint8_t value) {
    out += kHexDigits[value >> 4];
    out += kHexDigits[value & 0x0F];
}

using namespace HexRecord;

} // namespace

// substr clips len at the end of the line, and a pos beyond the end gives an empty view instead of
// throwing.
std::string_view HexRecord::Chars(std::string_view line, std::size_t pos, std::size_t len) {
    return pos < line.size() ? line.substr(pos, len) : std::string_view{};
}

std::uint32_t HexRecord::Field(std::string_view line, std::size_t pos, std::size_t len) {
    return HexStrToInt(Chars(line, pos, len));
}

std::string HexDataRecord(std::uint16_t address,
                          std::span<const std::uint8_t, kHexLineBytes> data) {
    std::string line;
    // One colon plus 21 bytes (count, two address bytes, type, 16 data bytes, checksum) at two
    // digits each gives 43 characters.
    line.reserve(43);
    line += ":10";
    const auto high = static_cast<std::uint8_t>(address >> 8);
    const auto low = static_cast<std::uint8_t>(address);
    AppendByte(line, high);
    AppendByte(line, low);
    line += "00";
    // The checksum is the two's complement of the byte sum: a sum of 0x1E2 leaves 0xE2, and 256 -
    // 0xE2 gives 0x1E; the outer % 256 turns a whole multiple of 256 into 00.
    unsigned sum = kHexLineBytes + high + low;
    for (std::uint8_t b : data) {
        AppendByte(line, b);
        sum += b;
    }
    AppendByte(line, static_cast<std::uint8_t>((256 - sum % 256) % 256));
    return line;
}

std::string HexExportText(std::span<const std::uint8_t, kImageSize> image, std::int32_t first,
                          std::int32_t last) {
    const std::int32_t firstLine = std::max(first, 0) / kHexLineBytes;
    const std::int32_t lastLine =
        std::min(last, static_cast<std::int32_t>(kImageSize - 1)) / kHexLineBytes;
    std::string text;
    if (lastLine >= firstLine) {
        // 45 characters per record with its CR LF, and 13 for the end record with its CR LF.
        text.reserve(static_cast<std::size_t>(lastLine - firstLine + 1) * 45 + 13);
    }
    for (std::int32_t k = firstLine; k <= lastLine; ++k) {
        const auto at = static_cast<std::size_t>(k * kHexLineBytes);
        text +=
            HexDataRecord(static_cast<std::uint16_t>(at), image.subspan(at).first<kHexLineBytes>());
        text += "\r\n";
    }
    // The end record is written even when no data line is.
    text += kHexEndRecord;
    text += "\r\n";
    return text;
}

Result<std::string> ReadHexFileText(const std::filesystem::path& name, const Texts& texts) {
    std::error_code error;
    // The error_code overload does not throw, so a failed existence check is reported as a file
    // that cannot be found.
    if (!std::filesystem::exists(name, error)) {
        return Outcome::Failed(texts.LangText(MainTextId::CannotFindFile));
    }
    std::ifstream file(name, std::ios::binary);
    if (!file.is_open()) {
        return Outcome::Failed(texts.LangText(MainTextId::CannotOpenFile));
    }
    // Stream reads turn a failing device (a folder, a vanished disk) into badbit.
    std::string content;
    std::array<char, 65536> chunk{};
    while (file.read(chunk.data(), chunk.size()) || file.gcount() > 0) {
        content.append(chunk.data(), static_cast<std::size_t>(file.gcount()));
    }
    if (file.bad()) {
        return Outcome::Failed(texts.LangText(MainTextId::IoError));
    }
    return content;
}

void IntelHex::Report(int labelId, const std::string& text) {
    reporter_.ShowStatus(Reporter::kResultPanel, texts_.LangText(labelId) + text);
}

bool IntelHex::ImportHexFile(const std::filesystem::path& name, std::int32_t highest,
                             std::span<std::uint8_t, kImageSize> spare) {
    const Result<std::string> content = ReadHexFileText(name, texts_);
    if (!content) {
        Report(MainTextId::HexImport, content.reason() + name.filename().string());
        return false;
    }
    return ImportHexData(*content, highest, spare);
}

bool IntelHex::ImportHexData(std::string_view content, std::int32_t highest,
                             std::span<std::uint8_t, kImageSize> spare) {
    // Addresses that no record writes stay 0xFF.
    std::fill(spare.begin(), spare.end(), 0xFF);
    // A negative highest would wrap when cast to unsigned, so the loop tests highest < 0 on its
    // own, and then any data byte is refused.
    const std::uint32_t limit = static_cast<std::uint32_t>(
        std::clamp(highest, -1, static_cast<std::int32_t>(kImageSize - 1)));
    bool asked = false;
    while (!content.empty()) {
        const std::string_view line = TakeLine(content);

        // Only the first header line asks; a cancel ends the import with false and without a
        // status line, and later header lines are skipped silently.
        if (line.find('[') != std::string_view::npos) {
            if (!asked) {
                asked = true;
                if (prompts_.Ask(PromptKind::Warning,
                                 texts_.LangText(MainTextId::ParameterFileQuestion),
                                 PromptButtons::YesCancel) != PromptAnswer::Yes) {
                    return false;
                }
            }
            continue;
        }
        // The end record and every record whose type is not "00" are skipped; a line too short to
        // reach the type field also gives a type other than "00".
        if (line.find(kHexEndRecord) != std::string_view::npos ||
            Chars(line, kTypePos, 2) != "00") {
            continue;
        }
        const std::uint32_t count = Field(line, kCountPos, 2) & 0xFFFF;
        const std::uint32_t address = Field(line, kAddressPos, 4) & 0xFFFF;
        // The first byte above limit stops the whole import, while the bytes of the record before
        // it are already stored: with highest 0x7BFF, a 16-byte record at 0x7BF8 fails at 0x7C00.
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t at = address + i;
            if (highest < 0 || at > limit) {
                Report(MainTextId::HexImport,
                       Format(texts_.LangText(MainTextId::AddressTooHigh).c_str(), at));
                return false;
            }
            spare[at] = static_cast<std::uint8_t>(Field(line, kDataPos + 2 * i, 2));
        }
    }
    return true;
}

bool IntelHex::ExportHexData(const std::filesystem::path& name, std::int32_t first,
                             std::int32_t last, std::span<const std::uint8_t, kImageSize> spare) {
    const std::string shownName = name.string();
    WholeFile file(name);
    if (file.error()) {
        Report(MainTextId::HexExport, texts_.LangText(MainTextId::CannotOpenFile) + shownName);
        return false;
    }
    // A true result from Write or Commit counts as a failure, and Commit is not called after a
    // Write that failed.
    if (file.Write(HexExportText(spare, first, last)) || file.Commit()) {
        Report(MainTextId::HexExport, texts_.LangText(MainTextId::IoError) + shownName);
        return false;
    }
    return true;
}

} // namespace flow

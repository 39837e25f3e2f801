#pragma once

#include "core/outcome.h"
#include "core/prompts.h"
#include "core/reporter.h"
#include "core/texts.h"
#include "device/mem_images.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace flow {

inline constexpr std::string_view kHexEndRecord = ":00000001FF";
// What the HEX save dialogs append to a name typed without an extension.
inline constexpr std::string_view kHexDefaultExt = "hex";
inline constexpr int kHexLineBytes = 16;

// Record layout by character position: ':' count(1..2) address(3..6) type(7..8) data(9..).
namespace HexRecord {
inline constexpr std::size_t kCountPos = 1;
inline constexpr std::size_t kAddressPos = 3;
inline constexpr std::size_t kTypePos = 7;
inline constexpr std::size_t kDataPos = 9;

// Characters pos .. pos + len - 1 of a record line, as far as the line reaches.
std::string_view Chars(std::string_view line, std::size_t pos, std::size_t len);
// Those characters read leniently as hexadecimal.
std::uint32_t Field(std::string_view line, std::size_t pos, std::size_t len);
} // namespace HexRecord

// The whole text of a HEX file, or why it could not be read (in words to put before the file's
// name).
Result<std::string> ReadHexFileText(const std::filesystem::path& name, const Texts& texts);

// One data record of 16 bytes as we write it, without the line end: ":10AAAA00" + data + sum.
std::string HexDataRecord(std::uint16_t address, std::span<const std::uint8_t, kHexLineBytes> data);

// The file text of whole 16-byte lines from the line of `first` to the line of `last` (clipped to
// the image), then the end record; lines end in CR LF.
std::string HexExportText(std::span<const std::uint8_t, kImageSize> image, std::int32_t first,
                          std::int32_t last);

// Intel HEX memory images on disk. The reader is lenient in the way existing files need: only
// data records count, their checksums are not checked, extended address records do not move
// data (every address is 16 bits), and a malformed digit reads as 0. It never stores above
// `highest`, which itself is held inside the image.
class IntelHex {
public:
    IntelHex(const Texts& texts, Reporter& reporter, Prompts& prompts)
        : texts_(texts), reporter_(reporter), prompts_(prompts) {}

    // Fills `spare` with 0xFF and then with the file's data.
    bool ImportHexFile(const std::filesystem::path& name, std::int32_t highest,
                       std::span<std::uint8_t, kImageSize> spare);
    // As ImportHexFile on text already read. Lines end in LF, CR LF or CR. A line with "[" marks
    // a parameter file: the first one asks whether to go on.
    bool ImportHexData(std::string_view content, std::int32_t highest,
                       std::span<std::uint8_t, kImageSize> spare);
    // Writes HexExportText to `name`, replacing the file.
    bool ExportHexData(const std::filesystem::path& name, std::int32_t first, std::int32_t last,
                       std::span<const std::uint8_t, kImageSize> spare);

private:
    void Report(int labelId, const std::string& text);

    const Texts& texts_;
    Reporter& reporter_;
    Prompts& prompts_;
};

} // namespace flow

/*
 * Backs the boot page. It maps each memory space to its status texts, renders an image as a hex
 * dump with a separator before the boot sector, and parses address fields. BootPage acts on the
 * checked space's image and start/end range in the shared DeviceMemory, and EditChange stores that
 * range for the memory buttons. The HEX buttons stage the image in SpareImage around IntelHex.
 */
#include "device/boot_page.h"

#include "core/bits.h"
#include "core/format.h"
#include "core/main_text_ids.h"
#include "core/numbers.h"
#include "device/mem_commands.h"
#include "link/link.h"

#include <algorithm>

namespace flow {

namespace {

// The text ids are listed in the field order read, write, erase, verify.
constexpr MemLabels kCodeLabels{273, 277, 276, 278};
constexpr MemLabels kSramLabels{303, 306, 308, 311};
constexpr MemLabels kEepromLabels{304, 307, 309, 312};

constexpr std::size_t kDumpBytes = 16;

} // namespace

const MemLabels& MemLabelsOf(MemSpace space) {
    switch (space) {
    case MemSpace::Sram:
        return kSramLabels;
    case MemSpace::Eeprom:
        return kEepromLabels;
    case MemSpace::Code:
        break;
    }
    return kCodeLabels;
}

std::string DumpLine(std::span<const std::uint8_t> image, std::size_t index) {
    const std::size_t at = index * kDumpBytes;
    std::string line = Format("%4.4x: ", static_cast<unsigned>(at));
    // The bound on image.size() makes a last, partial line shorter. Index 3 gives "0030: "
    // followed by the bytes 48 to 63.
    for (std::size_t i = at; i < at + kDumpBytes && i < image.size(); ++i) {
        line += Format("%2.2x ", static_cast<unsigned>(image[i]));
    }
    return line;
}

BootDump ListBoxBoot(const DeviceMemory& memory, MemSpace space) {
    const std::span<const std::uint8_t> image = memory.Image(space);
    const std::size_t imageLines = image.size() / kDumpBytes;
    std::size_t lineCount = imageLines;
    std::size_t separatorAt = imageLines + 1; // none
    if (space == MemSpace::Code) {
        // A boot sector reported near the top of the address space ends beyond the image.
        lineCount = std::min<std::size_t>(
            static_cast<std::size_t>(std::max(memory.BootEndAddr, 0)) / kDumpBytes + 1, imageLines);
        separatorAt = static_cast<std::size_t>(std::max(memory.BootStartAddr, 0)) / kDumpBytes;
    }
    BootDump dump;
    dump.lines.reserve(lineCount + 1);
    for (std::size_t k = 0; k < lineCount; ++k) {
        // Inserting the separator shifts every later line down by one in dump.lines, and topLine
        // corrects for that below.
        if (k == separatorAt) {
            dump.lines.emplace_back(kBootSectorSeparator);
        }
        dump.lines.push_back(DumpLine(image, k));
    }
    const auto startLine =
        static_cast<std::size_t>(std::max(memory.StartAddr(space), 0)) / kDumpBytes;
    // A start line at or past the separator moves down one to skip it. The result is held to the
    // last line, or to 0 for an empty list.
    dump.topLine = std::min(startLine + (startLine >= separatorAt ? 1 : 0),
                            dump.lines.empty() ? 0 : dump.lines.size() - 1);
    return dump;
}

std::int32_t AddressFromEdit(std::string_view text, MemSpace space) {
    // Bits above 16 are dropped before the clamp, so "12345" becomes 0x2345, which is then held to
    // at most the space's highest address.
    const auto value = static_cast<std::int32_t>(HexStrToInt(text) & 0xFFFF);
    return std::min(value, GetMaxMem(space));
}

std::string AddressText(std::int32_t address) {
    return Format("%4.4x", static_cast<unsigned>(address));
}

void BootPage::Report(int labelId, const std::string& text) {
    link_.reporter().ShowStatus(Reporter::kResultPanel, Label(labelId) + text);
}

void BootPage::EditChange(std::string_view startText, std::string_view endText) {
    memory_.StartAddr(checked) = AddressFromEdit(startText, checked);
    memory_.EndAddr(checked) = AddressFromEdit(endText, checked);
}

bool BootPage::BTMemReadClick(std::uint8_t address) {
    return ReadMem(link_, memory_, address, memory_.StartAddr(checked), memory_.EndAddr(checked),
                   Label(MemLabelsOf(checked).read), checked);
}

bool BootPage::BTMemWriteClick(std::uint8_t address) {
    return WriteMem(link_, memory_, address, memory_.StartAddr(checked), memory_.EndAddr(checked),
                    Label(MemLabelsOf(checked).write), checked);
}

bool BootPage::BTMemEraseClick(std::uint8_t address, std::uint32_t typeFlags) {
    const std::int32_t start = memory_.StartAddr(checked);
    const std::int32_t end = memory_.EndAddr(checked);
    const std::string label = Label(MemLabelsOf(checked).erase);
    // SRAM is always erased by filling the image with 0xFF and writing it, and so is EEPROM unless
    // the type has flag bit 14. Code flash and EEPROM with that bit go to EraseMem instead.
    const bool fillAndWrite = checked == MemSpace::Sram || (checked == MemSpace::Eeprom &&
                                                            !BitIsSet(kFlagHighEeprom, typeFlags));
    if (!fillAndWrite) {
        return EraseMem(link_, address, start, end, label, checked);
    }
    const std::span<std::uint8_t> image = memory_.Image(checked);
    // The fill only runs on an ordered range that lies inside the space. Otherwise the image stays
    // as it is, and WriteMem still gets the same range.
    if (start >= 0 && start <= end && end <= GetMaxMem(checked)) {
        std::fill(image.begin() + start, image.begin() + end + 1, 0xFF);
    }
    return WriteMem(link_, memory_, address, start, end, label, checked);
}

bool BootPage::BTMemVerifyClick(std::uint8_t address) {
    const MemLabels& labels = MemLabelsOf(checked);
    return VerifyMem(link_, memory_, address, memory_.StartAddr(checked), memory_.EndAddr(checked),
                     checked, Label(labels.read), Label(labels.verify));
}

bool BootPage::BTOpenFileHexClick(const std::filesystem::path& file) {
    memory_.HexFileName = file.string();
    Report(MainTextId::HexImport, file.filename().string());
    // The image takes what the import got as far as it came. A file that could not be read at
    // all leaves SpareImage untouched, so it starts as the image: stale buffer contents from
    // an earlier operation must not land in the image.
    const std::span<std::uint8_t> image = memory_.Image(checked);
    std::copy(image.begin(), image.end(), memory_.SpareImage().begin());
    const bool ok = hex_.ImportHexFile(file, GetMaxMem(checked), memory_.SpareImage());
    if (ok) {
        Report(MainTextId::HexImport, link_.texts().LangText(MainTextId::Okay));
    }
    // The image is refilled whether or not the import succeeded. SpareImage must hold at least
    // image.size() bytes, both here and at the copy above.
    std::copy_n(memory_.SpareImage().begin(), image.size(), image.begin());
    return ok;
}

bool BootPage::BTSaveHexFileClick(const std::filesystem::path& file) {
    const std::span<const std::uint8_t> image = memory_.Image(checked);
    std::copy(image.begin(), image.end(), memory_.SpareImage().begin());
    memory_.HexFileName = file.string();
    Report(MainTextId::HexExport, memory_.HexFileName);
    // HexFileName and the first report change before the export, so a failed export still leaves
    // the new name in memory.
    const bool ok = hex_.ExportHexData(file, 0, GetMaxMem(checked), memory_.SpareImage());
    if (ok) {
        Report(MainTextId::HexExport, link_.texts().LangText(MainTextId::Okay));
    }
    return ok;
}

} // namespace flow

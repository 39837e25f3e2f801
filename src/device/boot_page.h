#pragma once

#include "core/prompts.h"
#include "device/intel_hex.h"
#include "device/mem_images.h"
#include "link/link.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace flow {

// The status texts of the boot page's memory buttons, per space.
struct MemLabels {
    int read;
    int write;
    int erase;
    int verify;
};
const MemLabels& MemLabelsOf(MemSpace space);

// Type flag bit 14: the EEPROM of such types is not erased by filling and writing it.
inline constexpr int kFlagHighEeprom = 14;

// What the boot page's list shows: one line per 16 bytes, "AAAA: " and 16 times "BB ".
struct BootDump {
    std::vector<std::string> lines;
    std::size_t topLine = 0; // the line that holds the start of the space's range
};

inline constexpr std::string_view kBootSectorSeparator =
    "-----------------------------------------------------";

// Line `index` (address 16 * index) of an image.
std::string DumpLine(std::span<const std::uint8_t> image, std::size_t index);

// The list of the space's image. Code flash shows the lines up to the end of the boot sector,
// with the separator before the boot sector's first line; SRAM 4096 lines, EEPROM 32.
BootDump ListBoxBoot(const DeviceMemory& memory, MemSpace space);

// An address field's text as the page takes it: lenient hexadecimal, cut to 16 bits, held to
// the space's highest address.
std::int32_t AddressFromEdit(std::string_view text, MemSpace space);
// How address fields show an address ("%4.4x").
std::string AddressText(std::int32_t address);

// The operations behind the boot page's buttons. They work on the checked space and its range
// in `memory`; the file buttons take the file the front end's dialog chose.
class BootPage {
public:
    BootPage(Link& link, DeviceMemory& memory, Prompts& prompts)
        : link_(link), memory_(memory), hex_(link.texts(), link.reporter(), prompts) {}

    MemSpace checked = MemSpace::Code;

    // The address fields lost the focus (or a space was checked).
    void EditChange(std::string_view startText, std::string_view endText);

    bool BTMemReadClick(std::uint8_t address);
    bool BTMemWriteClick(std::uint8_t address);
    // Code flash is erased block by block; SRAM and EEPROM are filled with 0xFF and written.
    // For types with flag bit 14 no EEPROM erase command is known, so that erase is refused.
    bool BTMemEraseClick(std::uint8_t address, std::uint32_t typeFlags);
    bool BTMemVerifyClick(std::uint8_t address);

    // HEX file into the checked space's image (also after a failed import, as far as it got).
    bool BTOpenFileHexClick(const std::filesystem::path& file);
    // The checked space's whole image into a HEX file.
    bool BTSaveHexFileClick(const std::filesystem::path& file);

    IntelHex& hex() { return hex_; }

private:
    std::string Label(int id) const { return link_.texts().LangText(id); }
    void Report(int labelId, const std::string& text);

    Link& link_;
    DeviceMemory& memory_;
    IntelHex hex_;
};

} // namespace flow

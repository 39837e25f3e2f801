#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace flow {

// The sensor's memory spaces as the boot page numbers them.
enum class MemSpace : std::uint8_t { Code = 1, Sram = 2, Eeprom = 3 };

inline constexpr std::size_t kImageSize = 0x10000;
inline constexpr std::size_t kEepromImageSize = 512;
inline constexpr std::int32_t kBootSectorSize = 1024;

// The highest address of a space: what its image holds.
std::int32_t GetMaxMem(MemSpace space);

// The program's copies of the sensor's memories: byte k of an image mirrors device address k.
// Besides the three spaces there is SpareImage, the scratch buffer of verify, HEX files and
// parameter comparisons. Each space has an address range (ends inclusive) that the boot page
// and its callers work on, and the boot sector of the code flash shapes the dump.
class DeviceMemory {
public:
    DeviceMemory();

    std::span<std::uint8_t, kImageSize> CodeImage() {
        return std::span<std::uint8_t, kImageSize>(code_);
    }
    std::span<std::uint8_t, kImageSize> SramImage() {
        return std::span<std::uint8_t, kImageSize>(sram_);
    }
    std::span<std::uint8_t, kEepromImageSize> EepromImage() {
        return std::span<std::uint8_t, kEepromImageSize>(eeprom_);
    }
    std::span<std::uint8_t, kImageSize> SpareImage() {
        return std::span<std::uint8_t, kImageSize>(spare_);
    }

    std::span<std::uint8_t> Image(MemSpace space);
    std::span<const std::uint8_t> Image(MemSpace space) const;
    std::int32_t& StartAddr(MemSpace space);
    std::int32_t& EndAddr(MemSpace space);
    std::int32_t StartAddr(MemSpace space) const;
    std::int32_t EndAddr(MemSpace space) const;

    std::int32_t CodeStartAddr = 0;
    std::int32_t CodeEndAddr = 0xFBFF;
    std::int32_t SramStartAddr = 0;
    std::int32_t SramEndAddr = 0xFFFF;
    std::int32_t EepromStartAddr = 0;
    std::int32_t EepromEndAddr = 0x1FF;
    std::int32_t BootStartAddr = 0xFC00;
    std::int32_t BootEndAddr = 0xFFFF;

    // The last file chosen in a HEX or parameter file dialog.
    std::string HexFileName;

private:
    std::vector<std::uint8_t> code_;
    std::vector<std::uint8_t> sram_;
    std::vector<std::uint8_t> eeprom_;
    std::vector<std::uint8_t> spare_;
};

} // namespace flow

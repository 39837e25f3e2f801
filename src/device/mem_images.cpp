/*
 * Maps each memory space to its image buffer, its highest address and its editable start and end
 * fields, so callers can pick any of them by MemSpace alone. The four buffers start filled with
 * 0xFF.
 */
#include "device/mem_images.h"

namespace flow {

// Code and SRAM end at 0xFFFF and EEPROM at 0x1FF; a value outside the enum gives 0.
std::int32_t GetMaxMem(MemSpace space) {
    switch (space) {
    case MemSpace::Code:
    case MemSpace::Sram:
        return static_cast<std::int32_t>(kImageSize - 1);
    case MemSpace::Eeprom:
        return static_cast<std::int32_t>(kEepromImageSize - 1);
    }
    return 0;
}

DeviceMemory::DeviceMemory()
    : code_(kImageSize, 0xFF), sram_(kImageSize, 0xFF), eeprom_(kEepromImageSize, 0xFF),
      spare_(kImageSize, 0xFF) {}

// Code, and any value outside the enum, fall through to the code image.
std::span<std::uint8_t> DeviceMemory::Image(MemSpace space) {
    switch (space) {
    case MemSpace::Sram:
        return sram_;
    case MemSpace::Eeprom:
        return eeprom_;
    case MemSpace::Code:
        break;
    }
    return code_;
}

// The const overloads go through the non-const ones, so each mapping lives in one switch.
std::span<const std::uint8_t> DeviceMemory::Image(MemSpace space) const {
    return const_cast<DeviceMemory*>(this)->Image(space);
}

std::int32_t& DeviceMemory::StartAddr(MemSpace space) {
    switch (space) {
    case MemSpace::Sram:
        return SramStartAddr;
    case MemSpace::Eeprom:
        return EepromStartAddr;
    case MemSpace::Code:
        break;
    }
    return CodeStartAddr;
}

std::int32_t& DeviceMemory::EndAddr(MemSpace space) {
    switch (space) {
    case MemSpace::Sram:
        return SramEndAddr;
    case MemSpace::Eeprom:
        return EepromEndAddr;
    case MemSpace::Code:
        break;
    }
    return CodeEndAddr;
}

std::int32_t DeviceMemory::StartAddr(MemSpace space) const {
    return const_cast<DeviceMemory*>(this)->StartAddr(space);
}

std::int32_t DeviceMemory::EndAddr(MemSpace space) const {
    return const_cast<DeviceMemory*>(this)->EndAddr(space);
}

} // namespace flow

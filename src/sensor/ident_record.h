#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace flow {

inline constexpr std::size_t kLongIdentSize = 80;
inline constexpr std::size_t kShortIdentSize = 11;
inline constexpr std::size_t kScratchPadSize = 32;

// The sensor's identification record (EEPROM address 0) as the program keeps it. The defaults
// are those of an unknown sensor; -1 means all bits set.
struct IdentRecord {
    std::uint8_t DeviceAddr = 1;
    std::uint8_t SensorId = 255;
    std::uint8_t Series = 255;
    std::uint8_t SubType = 255;
    std::uint8_t Model = 255;
    std::uint8_t Reserved5 = 255;
    std::uint16_t Hardware = 0xFFFF;
    std::int32_t SerialNo = -1;
    std::uint16_t Software = 0xFFFF;
    std::int32_t AppAddr = -1;
    std::int32_t ParamAddr = -1;
    std::uint16_t ParamSize = 0;
    std::int32_t VarAddr = -1;
    std::int32_t M0TabCh1 = -1;
    std::int32_t M0TabCh2 = -1;
    std::int32_t BootAddr = -1;
    std::uint16_t BootVersion = 0xFFFF;
    std::uint16_t McuType = 0xFFFF;
    std::uint8_t BootType = 255;
    // Single-byte characters, copied byte for byte.
    std::array<std::uint8_t, kScratchPadSize> ScratchPad = BlankScratchPad();

    static constexpr std::array<std::uint8_t, kScratchPadSize> BlankScratchPad() {
        std::array<std::uint8_t, kScratchPadSize> blanks{};
        blanks.fill(' ');
        return blanks;
    }

    bool operator==(const IdentRecord&) const = default;
};

void ResetIdentRecord(IdentRecord& record);

// Decodes the first 80 bytes of an EEPROM image (bytes missing from a shorter span count as
// 0xFF). The form is told by bytes 22..23: FF FF marks the short form of older firmware.
void ParseIdentRecord(std::span<const std::uint8_t> image, IdentRecord& record);

// Encodes `record` into the start of `image`: all 80 bytes in the long form, bytes 0..10 in the
// short form. `image` holds at least as many bytes as the form needs.
void BuildIdentRecord(const IdentRecord& record, bool longForm, std::span<std::uint8_t> image);

} // namespace flow

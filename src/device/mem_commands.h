#pragma once

#include "device/mem_images.h"
#include "link/link.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace flow {

inline constexpr int kMemBlockSize = 64;

// What a closing line adds when blocks had to be asked again: " (retries: 3)"; nothing for 0.
std::string RetriesNote(const Texts& texts, int retries);

// Move an address range (ends inclusive) between an image of `memory` and the sensor at
// `address`, in blocks of at most 64 bytes on 64-byte boundaries, the highest block first. Every
// step reports one line that begins with `label`; the first failure ends the operation, and the
// blocks done until then stay done. They return true only when the whole range was done. They
// do not enter the boot loader. `link.StopBetweenBlocks` may end a walk before any block. With
// `link.retry` a block whose reply fails its checks is asked again (a write by reading the block
// back, never by writing it twice), and the closing line counts the retries.

// Sensor to image. A reply's data go where the reply says, and never outside the image.
bool ReadMem(Link& link, DeviceMemory& memory, std::uint8_t address, std::int32_t start,
             std::int32_t end, std::string_view label, MemSpace space);

// Image to sensor. Code flash takes whole blocks only.
bool WriteMem(Link& link, DeviceMemory& memory, std::uint8_t address, std::int32_t start,
              std::int32_t end, std::string_view label, MemSpace space);

// Erases whole blocks of the code flash; the image is not touched. Other spaces are refused.
bool EraseMem(Link& link, std::uint8_t address, std::int32_t start, std::int32_t end,
              std::string_view label, MemSpace space);

// Reads the range and compares it with the image; the image is left as it was, also when the
// verify fails. Uses SpareImage for the saved copy.
bool VerifyMem(Link& link, DeviceMemory& memory, std::uint8_t address, std::int32_t start,
               std::int32_t end, MemSpace space, std::string_view readLabel,
               std::string_view verifyLabel);

} // namespace flow

#pragma once

#include <cstdint>
#include <span>

namespace flow {

// Command codes of the sensor protocol.
namespace Cmd {
inline constexpr std::uint8_t ReadCode = 0x11;
inline constexpr std::uint8_t WriteSram = 0x12;
inline constexpr std::uint8_t WriteCode = 0x13;
inline constexpr std::uint8_t EraseCode = 0x14;
inline constexpr std::uint8_t BootIdent = 0x15;
inline constexpr std::uint8_t Restart = 0x16;
inline constexpr std::uint8_t ReadSram = 0x17;
inline constexpr std::uint8_t WriteEeprom = 0x18;
inline constexpr std::uint8_t ReadEeprom = 0x19;
inline constexpr std::uint8_t StartBoot = 0x22;
inline constexpr std::uint8_t ReadIdent = 0x25;
inline constexpr std::uint8_t Ping = 0x29;
inline constexpr std::uint8_t SetBreaks = 0x2B;
inline constexpr std::uint8_t GetBreaks = 0x2C;
inline constexpr std::uint8_t CalOut = 0x2D;
inline constexpr std::uint8_t Zero = 0x33;
inline constexpr std::uint8_t ZeroDirect = 0x34;
inline constexpr std::uint8_t MeasType1 = 0x35;
inline constexpr std::uint8_t MeasType2 = 0x36;
inline constexpr std::uint8_t MeasType5 = 0x37;
inline constexpr std::uint8_t ResetVolume = 0x39;
inline constexpr std::uint8_t MeasType3 = 0x3A;
inline constexpr std::uint8_t MeasType4 = 0x3C;
inline constexpr std::uint8_t MeasExtended = 0x3F;
} // namespace Cmd

// Frame layout: address byte, 16-bit big-endian total length, command, payload, checksum.
inline constexpr int kFrameHeaderSize = 4;
inline constexpr int kShortFrameSize = 5; // a request without payload
inline constexpr std::uint8_t kRequestStart = 0xF0;
inline constexpr std::uint8_t kAckHigh = 0x10;
inline constexpr std::uint8_t kMaxDeviceAddress = 12;

// The 6-bit checksum over the bytes from offset 1 to L - 2, L read from bytes 1 and 2 of the
// frame. Bytes beyond the given span are not read.
std::uint8_t GetFrameCheckSum(std::span<const std::uint8_t> frame);

// Writes address, length and command to the start of `frame` and the checksum to its byte
// L - 1; the payload must already stand in bytes 4 .. L - 2. Needs 5 <= L <= frame.size().
void BuildFrame(std::span<std::uint8_t> frame, std::uint8_t address, std::uint8_t command, int L);

} // namespace flow

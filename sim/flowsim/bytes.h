#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Byte order helpers of the wire protocol: numbers inside records, the parameter block and the
// identification record are little-endian; frame lengths and memory addresses are big-endian.
namespace flowsim {

std::uint16_t GetLe16(std::span<const std::uint8_t> bytes, std::size_t at);
std::uint32_t GetLe32(std::span<const std::uint8_t> bytes, std::size_t at);
std::uint16_t GetBe16(std::span<const std::uint8_t> bytes, std::size_t at);
std::uint32_t GetBe24(std::span<const std::uint8_t> bytes, std::size_t at);

void SetLe16(std::span<std::uint8_t> bytes, std::size_t at, std::uint16_t value);
void SetLe32(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value);

void AppendLe16(std::vector<std::uint8_t>& out, std::uint16_t value);
void AppendLe32(std::vector<std::uint8_t>& out, std::uint32_t value);
void AppendBe16(std::vector<std::uint8_t>& out, std::uint16_t value);
void AppendBe24(std::vector<std::uint8_t>& out, std::uint32_t value);

std::uint32_t FloatBits(float value);
float BitsToFloat(std::uint32_t bits);

// Nearest integer (ties to even), held to the int32 range; NaN gives 0.
std::int32_t RoundToInt32(double value);
// As RoundToInt32, for 16-bit fields.
std::int16_t RoundToInt16(double value);

} // namespace flowsim

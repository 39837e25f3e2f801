#pragma once

#include "parameters/block_type.h"
#include "parameters/parameter_record.h"

#include <cstdint>
#include <optional>
#include <span>

namespace flow {

// Directions of a block move.
inline constexpr int kUnpack = 1; // image -> record
inline constexpr int kPack = 2;   // record -> image

// Moves single fields between a record and the image of the code flash, which is indexed by
// device address. A field whose last byte would lie above 0xFFFF (or beyond the image) is left
// alone; so is every field when the direction is neither kUnpack nor kPack.
class BlockMover {
public:
    BlockMover(std::span<std::uint8_t> image, std::uint32_t base, int direction, bool swap);

    void MoveByte(std::uint32_t offset, std::uint8_t& field);
    void MoveWord(std::uint32_t offset, std::uint16_t& field);
    void MoveSmallInt(std::uint32_t offset, std::int16_t& field);
    void MoveInteger(std::uint32_t offset, std::int32_t& field);
    void MoveInteger(std::uint32_t offset, Dual32& field);
    void MoveLongWord(std::uint32_t offset, std::uint32_t& field);
    void MoveSingle(std::uint32_t offset, float& field);

private:
    void MoveBytes(std::uint32_t offset, void* field, std::size_t width);

    std::span<std::uint8_t> image_;
    std::uint32_t base_;
    int direction_;
    bool swap_;
};

// Packs (kPack) the record into the block of `image` at type.acp, or unpacks (kUnpack) the block
// into the record. Packing first fills the block's psize bytes with 0xFF, unpacking fills the
// whole record with 0xFF, so reserved bytes and record bytes no field covers read 0xFF. The
// linearisation rows moved depend on type flag bit 18 only. `swap` exchanges the byte order of
// every 16- and 32-bit field; the program's blocks are little-endian and use MoveMvP.
void MoveMvP8(ParameterRecord& record, int direction, bool swap, std::span<std::uint8_t> image,
              const BlockType& type);
void MoveMvP(ParameterRecord& record, int direction, std::span<std::uint8_t> image,
             const BlockType& type);

// The block offset of the first field that would pack a NaN or an infinity: a single, or a dual32
// on types that code it as a single (flag bit 20); only the table rows the type moves count.
// Nothing when every number is finite. No such value may reach a sensor.
std::optional<std::uint32_t> FindNonFiniteField(ParameterRecord record, const BlockType& type);

// The block checksum: the complement of the 8-bit sum of image bytes start+1 .. start+size-1.
// 0 when the block would pass address 0xFFFF (or the image); 0xFF for a size of 0 or 1.
std::uint8_t GetParCheckSum8(std::span<const std::uint8_t> image, std::int32_t start,
                             std::int32_t size);

} // namespace flow

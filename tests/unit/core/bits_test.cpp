/*
 * Checks SetBit, ClearBit, ToggleBit and BitIsSet on an 8-bit byte and a 32-bit word; each takes
 * the bit index first and returns the new value.
 */
#include "core/bits.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace flow {
namespace {

TEST(Bits, SetClearToggleAndTest) {
    std::uint8_t byte = 0x00;
    byte = SetBit(7, byte);
    EXPECT_EQ(byte, 0x80);
    EXPECT_TRUE(BitIsSet(7, byte));
    EXPECT_FALSE(BitIsSet(3, byte));
    // 0x80 with bit 3 toggled on is 0x80 | 0x08 = 0x88.
    byte = ToggleBit(3, byte);
    EXPECT_EQ(byte, 0x88);
    byte = ToggleBit(7, byte);
    EXPECT_EQ(byte, 0x08);
    byte = ClearBit(3, byte);
    EXPECT_EQ(byte, 0x00);
}

TEST(Bits, WorkOnTheHighBitsOfTypeFlags) {
    std::uint32_t flags = 0;
    // Bits 31 and 20 give 0x80000000 + 0x00100000 = 0x80100000, so bits above 16 work too.
    flags = SetBit(31, flags);
    flags = SetBit(20, flags);
    EXPECT_EQ(flags, 0x80100000u);
    EXPECT_TRUE(BitIsSet(20, flags));
    EXPECT_EQ(ClearBit(31, flags), 0x00100000u);
}

} // namespace
} // namespace flow

#pragma once

#include "core/bits.h"

#include <cstdint>

namespace flow {

// What the selected sensor type says about its parameter block: its feature bits and where the
// block lies in the code flash. The type table fills it; the parameter code only reads it.
struct BlockType {
    std::uint32_t flags = 0;
    std::int32_t acp = 0;
    std::int32_t psize = 0;

    bool Output2() const { return BitIsSet(2, flags); }
    bool Output1() const { return BitIsSet(5, flags); }
    bool ExtendedAddress() const { return BitIsSet(14, flags); }
    bool LongTables() const { return BitIsSet(18, flags); }
    bool RefTime() const { return BitIsSet(19, flags); }
    bool FloatValues() const { return BitIsSet(20, flags); }
    bool Rs485Block() const { return BitIsSet(22, flags); }
    // Index of the last linearisation row in use.
    int LinTabLastRow() const { return LongTables() ? 31 : 9; }
};

} // namespace flow

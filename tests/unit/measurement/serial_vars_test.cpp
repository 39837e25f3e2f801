/*
 * Checks SerialVarSlots: the standard selection of ids and abbreviations, how SlotsInUse counts,
 * what SelectSerialVariable does with an unknown id or a slot out of range, and that each
 * catalogue entry's type follows bit 0x80 of its id.
 */
#include "measurement/serial_vars.h"

#include <gtest/gtest.h>

namespace flow {
namespace {

TEST(SerialVars, StandardSelection) {
    const SerialVarSlots slots;
    const std::array<std::string_view, 8> abbr{"flow_f_uls", "temp_k", "vol_f", "io_flags",
                                               "curr1",      "frq",    "",      ""};
    for (int k = 0; k < SerialVarSlots::kSlotCount; ++k) {
        EXPECT_EQ(slots[k].id, SerialVarSlots::kStandardSelection[static_cast<std::size_t>(k)]);
        EXPECT_EQ(slots[k].abbr, abbr[static_cast<std::size_t>(k)]);
    }
    // Six of the eight standard slots hold a variable.
    EXPECT_EQ(slots.SlotsInUse(), 6);
}

TEST(SerialVars, EmptySlotsInBetweenStillCount) {
    SerialVarSlots slots;
    const std::array<std::int32_t, 8> ids{129, 0, 27, 0, 0, 0, 0, 0};
    for (int k = 0; k < 8; ++k) {
        slots.SelectSerialVariable(k, ids[static_cast<std::size_t>(k)]);
    }
    // The count runs to the last slot in use, so ids 129, 0, 27 give 3 even though slot 1 is
    // empty.
    EXPECT_EQ(slots.SlotsInUse(), 3);
    for (int k = 0; k < 8; ++k) {
        slots.SelectSerialVariable(k, 0);
    }
    EXPECT_EQ(slots.SlotsInUse(), 0);
}

TEST(SerialVars, UnknownIdentifierLeavesTheSlot) {
    SerialVarSlots slots;
    // 99 is not in the catalogue, so slot 2 keeps its standard id 139. Slot 8 lies past the eight
    // slots.
    slots.SelectSerialVariable(2, 99);
    EXPECT_EQ(slots[2].id, 139);
    slots.SelectSerialVariable(8, 1);
    slots.SelectSerialVariable(2, 73);
    EXPECT_EQ(slots[2].abbr, "mtime");
    EXPECT_EQ(slots[2].format, "%10d");
}

TEST(SerialVars, CatalogueIdsMatchTheirValueType) {
    for (const tP11& entry : SerialVarTable) {
        // An id with bit 0x80 set is a float, except 255.
        const bool isFloat = entry.id != 255 && (entry.id & 0x80) != 0;
        EXPECT_EQ(entry.type, isFloat ? "float" : "int") << entry.id;
    }
}

} // namespace
} // namespace flow

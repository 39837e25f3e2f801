/*
 * Checks the choice of eight serial variables for the P11 list. Clicks on a catalogue grid fill
 * the slots, and the slots convert to and from the eight-byte list kept in the settings. Grid row
 * r is catalogue entry r - 1, because row 0 is the header.
 */
#include "service/p11_selection.h"

#include <gtest/gtest.h>

namespace flow::test {
namespace {

std::array<std::int32_t, 8> Ids(const SerialVarSlots& slots) {
    std::array<std::int32_t, 8> ids{};
    for (int i = 0; i < 8; ++i) {
        ids[static_cast<std::size_t>(i)] = slots[i].id;
    }
    return ids;
}

TEST(P11Selection, ToSettingsAndBackReproducesTheSelection) {
    SerialVarSlots slots;
    PanSelP11_VarXClick(slots, 6, 35); // row 35: entry 34, internal clock
    PanSelP11_VarXClick(slots, 7, 36); // row 36: entry 35, "---" 255
    P11List list{};
    // Slots 0 to 5 keep their standard ids, and slots 6 and 7 hold the clicked 73 and 255.
    BTP11toSettingClick(slots, list);
    EXPECT_EQ(list, (P11List{129, 136, 139, 65, 28, 29, 73, 255}));
    SerialVarSlots other;
    other.SelectSerialVariable(0, 1);
    // other differs in slot 0 first, so the match shows the list overwrote that slot too.
    BTP11fromSettingClick(other, list);
    EXPECT_EQ(Ids(other), Ids(slots));
    EXPECT_EQ(other[6].abbr, "mtime");
}

TEST(P11Selection, UnknownListBytesLeaveTheirSlots) {
    SerialVarSlots slots;
    // 99 and 200 are not in the catalogue, so slots 0 and 3 keep 129 and 65. Known ids are taken
    // even when they repeat.
    BTP11fromSettingClick(slots, P11List{99, 1, 0, 200, 27, 29, 28, 65});
    EXPECT_EQ(Ids(slots), (std::array<std::int32_t, 8>{129, 1, 0, 65, 27, 29, 28, 65}));
    BTP11StandardClick(slots);
    EXPECT_EQ(Ids(slots), SerialVarSlots::kStandardSelection);
}

TEST(P11Selection, HeaderRowAndOutOfRangeClicks) {
    SerialVarSlots slots;
    // Row 0 is the header, row 37 is past the 36 entries and slot 8 is past the eight slots, so
    // all three clicks are ignored.
    PanSelP11_VarXClick(slots, 0, 0);
    PanSelP11_VarXClick(slots, 0, 37);
    PanSelP11_VarXClick(slots, 8, 2);
    EXPECT_EQ(Ids(slots), SerialVarSlots::kStandardSelection);
    PanSelP11_VarXClick(slots, 0, 2);
    EXPECT_EQ(slots[0].id, 1);
}

TEST(P11Selection, GridListsTheCatalogue) {
    const auto grid = P11SelectionGrid();
    ASSERT_EQ(grid.size(), 37U);
    EXPECT_EQ(grid[0], (std::array<std::string, 5>{"ID", "Name", "Unit", "Type", "Abbr"}));
    // Ids show as hex with a $ prefix, so $81 is 129.
    EXPECT_EQ(grid[4], (std::array<std::string, 5>{"$81", "Flow", "µl/s", "float", "flow_f_uls"}));
    EXPECT_EQ(grid[36][0], "$FF");
}

TEST(P11Selection, CalibrationTestPreparation) {
    SerialVarSlots slots;
    Settings settings;
    BTTestP11Prepare(slots, settings);
    // The preparation also sets the measurement interval index to 2.
    EXPECT_EQ(Ids(slots), (std::array<std::int32_t, 8>{1, 27, 73, 65, 28, 29, 0, 0}));
    EXPECT_EQ(settings.measIntervalIndex, 2);
}

} // namespace
} // namespace flow::test

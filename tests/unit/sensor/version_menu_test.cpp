/*
 * Tests how CreateTypeMenu builds the version menu from the Menu codes of table entries. It also
 * tests how TestValidVersion and the menu's Check, Uncheck and CheckedTag mark the current type.
 * Entry fills one fixed identity with a chosen FW, Show and Menu and computes its key. Table
 * places the entries at the front of a reset table, so every later entry is empty.
 */
#include "sensor/version_menu.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace flow {
namespace {

using Kind = VersionMenuItem::Kind;

// Only FW varies between entries, so the key is 400100002 + 100·FW; for example, FW 250 gives
// 400125002.
tSensorType Entry(int fw, int show, int menu, std::string ty = "T", std::string v = "V") {
    tSensorType t;
    t.Id = 19;
    t.Type = 4;
    t.SubTy = 1;
    t.FW = fw;
    t.Model = 2;
    t.Show = show;
    t.Menu = menu;
    t.TextTy = std::move(ty);
    t.TextV = std::move(v);
    t.VersionKey = VersionKey(t);
    return t;
}

SensorTypeTable Table(std::initializer_list<tSensorType> entries) {
    SensorTypeTable table;
    ResetTypeTable(table);
    std::ranges::copy(entries, table.begin());
    return table;
}

// The tens digit is the level: 1 is top level, 2 sits under the last top item (P1), and 3 under
// the last second-level item (P2). The units digit is the kind: 0 separator, 1 selectable, 2
// header. An item with no parent is dropped. A separator clears the parent at its own level only.
// Show 0 and Show 2 add nothing, and unknown codes are ignored. A 22 header takes its first child
// from the same entry's TextV.
TEST(VersionMenuTest, PlacesEntriesByTheirMenuCodes) {
    const SensorTypeTable table = Table({
        Entry(31, 1, 31, "orphan"),      // no P2 yet: nothing
        Entry(21, 1, 21, "no parent"),   // no P1 yet: nothing
        Entry(100, 1, 11, "Top"),        // selectable top-level item, P1
        Entry(101, 1, 21, "Sub"),        // selectable under P1, P2
        Entry(102, 1, 31, "", "Deep"),   // under P2
        Entry(103, 1, 30),               // separator under P2
        Entry(104, 1, 20),               // separator under P1, P2 none
        Entry(105, 1, 31, "", "Lost"),   // no P2: nothing
        Entry(106, 1, 22, "Hdr", "V1"),  // header under P1 with its first version, P2
        Entry(107, 0, 31, "", "Hidden"), // Show 0
        Entry(108, 2, 31, "", "Ident"),  // Show 2: identification only
        Entry(109, 1, 10),               // top separator, P1 none
        Entry(110, 1, 21, "Lost too"),   // no P1
        Entry(111, 1, 31, "", "V2"),     // P2 survives the separator
        Entry(112, 1, 12, "Group"),      // header, P1
        Entry(113, 1, 99),               // unknown code
    });
    const VersionMenu menu = CreateTypeMenu(table);
    ASSERT_EQ(menu.items.size(), 3u);
    const VersionMenuItem& top = menu.items[0];
    EXPECT_EQ(top.kind, Kind::Selectable);
    EXPECT_EQ(top.caption, "Top");
    EXPECT_EQ(top.tag, table[2].VersionKey);
    ASSERT_EQ(top.items.size(), 3u);
    EXPECT_EQ(top.items[0].caption, "Sub");
    ASSERT_EQ(top.items[0].items.size(), 2u);
    EXPECT_EQ(top.items[0].items[0].caption, "Deep");
    EXPECT_EQ(top.items[0].items[1].kind, Kind::Separator);
    EXPECT_EQ(top.items[1].kind, Kind::Separator);
    const VersionMenuItem& header = top.items[2];
    EXPECT_EQ(header.kind, Kind::Header);
    ASSERT_EQ(header.items.size(), 2u);
    EXPECT_EQ(header.items[0].caption, "V1");
    EXPECT_EQ(header.items[0].tag, table[8].VersionKey);
    EXPECT_EQ(header.items[1].caption, "V2");
    EXPECT_EQ(menu.items[1].kind, Kind::Separator);
    EXPECT_EQ(menu.items[2].kind, Kind::Header);
    EXPECT_TRUE(menu.items[2].items.empty());
    EXPECT_TRUE(menu.Visible());
}

// Code 31 with no P2 and a separator with no parent add nothing, and an empty menu is not visible.
TEST(VersionMenuTest, Code31WithoutAParentCreatesNothing) {
    const VersionMenu menu = CreateTypeMenu(Table({Entry(250, 1, 31), Entry(251, 1, 30)}));
    EXPECT_TRUE(menu.items.empty());
    EXPECT_FALSE(menu.Visible());
}

// Entries after the first one with Type -1 are never read.
TEST(VersionMenuTest, StopsAtTheFirstTypeMinusOne) {
    tSensorType end = Entry(0, 1, 10);
    end.Type = -1;
    const VersionMenu menu = CreateTypeMenu(Table({Entry(250, 1, 11), end, Entry(251, 1, 11)}));
    EXPECT_EQ(menu.items.size(), 1u);
}

// Entries 1 and 3 share FW 250 and so share a key, which puts the current type's tag on two items.
TEST(VersionMenuTest, TestValidVersionChecksTheItemOfTheCurrentType) {
    const SensorTypeTable table = Table({
        Entry(100, 1, 12, "Group"),
        Entry(250, 1, 22, "Hdr", "V2.50"),
        Entry(260, 1, 31, "", "V2.60"),
        Entry(250, 1, 31, "", "V2.50 again"),
        Entry(270, 2, 31, "", "ident only"),
    });
    VersionMenu menu = CreateTypeMenu(table);
    EXPECT_TRUE(TestValidVersion(table, table[1], menu));
    // Below the top level the last match stays checked.
    EXPECT_FALSE(menu.items[0].items[0].items[0].checked);
    EXPECT_TRUE(menu.items[0].items[0].items[2].checked);
    EXPECT_EQ(menu.CheckedTag(), table[1].VersionKey);

    // A Show 2 entry has no item, so the check fails and leaves the marks alone. Changing Model
    // changes the key, so nothing matches.
    EXPECT_FALSE(TestValidVersion(table, table[4], menu)) << "no item for Show 2";
    EXPECT_TRUE(menu.items[0].items[0].items[2].checked) << "nothing changed";
    tSensorType unknown = table[2];
    unknown.Model = 9;
    EXPECT_FALSE(TestValidVersion(table, unknown, menu));

    // Check takes a path of indices. It refuses a header or an index past the end, and after
    // Uncheck, CheckedTag reads -1.
    ASSERT_TRUE(menu.Check({0, 0, 1}));
    EXPECT_EQ(menu.CheckedTag(), table[2].VersionKey);
    EXPECT_FALSE(menu.Check({0, 0})) << "a header";
    EXPECT_FALSE(menu.Check({3}));
    menu.Uncheck();
    EXPECT_EQ(menu.CheckedTag(), -1);
}

} // namespace
} // namespace flow

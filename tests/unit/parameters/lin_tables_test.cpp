/*
 * Tests the linearisation table helpers on records filled from BuiltInStandardValues: copying one
 * table onto the other, sorting rows and the rising-order check, and the text grid that shows a
 * table, goes to and from the clipboard and stores edited cells back. kLast is the last row in
 * use, so rows 0..9 take part.
 */
#include "parameters/lin_tables.h"
#include "parameters/standard_values.h"

#include <gtest/gtest.h>

#include <limits>

namespace flow {
namespace {

constexpr BlockType kIntegerType{0x00001FFF, 0xFA00, 512};
constexpr int kLast = 9;

TEST(LinTables, SamePosCopiesEveryRow) {
    ParameterRecord r = BuiltInStandardValues(kIntegerType);
    r.F_linTabPos.meas[20] = 7.0F;
    r.F_linTabNeg.meas[0] = 99.0F;
    // Every row is copied, row 20 included, not just rows 0..kLast; the standard positive meas[0]
    // of 100 replaces the 99.
    F_LinTabMakeSameChart(r, LinTableId::Positive);
    EXPECT_EQ(r.F_linTabNeg.meas[20], 7.0F);
    EXPECT_EQ(r.F_linTabNeg.meas[0], 100.0F);
    r.F_linTabNeg.real[3] = 1.0F;
    F_LinTabMakeSameChart(r, LinTableId::Negative);
    EXPECT_EQ(r.F_linTabPos.real[3], 1.0F);
}

TEST(LinTables, SortKeepsPairsTogether) {
    ParameterRecord r = BuiltInStandardValues(kIntegerType);
    r.F_linTabPos.meas[0] = 300;
    r.F_linTabPos.real[0] = 3;
    r.F_linTabPos.meas[1] = 100;
    r.F_linTabPos.real[1] = 1;
    r.F_linTabPos.meas[2] = 200;
    r.F_linTabPos.real[2] = 2;
    // Rows 3..9 lie above rows 0..2, so sorting must yield 100, 200, 300 with each real value
    // still beside its meas.
    for (int row = 3; row <= kLast; ++row) {
        r.F_linTabPos.meas[static_cast<std::size_t>(row)] = static_cast<float>(1000 * row);
    }
    EXPECT_FALSE(F_LinTabTest(r, kLast));
    F_LinTabSortChart(r, kLast);
    EXPECT_TRUE(F_LinTabTest(r, kLast));
    for (std::size_t row = 0; row < 3; ++row) {
        EXPECT_EQ(r.F_linTabPos.meas[row], 100.0F * static_cast<float>(row + 1));
        EXPECT_EQ(r.F_linTabPos.real[row], static_cast<float>(row + 1));
    }
    // Equal values stay, and the test wants a strict rise.
    r.F_linTabNeg.meas[4] = r.F_linTabNeg.meas[5];
    F_LinTabSortChart(r, kLast);
    EXPECT_FALSE(F_LinTabTest(r, kLast));
}

TEST(LinTables, ClipboardOutAndIn) {
    ParameterRecord r = BuiltInStandardValues(kIntegerType);
    // Both columns show stored values times 0.001: 100 reads "0.1", and a typed 10 is stored as
    // 10000.
    const DisplayContext mls{kIntegerType, 0.001, 0.001};
    LinGridRows rows = LinGridText(r, LinTableId::Positive, kLast, mls);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0][0], "0.1");
    const std::string text = LinGridClipboardText(rows);
    EXPECT_EQ(text.substr(0, 12), "0.1\t0.1\t\r\n0.");

    // The first line has no tab after 12, and row 0 keeps "0.1" in its second cell.
    PasteIntoLinGrid(rows, "10\t12\r\n5\t6\t\r\n");
    EXPECT_EQ(rows[0][0], "10");
    EXPECT_EQ(rows[0][1], "0.1");
    EXPECT_EQ(rows[1][0], "5");
    EXPECT_EQ(rows[1][1], "6");
    PasteIntoLinGrid(rows, std::string(50, '\r') + "x\ty\t");
    rows[2][0] = "abc";
    rows[3][0] = "-4";
    rows[4][0] = "2e12";
    // A negative entry is stored as 0, and 2e12, scaling to 2e15, is stored as 1e9.
    StoreLinGrid(r, LinTableId::Positive, rows, kLast, mls);
    EXPECT_EQ(r.F_linTabPos.meas[0], 10000.0F);
    EXPECT_EQ(r.F_linTabPos.real[0], 100.0F);
    EXPECT_EQ(r.F_linTabPos.real[1], 6000.0F);
    EXPECT_EQ(r.F_linTabPos.meas[2], 500.0F);
    EXPECT_EQ(r.F_linTabPos.meas[3], 0.0F);
    EXPECT_EQ(r.F_linTabPos.meas[4], 1e9F);
}

TEST(LinTables, OnlyCellsThatDifferFromTheShownTextAreTaken) {
    ParameterRecord r = BuiltInStandardValues(kIntegerType);
    r.F_linTabPos.meas[1] = 123.45678F;
    r.F_linTabPos.real[1] = 234.56789F;
    const DisplayContext mls{kIntegerType, 0.001, 0.001};
    const LinGridRows shown = LinGridText(r, LinTableId::Positive, kLast, mls);
    LinGridRows rows = shown;
    rows[1][1] = "0.5";
    // Only the edited cell goes on; storing row 1's shown meas text would round 123.45678.
    StoreLinGrid(r, LinTableId::Positive, ChangedLinCells(rows, shown), kLast, mls);
    EXPECT_EQ(r.F_linTabPos.meas[1], 123.45678F) << "shown as " << shown[1][0];
    EXPECT_EQ(r.F_linTabPos.real[1], 500.0F);
}

TEST(LinTables, PastedLinesMayEndInLFAlone) {
    LinGridRows rows(3);
    PasteIntoLinGrid(rows, "1\t2\t\n3\t4\t\r\n5\t6\t\n");
    EXPECT_EQ(rows, (LinGridRows{{"1", "2"}, {"3", "4"}, {"5", "6"}}));
}

TEST(LinTables, ValuesWithoutANumberCannotBeShown) {
    ParameterRecord r = BuiltInStandardValues(kIntegerType);
    EXPECT_TRUE(LinTablesDisplayable(r, kLast));
    // Row kLast + 1 lies beyond the rows in use and is not checked; row kLast is.
    r.F_linTabNeg.real[kLast + 1] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(LinTablesDisplayable(r, kLast)) << "beyond the rows in use";
    r.F_linTabNeg.real[kLast] = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(LinTablesDisplayable(r, kLast));
}

} // namespace
} // namespace flow

#include "spreadsheet/cell_number.h"
#include "spreadsheet/sheet.h"

#include <gtest/gtest.h>

namespace flow {
namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(SplitBlockText, CutsAtTabsAndCarriageReturnsAndDropsEmptyCellsAtTheEnd) {
    const struct {
        std::string_view text;
        Rows rows;
    } cases[] = {
        {"", {}},
        {"a\tb\r\n", {{"a", "b"}}},
        {"a\t\tc\r\n\t\t\r\nx", {{"a", "", "c"}, {}, {"x"}}},
        {"a\rb\r\n", {{"a"}, {"b"}}}, // a CR alone ends a row too
        {" 12 \t\r\n", {{" 12 "}}},   // blanks stay
        {"a\nb\r\n", {{"a\nb"}}},     // a LF without CR is part of the cell
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitBlockText(c.text), c.rows) << c.text;
    }
}

TEST(SheetBuilder, RepeatsCellsAndKeepsToTheLimits) {
    ReadLimits limits;
    limits.cells = 100;
    SheetBuilder builder(limits);
    EXPECT_EQ(builder.Put(2, 2, "x", 2, 3), WorkbookError::None);
    EXPECT_EQ(builder.Put(1, 1, "", 1, kMaxSheetColumns), WorkbookError::None)
        << "empty cells up to the last column cost nothing";
    EXPECT_EQ(builder.Put(1, 2, "", 1, kMaxSheetColumns), WorkbookError::BeyondLimits);
    EXPECT_EQ(builder.Put(kMaxSheetRows + 1, 1, "a"), WorkbookError::BeyondLimits);
    EXPECT_EQ(builder.Put(0, 1, "a"), WorkbookError::BeyondLimits);
    EXPECT_EQ(builder.Put(5, 1, "y", 1, 100), WorkbookError::TooManyCells);
    const Sheet sheet = builder.Take();
    EXPECT_EQ(sheet.BlockText(1, 1, 4, 5),
              "\t\t\t\t\r\n\tx\tx\tx\t\r\n\tx\tx\tx\t\r\n\t\t\t\t\r\n");
    EXPECT_EQ(sheet.CellText(3, 4), "x");
    EXPECT_EQ(sheet.CellText(3, 5), "");
    EXPECT_EQ(sheet.LastRow(), 3);
}

TEST(CellNumber, FormatsShowTheirDecimals) {
    const struct {
        std::string_view code;
        std::optional<int> decimals;
    } codes[] = {{"0", 0},   {"0.00", 2},        {"#,##0.0", 1}, {"General", {}}, {"@", {}},
                 {"0%", {}}, {"dd.mm.yyyy", {}}, {"0.0#", {}},   {"#", {}},       {"0.", {}}};
    for (const auto& c : codes) {
        EXPECT_EQ(FormatCodeDecimals(c.code), c.decimals) << c.code;
    }
    EXPECT_EQ(NumberText("23.5", 2), "23.50");
    EXPECT_EQ(NumberText("12.7", 0), "13");
    EXPECT_EQ(NumberText("1200", std::nullopt), "1200");
    EXPECT_EQ(NumberText("0.1", std::nullopt), "0.1") << "15 digits hide the binary fraction";
    EXPECT_EQ(NumberText("abc", 2), "abc");
    EXPECT_EQ(CellNumber("   -35"), -35.0);
    EXPECT_EQ(CellNumber("0A"), std::nullopt);
    EXPECT_EQ(CellNumber("1e400"), std::nullopt);
    EXPECT_EQ(CellNumber(""), std::nullopt);
}

} // namespace
} // namespace flow

/*
 * Tests the spreadsheet helpers that need no files. SplitBlockText cuts pasted block text into
 * rows and cells, and SheetBuilder fills repeated cells within its limits. The cell_number
 * functions classify format codes, turn day serials and ISO texts into the table's date and time
 * texts, and write numbers with a format's decimals.
 */
#include "spreadsheet/cell_number.h"
#include "spreadsheet/sheet.h"

#include <gtest/gtest.h>

namespace flow {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Rows end at CR LF or a lone CR, and cells end at tabs. Empty cells at a row's end are dropped,
// so a row of tabs alone becomes an empty row. A last row without an ending still counts, and
// empty text gives no rows.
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

// Put takes a 1-based row and column, the text, and optionally the rows and columns it repeats
// over. Put(2, 2, "x", 2, 3) fills rows 2–3 and columns 2–4, six cells.
TEST(SheetBuilder, RepeatsCellsAndKeepsToTheLimits) {
    ReadLimits limits;
    limits.cells = 100;
    SheetBuilder builder(limits);
    EXPECT_EQ(builder.Put(2, 2, "x", 2, 3), WorkbookError::None);
    // From column 1, kMaxSheetColumns columns end exactly on the last column. From column 2 the
    // same block ends one column past it.
    EXPECT_EQ(builder.Put(1, 1, "", 1, kMaxSheetColumns), WorkbookError::None)
        << "empty cells up to the last column cost nothing";
    EXPECT_EQ(builder.Put(1, 2, "", 1, kMaxSheetColumns), WorkbookError::BeyondLimits);
    EXPECT_EQ(builder.Put(kMaxSheetRows + 1, 1, "a"), WorkbookError::BeyondLimits);
    // Rows start at 1, so row 0 is out of range just like kMaxSheetRows + 1.
    EXPECT_EQ(builder.Put(0, 1, "a"), WorkbookError::BeyondLimits);
    // 100 more cells on top of the six stored exceed the limit of 100, and nothing of row 5 is
    // kept.
    EXPECT_EQ(builder.Put(5, 1, "y", 1, 100), WorkbookError::TooManyCells);
    const Sheet sheet = builder.Take();
    // BlockText writes every cell of the 4×5 block, empty ones included, tab-separated with CR LF
    // after each row.
    EXPECT_EQ(sheet.BlockText(1, 1, 4, 5),
              "\t\t\t\t\r\n\tx\tx\tx\t\r\n\tx\tx\tx\t\r\n\t\t\t\t\r\n");
    EXPECT_EQ(sheet.CellText(3, 4), "x");
    EXPECT_EQ(sheet.CellText(3, 5), "");
    // LastRow is 3 because the refused row 5 added nothing.
    EXPECT_EQ(sheet.LastRow(), 3);
}

// Quoted text and bracketed colour or locale parts do not make a code a date. An m next to h or s
// counts as minutes, and codes with both date and time parts give DateTime.
TEST(CellNumber, FormatsTellNumbersFromDatesAndTimes) {
    const struct {
        std::string_view code;
        NumberKind kind;
    } codes[] = {
        {"0", NumberKind::Number},
        {"0.00", NumberKind::Number},
        {"#,##0.0", NumberKind::Number},
        {"General", NumberKind::Number},
        {"@", NumberKind::Number},
        {"0%", NumberKind::Number},
        {"0.00E+00", NumberKind::Number},
        {"[Red]0.00;[Blue]-0.00", NumberKind::Number},
        {"0.0 \"days\"", NumberKind::Number},
        {"dd.mm.yyyy", NumberKind::Date},
        {"MM/DD/YY", NumberKind::Date},
        {"mmm yy", NumberKind::Date},
        {"[$-407]DD. MMMM YYYY", NumberKind::Date},
        {"hh:mm:ss", NumberKind::Time},
        {"HH:MM:SS AM/PM", NumberKind::Time},
        {"[h]:mm", NumberKind::Time},
        {"mm:ss", NumberKind::Time},
        {"dd.mm.yyyy hh:mm", NumberKind::DateTime},
        {"YYYY-MM-DD\\THH:MM:SS", NumberKind::DateTime},
    };
    for (const auto& c : codes) {
        EXPECT_EQ(FormatCodeKind(c.code), c.kind) << c.code;
    }
    const struct {
        int id;
        NumberKind kind;
    } builtIn[] = {{0, NumberKind::Number},    {2, NumberKind::Number}, {14, NumberKind::Date},
                   {17, NumberKind::Date},     {18, NumberKind::Time},  {21, NumberKind::Time},
                   {22, NumberKind::DateTime}, {46, NumberKind::Time},  {49, NumberKind::Number}};
    // Built-in ids map directly: 14 and 17 are dates, 18, 21 and 46 are times, 22 is a date-time,
    // and 0, 2 and 49 are numbers.
    for (const auto& c : builtIn) {
        EXPECT_EQ(BuiltInFormatKind(c.id), c.kind) << c.id;
    }
}

// The whole part of a serial counts days and the fraction gives the time of day: 0.41666… × 24 =
// 10 hours, and 0.99998843 × 86400 = 86399 s = 23:59:59. A Date drops the fraction, and serials
// out of range fall back to the plain number.
TEST(CellNumber, DatesAndTimesBecomeTheTablesTexts) {
    const struct {
        double value;
        NumberKind kind;
        std::string_view text;
    } serials[] = {
        {46369, NumberKind::Date, "13.12.2026"},
        {46369.75, NumberKind::Date, "13.12.2026"},
        {0.4166666666666667, NumberKind::Time, "10:00:00"},
        {0.999988425925926, NumberKind::Time, "23:59:59"},
        {46369.41666666666, NumberKind::DateTime, "13.12.2026 10:00:00"},
        {83.33, NumberKind::Number, "83.33"},
        {-5, NumberKind::Date, "-5"}, // before the first day: only the number is left
        {3e6, NumberKind::Date, "3000000"},
    };
    for (const auto& c : serials) {
        EXPECT_EQ(SerialText(c.value, c.kind), c.text) << c.value;
    }
    const struct {
        std::string_view iso;
        std::optional<std::string> text;
    } isos[] = {
        {"2026-12-13", "13.12.2026"},
        {"2026-12-13T10:00:00", "13.12.2026 10:00:00"},
        {"2026-12-13 23:59:59", "13.12.2026 23:59:59"},
        {"2026-12-13T10:00:05.25", "13.12.2026 10:00:05"},
        {"10:00:00", "10:00:00"},
        {"PT10H00M00S", "10:00:00"},
        {"PT23H59M59.4S", "23:59:59"},
        {"P1DT02H00M00S", "02:00:00"},
        {"2026-02-30", std::nullopt},
        {"13.12.2026", std::nullopt},
        {"PT", std::nullopt},
        {"P1H", std::nullopt},
        {"", std::nullopt},
    };
    // The shown seconds lose their fraction and a duration's days are dropped. Impossible dates,
    // dotted dates, empty durations and hours without T give nothing.
    for (const auto& c : isos) {
        EXPECT_EQ(IsoDateTimeText(c.iso), c.text) << c.iso;
    }
}

// Only plain zeros, optionally grouped, with zeros after the point give a count. A #, a bare
// point, percent, text and date codes give none.
TEST(CellNumber, FormatsShowTheirDecimals) {
    const struct {
        std::string_view code;
        std::optional<int> decimals;
    } codes[] = {{"0", 0},   {"0.00", 2},        {"#,##0.0", 1}, {"General", {}}, {"@", {}},
                 {"0%", {}}, {"dd.mm.yyyy", {}}, {"0.0#", {}},   {"#", {}},       {"0.", {}}};
    for (const auto& c : codes) {
        EXPECT_EQ(FormatCodeDecimals(c.code), c.decimals) << c.code;
    }
    // NumberText only pads with zeros up to the decimals and never shortens, so 12.7 with 0 places
    // and 0.125 with 2 stay as written. Exponent forms and non-numeric text pass through
    // unchanged.
    EXPECT_EQ(NumberText("23.5", 2), "23.50");
    EXPECT_EQ(NumberText("12.7", 0), "12.7") << "a format's places never round the value";
    EXPECT_EQ(NumberText("83.33", 0), "83.33");
    EXPECT_EQ(NumberText("2341.8", 0), "2341.8");
    EXPECT_EQ(NumberText("0.125", 2), "0.125");
    EXPECT_EQ(NumberText("1e-20", 2), "1e-20");
    EXPECT_EQ(NumberText("1200", std::nullopt), "1200");
    EXPECT_EQ(NumberText("0.1", std::nullopt), "0.1") << "15 digits hide the binary fraction";
    EXPECT_EQ(NumberText("abc", 2), "abc");
    // CellNumber allows leading blanks but not trailing letters, and rejects out-of-range values
    // such as 1e400 as well as empty text.
    EXPECT_EQ(CellNumber("   -35"), -35.0);
    EXPECT_EQ(CellNumber("0A"), std::nullopt);
    EXPECT_EQ(CellNumber("1e400"), std::nullopt);
    EXPECT_EQ(CellNumber(""), std::nullopt);
}

} // namespace
} // namespace flow

/*
 * Checks that Format works like printf but prints hex digits and the 0X prefix in upper case,
 * keeps '.' as the decimal point under a German locale, and does not cut long results; it also
 * checks that RoundHalfEven sends ties to the even neighbour.
 */
#include "core/format.h"
#include "german_locale.h"

#include <gtest/gtest.h>

namespace flow {
namespace {

TEST(Format, HexDigitsComeOutInUpperCase) {
    EXPECT_EQ(Format(": %2.2x", 0x0a), ": 0A");
    EXPECT_EQ(Format("%4.4x-%4.4X", 0xbeef, 0xcafe), "BEEF-CAFE");
    EXPECT_EQ(Format("%#x", 255), "0XFF");
    EXPECT_EQ(Format("100%% %s", "exact"), "100% exact");
    EXPECT_EQ(Format("%7.3f", 1.5), "  1.500");
    EXPECT_EQ(Format("%-6dx", 12), "12    x");
}

TEST(Format, RealNumbersKeepTheDecimalPointUnderAGermanLocale) {
    const test::GermanLocale german;
    FLOW_REQUIRE_GERMAN_LOCALE(german);
    // 23.5626 to three places is 23.563, padded on the left to a width of 7.
    EXPECT_EQ(Format("%7.3f", 23.5626), " 23.563");
    EXPECT_EQ(Format("%g|%.2e", 0.5, 1234.5), "0.5|1.23e+03");
    EXPECT_EQ(Format("%d", 1234567), "1234567");
}

TEST(Format, LongResultsAreNotCut) {
    const std::string word(5000, 'a');
    EXPECT_EQ(Format("%s!", word.c_str()).size(), 5001u);
}

TEST(RoundHalfEven, TiesGoToTheEvenNeighbour) {
    EXPECT_EQ(RoundHalfEven(2.5), 2.0);
    EXPECT_EQ(RoundHalfEven(3.5), 4.0);
    // -3.5 is a tie and goes to the even -4; -3.6 is no tie and rounds to the nearest value.
    EXPECT_EQ(RoundHalfEven(-3.5), -4.0);
    EXPECT_EQ(RoundHalfEven(-3.6), -4.0);
    EXPECT_EQ(RoundHalfEven(0.49999), 0.0);
}

} // namespace
} // namespace flow

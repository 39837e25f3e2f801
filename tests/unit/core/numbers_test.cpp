/*
 * Tests the number readers. HexStrToInt reads any text, ReadKeyValue reads a number after a key at
 * the start of a line, and ParseDecimal reads signed 32-bit whole numbers. ParseReal is tested in
 * its strict default form and with kTypedReal for typed input. Both ParseReal tests run their
 * cases again under a German locale, which must not change any result.
 */
#include "core/numbers.h"
#include "german_locale.h"

#include <gtest/gtest.h>

#include <limits>

namespace flow {
namespace {

TEST(HexStrToInt, IsLenient) {
    struct Case {
        const char* text;
        std::uint32_t value;
    };
    // From these cases: every non-hex character counts as digit 0, so "1g" is 1*16 + 0 = 0x10 and
    // "  7" is 0x007. Only the last eight digits fit in 32 bits.
    const Case cases[] = {
        {"", 0},
        {"ff", 0xFF},
        {"FF", 0xFF},
        {"1g", 0x10},
        {"g1", 0x01},
        {"0x10", 0x010},
        {"DEADBEEF", 0xDEADBEEF},
        {"123456789", 0x23456789}, // the ninth digit wraps out
        {"  7", 0x007},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HexStrToInt(c.text), c.value) << c.text;
    }
}

TEST(ReadKeyValue, ReadsTheNumberAfterTheKey) {
    struct Case {
        const char* line;
        bool result;
        std::int32_t value;
    };
    // When the key does not start the line, value keeps 99; once the key matches, any bad number,
    // blank, extra "]" or overflow sets it to -1.
    const Case cases[] = {
        {"TYPE=12", true, 12},   {"TYPE=12]", true, 12}, // the first "]" is dropped
        {"[TYPE=7]", false, 99}, // the key must start the line: value untouched
        {"TYPE=-3", true, -3},   {"TYPE=abc", false, -1},         {"TYPE=", false, -1},
        {"TYPE=1]]", false, -1}, // only the first "]" goes
        {"TYPE= 5", false, -1},  {"TYPE=99999999999", false, -1}, {"SUBTYPE=4", false, 99},
    };
    for (const Case& c : cases) {
        std::int32_t value = 99;
        EXPECT_EQ(ReadKeyValue("TYPE=", c.line, value), c.result) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
    }
}

TEST(ParseDecimal, AcceptsSignedWholeNumbersOnly) {
    // The range is that of int32_t, from INT32_MIN up to 2147483647; one optional sign is allowed,
    // and decimals or empty text are refused.
    EXPECT_EQ(ParseDecimal("+42"), 42);
    EXPECT_EQ(ParseDecimal("-2147483648"), INT32_MIN);
    EXPECT_FALSE(ParseDecimal("2147483648"));
    EXPECT_FALSE(ParseDecimal("+-1"));
    EXPECT_FALSE(ParseDecimal("1.5"));
    EXPECT_FALSE(ParseDecimal(""));
}

TEST(ParseReal, TypedNumbersMayHaveBlanksAroundAndHugeOnesAreHeldToTheDoubleRange) {
    constexpr double kMax = std::numeric_limits<double>::max();
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // With kTypedReal, blanks may surround the number, ',' or '.' may be the decimal mark,
    // overflow is held to plus or minus the double maximum, underflow gives 0, and inf or nan are
    // refused.
    const Case cases[] = {
        {"2,5", 2.5},          {" 2,5 ", 2.5},
        {"2.5\t", 2.5},        {"+2,5", 2.5},
        {"1e999", kMax},       {"-1e999", -kMax},
        {"1e-999", 0.0},       {"", std::nullopt},
        {" ", std::nullopt},   {"2,5,1", std::nullopt},
        {"2 5", std::nullopt}, {"inf", std::nullopt},
        {"nan", std::nullopt}, {"abc", std::nullopt},
    };
    const auto check = [&] {
        for (const Case& c : cases) {
            EXPECT_EQ(ParseReal(c.text, kTypedReal), c.value) << '"' << c.text << '"';
        }
    };
    check();
    // The same cases, now under the German locale, must give the same results.
    const test::GermanLocale german;
    FLOW_REQUIRE_GERMAN_LOCALE(german);
    check();
}

TEST(ParseReal, ReadsADecimalPointOrCommaWhateverTheLocale) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // By default a leading blank is allowed but a trailing one is not; overflow gives no value
    // instead of being held to the range, and hex is refused.
    const Case cases[] = {
        {"23.56", 23.56},       {"23,56", 23.56},
        {"-0,5", -0.5},         {"+7", 7.0},
        {" 1.5", 1.5},          {"1e3", 1000.0},
        {"2,5E-1", 0.25},       {"", std::nullopt},
        {"1.5 ", std::nullopt}, {"1,5,0", std::nullopt},
        {"+-1", std::nullopt},  {"--1", std::nullopt},
        {"abc", std::nullopt},  {"inf", std::nullopt},
        {"nan", std::nullopt},  {"1e999", std::nullopt},
        {"0x10", std::nullopt},
    };
    const auto check = [&] {
        for (const Case& c : cases) {
            EXPECT_EQ(ParseReal(c.text), c.value) << '"' << c.text << '"';
        }
    };
    check();
    const test::GermanLocale german;
    FLOW_REQUIRE_GERMAN_LOCALE(german);
    check();
}

} // namespace
} // namespace flow

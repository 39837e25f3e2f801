/*
 * Checks how ParseCommandLine turns an argument list into SimOptions. The tests cover the
 * defaults, options shared by several sensors, the fault settings, the refused inputs and the help
 * flag. Every test goes through the Parse helper, where an empty result means the arguments were
 * refused.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace flowsim {
namespace {

// ParseCommandLine always wants an error string, so the helper passes a local one and copies it
// out only when the caller supplied a target.
std::optional<SimOptions> Parse(std::vector<std::string_view> args, std::string* error = nullptr) {
    std::string e;
    std::optional<SimOptions> o = ParseCommandLine(args, e);
    if (error != nullptr) {
        *error = e;
    }
    return o;
}

TEST(SimCommandLine, DefaultIsOneSensorAtAddressOne) {
    const std::optional<SimOptions> o = Parse({});
    ASSERT_TRUE(o);
    ASSERT_EQ(o->sensors.size(), 1U);
    EXPECT_EQ(o->sensors[0].address, 1);
    EXPECT_EQ(o->sensors[0].type.name, "v250");
    EXPECT_FALSE(o->paced);
    EXPECT_EQ(o->slot, 1000);
    EXPECT_FALSE(o->link);
}

// Each --address adds one sensor, and the type, serial mode and serial time given once apply to
// all of them. The serial= override numbers the sensors upward from 100 in order, while each
// sensor still gets its own seed.
TEST(SimCommandLine, SeveralSensorsShareTheTypeButNotTheSeed) {
    const std::optional<SimOptions> o =
        Parse({"--address", "3", "--type", "kx04,serial=100", "--address", "0x0C", "--serial-mode",
               "11", "--serial-time", "625", "--seed", "5", "--pace", "--link", "/tmp/x"});
    ASSERT_TRUE(o);
    ASSERT_EQ(o->sensors.size(), 2U);
    EXPECT_EQ(o->sensors[0].address, 3);
    // The hex form is accepted, so "0x0C" gives address 12.
    EXPECT_EQ(o->sensors[1].address, 12);
    for (const SensorConfig& c : o->sensors) {
        EXPECT_EQ(c.type.name, "kx04");
        EXPECT_EQ(c.serial_mode, 11);
        EXPECT_EQ(c.serial_time_ticks, 625);
    }
    EXPECT_EQ(o->sensors[0].ident.serial_no, 100);
    EXPECT_EQ(o->sensors[1].ident.serial_no, 101);
    EXPECT_NE(o->sensors[0].seed, o->sensors[1].seed);
    EXPECT_TRUE(o->paced);
    EXPECT_EQ(o->link, "/tmp/x");
}

TEST(SimCommandLine, FaultOptions) {
    const std::optional<SimOptions> o =
        Parse({"--drop-rate", "0.1", "--corrupt-rate", "0.01", "--fault-seed", "9", "--delay",
               "5000", "--slot", "0", "--wrong-address", "2", "--wrong-code", "1", "--stray",
               "00f1AB", "--silent", "--converter", "9011"});
    ASSERT_TRUE(o);
    EXPECT_DOUBLE_EQ(o->drop_rate, 0.1);
    EXPECT_DOUBLE_EQ(o->corrupt_rate, 0.01);
    EXPECT_EQ(o->fault_seed, 9U);
    EXPECT_EQ(o->delay, 5000);
    EXPECT_EQ(o->slot, 0);
    EXPECT_EQ(o->wrong_address, 2);
    EXPECT_EQ(o->wrong_code, 1);
    // The stray string is read as hex byte pairs in either case, so "00f1AB" gives 0x00, 0xF1,
    // 0xAB.
    EXPECT_EQ(o->stray, (std::vector<std::uint8_t>{0x00, 0xF1, 0xAB}));
    EXPECT_TRUE(o->silent);
    // The converter is chosen by its number, and 9011 selects the power-switch kind.
    EXPECT_EQ(o->converter, ConverterKind::kPowerSwitch);
}

TEST(SimCommandLine, RefusesWhatItCannotRun) {
    // Refused cases: a missing value, addresses outside 1..15, unknown or unrunnable types, serial
    // mode 6, zero serial time, rates above 1 or NaN, odd-length or non-hex stray bytes, an
    // unknown converter, negative seconds, unknown flags and a flow that overflows.
    const std::vector<std::vector<std::string_view>> bad{
        {"--address"},           {"--address", "0"},     {"--address", "16"},
        {"--address", "x"},      {"--type", "v999"},     {"--type", "v250,acp=0xFE00"},
        {"--serial-mode", "6"},  {"--serial-time", "0"}, {"--drop-rate", "1.5"},
        {"--drop-rate", "nan"},  {"--stray", "abc"},     {"--stray", "zz"},
        {"--converter", "9012"}, {"--seconds", "-1"},    {"--bogus"},
        {"--flow", "1e999"}};
    for (const auto& args : bad) {
        std::string error;
        // The first argument labels the failing case in the test output.
        EXPECT_FALSE(Parse(args, &error)) << args[0];
        // A refusal must always explain itself, so an empty error string counts as a failure.
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

TEST(SimCommandLine, HelpListsThePresets) {
    const std::optional<SimOptions> o = Parse({"--help"});
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->help);
    // The usage text has to name at least the v242 and v250 presets.
    const std::string usage = UsageText();
    EXPECT_NE(usage.find("v242"), std::string::npos);
    EXPECT_NE(usage.find("v250"), std::string::npos);
}

} // namespace
} // namespace flowsim

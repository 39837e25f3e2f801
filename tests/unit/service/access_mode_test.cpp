/*
 * Tests the access-code check that switches between standard, service and manufacturer access.
 * Codes are stored as a salt plus a SHA-256 digest. MatchAccessCode compares a typed code against
 * them, and BTPWOKClick applies the match to Settings and returns a label in the language of the
 * settings. LoadAccessCodes lets a configuration file replace single codes while the others stay
 * built in. ModeText returns fixed texts by index.
 */
#include "service/access_mode.h"

#include "service/mode_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace flow::test {
namespace {

// Each accepted code sets one mode flag, or clears both for standard mode. The label follows
// settings.language at the time of the click.
TEST(AccessMode, BuiltInCodesSwitchTheModes) {
    const AccessCodes codes = DefaultAccessCodes();
    Settings settings;
    settings.language = Language::English;
    PasswordResult result = BTPWOKClick("7306", codes, settings);
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.label, "Selected Mode: Service");
    EXPECT_TRUE(settings.ServiceMode);
    EXPECT_FALSE(settings.ManufacturerMode);

    result = BTPWOKClick("2957", codes, settings);
    EXPECT_EQ(result.label, "Selected Mode: Manufacturer");
    EXPECT_FALSE(settings.ServiceMode);
    EXPECT_TRUE(settings.ManufacturerMode);
    EXPECT_EQ(CurrentAccessMode(settings), AccessMode::Manufacturer);

    settings.language = Language::German;
    result = BTPWOKClick("4182", codes, settings);
    EXPECT_EQ(result.label, "Gewählter Mode: Standard");
    EXPECT_FALSE(settings.ServiceMode);
    EXPECT_FALSE(settings.ManufacturerMode);
}

// Matching is exact, so leading or trailing blanks, a missing or extra digit, an empty string and
// a trailing carriage return are all refused. A refusal leaves the current mode as it was.
TEST(AccessMode, NearMissesAreRefusedAndKeepTheMode) {
    const AccessCodes codes = DefaultAccessCodes();
    Settings settings;
    settings.language = Language::English;
    settings.ServiceMode = true;
    for (std::string_view typed : {" 7306", "7306 ", "730", "73066", "", "*****", "2957\r"}) {
        const PasswordResult result = BTPWOKClick(typed, codes, settings);
        EXPECT_FALSE(result.accepted) << typed;
        EXPECT_EQ(result.label, "Sorry, Password does not fit, try it again!");
        EXPECT_TRUE(settings.ServiceMode);
    }
}

// Every default entry has a non-empty salt that does not contain the code, yet matching still
// works.
TEST(AccessMode, CodesAreNotInTheProgramInClear) {
    const AccessCodes codes = DefaultAccessCodes();
    for (const AccessCode& code : codes) {
        EXPECT_FALSE(code.salt.empty());
        EXPECT_EQ(code.salt.find("7306"), std::string::npos);
    }
    EXPECT_EQ(MatchAccessCode(codes, "7306"), AccessMode::Service);
}

// A code is the salt, a colon, then exactly 64 hex digits. The salt may be empty, but a missing
// colon, 63 digits or a non-hex digit is refused. The first two 'a' digits give byte 0xAA.
TEST(AccessMode, ParsesSaltAndDigest) {
    const std::string digest(64, 'a');
    auto code = ParseAccessCode("pepper:" + digest);
    ASSERT_TRUE(code);
    EXPECT_EQ(code->salt, "pepper");
    EXPECT_EQ(code->digest[0], 0xAA);
    EXPECT_TRUE(ParseAccessCode(":" + digest)) << "an empty salt is allowed";
    EXPECT_FALSE(ParseAccessCode(digest));
    EXPECT_FALSE(ParseAccessCode("s:" + digest.substr(1)));
    EXPECT_FALSE(ParseAccessCode("s:" + digest.substr(1) + "g"));
}

TEST(AccessMode, ConfigurationFileReplacesCodes) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("flow_access_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "MONITOR.INI";
    {
        std::ofstream out(file, std::ios::binary);
        // SHA-256("salt" + "1234") and ("x" + "9999")
        out << "[COMMENTS]\r\n"
               "SERVICECODE_HASH=x:"
               "FAB907B7B6DA6BAAD20BC44B3F70BC7CFA4522E6253562F773B36885B398F8AB\r\n"
               "[SETTINGS]\r\n"
               "SERVICECODE_HASH=salt:"
               "EA32961DBD579EF5697C367F9267921EE07F14D77FB2D4FB9500D4221D615695\r\n"
               "MANUFACTURERCODE_HASH=broken\r\n";
    }
    const AccessCodes defaults = DefaultAccessCodes();
    // Only keys under [SETTINGS] count. The valid service hash replaces entry 1, so the former
    // service code stops matching. A value that does not parse keeps the built-in entry, and a
    // missing file gives all defaults.
    const AccessCodes codes = LoadAccessCodes(file);
    EXPECT_EQ(codes[1].salt, "salt");
    EXPECT_EQ(MatchAccessCode(codes, "1234"), AccessMode::Service);
    EXPECT_EQ(MatchAccessCode(codes, "9999"), std::nullopt) << "[COMMENTS] does not count";
    EXPECT_EQ(MatchAccessCode(codes, "7306"), std::nullopt);
    EXPECT_EQ(codes[0].digest, defaults[0].digest);
    EXPECT_EQ(codes[2].digest, defaults[2].digest) << "a broken value keeps the built-in code";
    EXPECT_EQ(LoadAccessCodes(dir / "missing.ini")[1].digest, defaults[1].digest);
    // EXPECT failures do not abort the test, so this cleanup still runs after them.
    std::filesystem::remove_all(dir);
}

// Lower-case hex is accepted here, while the configuration file above used upper case. Replacing
// entry 1 alone leaves the manufacturer code working.
TEST(AccessMode, ConfiguredCodeIsChecked) {
    // SHA-256("NaCl" + "1234")
    const auto code =
        ParseAccessCode("NaCl:80e8d232bef856c8148b3fb76f899290f2217123c2fa97c5b1bb55056303b7ce");
    ASSERT_TRUE(code);
    AccessCodes codes = DefaultAccessCodes();
    codes[1] = *code;
    EXPECT_EQ(MatchAccessCode(codes, "7306"), std::nullopt);
    EXPECT_EQ(MatchAccessCode(codes, "1234"), AccessMode::Service);
    EXPECT_EQ(MatchAccessCode(codes, "2957"), AccessMode::Manufacturer);
}

// Index 10 holds a text, while 11, 16 and -1 return an empty string.
TEST(ModeTexts, BothLanguagesAndEmptyTail) {
    EXPECT_EQ(ModeText(Language::English, 0), "Change Mode");
    EXPECT_EQ(ModeText(Language::German, 10), "Hersteller (Manufacturer)");
    EXPECT_EQ(ModeText(Language::English, 11), "");
    EXPECT_EQ(ModeText(Language::English, 16), "");
    EXPECT_EQ(ModeText(Language::English, -1), "");
}

} // namespace
} // namespace flow::test

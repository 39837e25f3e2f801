/*
 * Tests ApplyConfigLine line by line through Apply: how keys and values are matched within a line,
 * which section a key counts in, and how numbers and switches are read. ConfigFileOnDisk then
 * tests ReadConfigFromFile on real files in a temporary folder, covering line ends, encodings,
 * unreadable files and the line it reports. AsWindows1252Text is also checked directly.
 */
#include "core/config_file.h"
#include "core/text_codec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace flow {
namespace {

// Settings after applying `lines`, one by one, from the start of a file.
Settings Apply(std::initializer_list<std::string_view> lines) {
    Settings settings;
    // Each line gets the section returned by the line before it, as a file reader would; reading
    // starts in None, where no key counts.
    ConfigSection section = ConfigSection::None;
    for (std::string_view line : lines) {
        section = ApplyConfigLine(line, section, settings);
    }
    return settings;
}

TEST(ConfigFile, FlowUnit) {
    EXPECT_EQ(Apply({"[SETTINGS]", "FLOWUNIT=M3HR"}).flowUnitTag, 6);
    EXPECT_EQ(Apply({"[SETTINGS]", "FLOWUNIT=ULS"}).flowUnitTag, 0);
    EXPECT_EQ(Apply({"[SETTINGS]", "FLOWUNIT=LMIN"}).flowUnitTag, 4);
    EXPECT_EQ(Apply({"[SETTINGS]", "FLOWUNIT=GALLONS"}).flowUnitTag, 1);
    // Both values stand in the line: the later one of the unit table wins.
    EXPECT_EQ(Apply({"[SETTINGS]", "FLOWUNIT=M3HR =ULS"}).flowUnitTag, 6);
    // The doubled '=' still leaves "=M3HR" in the line, so the unit is found.
    EXPECT_EQ(Apply({"[SETTINGS]", "FLOWUNIT==M3HR"}).flowUnitTag, 6);
}

TEST(ConfigFile, ValuesAreSearchedInTheWholeLine) {
    // A value is found as "=M3HR" anywhere in the line, not only right after the key.
    EXPECT_EQ(Apply({"[SETTINGS]", "FLOWUNIT=x=M3HR"}).flowUnitTag, 6);
    EXPECT_EQ(Apply({"[SETTINGS]", "FLOWUNIT= M3HR"}).flowUnitTag, 1) << "no blank after '='";
    // "=ON" anywhere in the line switches it on, even after "=OFF".
    EXPECT_TRUE(Apply({"[SETTINGS]", "MESSAGEWINDOW=OFF but =ON"}).messageWindow);
    // Only ON switches it on; YES, like no line at all, leaves it off.
    EXPECT_FALSE(Apply({"[SETTINGS]", "MESSAGEWINDOW=YES"}).messageWindow);
    EXPECT_FALSE(Apply({"[SETTINGS]", "MESSAGEWINDOW=ON", "MESSAGEWINDOW=OFF"}).messageWindow);
    EXPECT_FALSE(Apply({"[SETTINGS]"}).messageWindow);
}

TEST(ConfigFile, RefreshTakesOnlyTheMenuTags) {
    // Every tag in kRefreshTags is taken as it stands.
    for (int tag : kRefreshTags) {
        EXPECT_EQ(Apply({"[SETTINGS]", "REFRESHDIA=" + std::to_string(tag)}).valuesPerRefresh, tag);
    }
    // 7 is not in kRefreshTags and "x" is no number; both give 10. A trailing "]" is dropped, so
    // "50]" reads as 50.
    EXPECT_EQ(Apply({"[SETTINGS]", "REFRESHDIA=7"}).valuesPerRefresh, 10);
    EXPECT_EQ(Apply({"[SETTINGS]", "REFRESHDIA=x"}).valuesPerRefresh, 10);
    EXPECT_EQ(Apply({"[SETTINGS]", "REFRESHDIA=50]"}).valuesPerRefresh, 50);
}

TEST(ConfigFile, LanguageAndMode) {
    EXPECT_EQ(Apply({"[SETTINGS]", "LANGUAGE=ENGLISH"}).language, Language::English);
    // A blank before the key stops it from matching, and value names must match in upper case, so
    // both of these lines leave German.
    EXPECT_EQ(Apply({"[SETTINGS]", " LANGUAGE=ENGLISH"}).language, Language::German);
    EXPECT_EQ(Apply({"[SETTINGS]", "LANGUAGE=ENGLISH,GERMAN"}).language, Language::English);
    EXPECT_EQ(Apply({"[SETTINGS]", "LANGUAGE=english"}).language, Language::German);

    // One MODE line can set both flags; a later MODE line clears the one it does not name.
    const Settings both = Apply({"[SETTINGS]", "MODE=SERVICE+MANUFACTURE"});
    EXPECT_TRUE(both.ServiceMode);
    EXPECT_TRUE(both.ManufacturerMode);
    const Settings reset = Apply({"[SETTINGS]", "MODE=MANUFACTURE", "MODE=SERVICE"});
    EXPECT_TRUE(reset.ServiceMode);
    EXPECT_FALSE(reset.ManufacturerMode);
}

TEST(ConfigFile, TraceNamesTheFileAsWrittenWithoutTrailingBlanks) {
    // Trailing blanks and tabs are cut while inner blanks stay; an empty or all-blank value gives
    // "", and a blank before the key means no match.
    const std::pair<std::string_view, std::string> cases[] = {
        {"TRACE=line trace.txt", "line trace.txt"},
        {"TRACE=/var/log/flow/trace.txt \t ", "/var/log/flow/trace.txt"},
        {"TRACE=", ""},
        {"TRACE=  ", ""},
        {" TRACE=x.txt", ""},
    };
    for (const auto& [line, file] : cases) {
        EXPECT_EQ(Apply({"[SETTINGS]", line}).traceFile, file) << line;
    }
    EXPECT_EQ(Apply({"[DEVICE]", "TRACE=x.txt"}).traceFile, "") << "a key of its own section";
}

TEST(ConfigFile, PublishKeysNameTheBrokerTopicAndFiles) {
    // The trailing blank on the broker and the trailing tab on the credentials path are cut; the
    // blank inside the topic stays.
    const Settings s = Apply({"[SETTINGS]", "MQTT_PUBLISH=ON",
                              "MQTT_BROKER=mqtts://broker.plant:8883 ", "MQTT_TOPIC=plant/line 3",
                              "MQTT_CREDENTIALS=/etc/flow/mqtt.txt\t", "MQTT_CA=ca.pem"});
    EXPECT_TRUE(s.publish.enabled);
    EXPECT_EQ(s.publish.brokerUrl, "mqtts://broker.plant:8883");
    EXPECT_EQ(s.publish.topicPrefix, "plant/line 3");
    EXPECT_EQ(s.publish.credentialsFile, "/etc/flow/mqtt.txt");
    EXPECT_EQ(s.publish.caFile, "ca.pem");
    // With no MQTT keys, the publish settings equal a default-built PublishSettings.
    EXPECT_EQ(Apply({"[SETTINGS]"}).publish, PublishSettings{}) << "off, prefix flowmonitor";
    EXPECT_FALSE(Apply({"[SETTINGS]", "MQTT_PUBLISH=ON", "MQTT_PUBLISH=OFF"}).publish.enabled);
    EXPECT_FALSE(Apply({"[DEVICE]", "MQTT_PUBLISH=ON"}).publish.enabled);
}

TEST(ConfigFile, SectionsDecideWhichKeysCount) {
    // No key counts before the first section header or inside [COMMENTS]; keys in [DEVICE] do not
    // reach the settings fields.
    EXPECT_FALSE(Apply({"MODE=SERVICE"}).ServiceMode) << "before the first section";
    EXPECT_FALSE(Apply({"[COMMENTS]", "MODE=SERVICE"}).ServiceMode);
    EXPECT_FALSE(Apply({"[SETTINGS]", "[COMMENTS]", "MODE=SERVICE"}).ServiceMode);
    EXPECT_FALSE(Apply({"[DEVICE]", "MODE=SERVICE"}).ServiceMode);
    EXPECT_FALSE(Apply({"[SETTINGS]", "TYPE=3"}).device.type.has_value());
    // A line that starts with "[SETTINGS]" reopens that section even with text after the header.
    EXPECT_TRUE(Apply({"[COMMENTS]", "[SETTINGS] again", "MODE=SERVICE"}).ServiceMode);
}

TEST(ConfigFile, DeviceIdent) {
    const Settings s =
        Apply({"[DEVICE]", "IDENTCODE=17", "TYPE=x", "SUBTYPE=2]", "FIRMWARE=300", "MODEL=-5"});
    EXPECT_EQ(s.device.identCode, 17);
    EXPECT_EQ(s.device.type, -1);
    EXPECT_EQ(s.device.subType, 2);
    EXPECT_EQ(s.device.firmware, 300);
    EXPECT_EQ(s.device.model, -5);
    EXPECT_FALSE(Apply({"[DEVICE]"}).device.model.has_value());
}

TEST(ConfigFile, SwitchesAndOverflow) {
    // SHOW_MEAS_FLOW2 and SHOW_DIA_FLOW1 are not in the lines, so the expectations below are their
    // defaults.
    const Settings s = Apply({"[SETTINGS]", "SHOW_MEAS_TEMPERATURE=ON", "SHOW_MEAS_FLOW1=OFF",
                              "SHOW_DIA_DEVIATION=ON", "INCLUDED_CAL=ON", "DATAOVERFLOW=RESTART"});
    EXPECT_TRUE(s.showMeasTemperature);
    EXPECT_FALSE(s.showMeasFlow1);
    EXPECT_FALSE(s.showMeasFlow2);
    EXPECT_TRUE(s.showDiaFlow1);
    EXPECT_TRUE(s.showDiaDeviation);
    EXPECT_TRUE(s.includedCal);
    EXPECT_EQ(s.overflow, OverflowPolicy::Restart);
    EXPECT_EQ(Apply({"[SETTINGS]", "DATAOVERFLOW=STOP"}).overflow, OverflowPolicy::Stop);
    // Any DATAOVERFLOW value other than RESTART or STOP gives RollOver.
    EXPECT_EQ(Apply({"[SETTINGS]", "DATAOVERFLOW=NEVER"}).overflow, OverflowPolicy::RollOver);
}

class ConfigFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // The random seed and the test name make a folder for each test; remove_all first clears
        // anything left from an aborted run.
        dir_ = std::filesystem::temp_directory_path() /
               ("flow_config_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
    Texts texts_{Language::English};
    Reporter reporter_{texts_};
    Settings settings_;
};

TEST_F(ConfigFileOnDisk, ReadsCrLfLinesAndReportsInTheNewLanguage) {
    // Binary mode writes the "\r\n" bytes unchanged, so the reader itself has to drop the '\r'.
    std::ofstream(dir_ / "MONITOR.INI", std::ios::binary)
        << "[SETTINGS]\r\nLANGUAGE=GERMAN\r\nFLOWUNIT=LHR\r\n";
    ASSERT_TRUE(ReadConfigFromFile(dir_ / "MONITOR.INI", settings_, texts_, reporter_));
    EXPECT_EQ(settings_.flowUnitTag, 5);
    EXPECT_EQ(texts_.language(), Language::German);
    // LANGUAGE=GERMAN switches texts_ while the file is read, so the report is expected in German,
    // built from the same texts_.
    EXPECT_EQ(reporter_.messages().lines().back(), texts_.LangText(318) + "MONITOR.INI");
}

TEST_F(ConfigFileOnDisk, MissingOrUnreadableFileKeepsTheDefaults) {
    // The preset 3 shows that a failed read leaves the settings alone; a folder named DIR.INI
    // stands for a file that cannot be read, and each failure adds one line.
    settings_.flowUnitTag = 3;
    EXPECT_FALSE(ReadConfigFromFile(dir_ / "MONITOR.INI", settings_, texts_, reporter_));
    std::filesystem::create_directory(dir_ / "DIR.INI");
    EXPECT_FALSE(ReadConfigFromFile(dir_ / "DIR.INI", settings_, texts_, reporter_));
    EXPECT_EQ(settings_.flowUnitTag, 3);
    EXPECT_EQ(reporter_.messages().lines(),
              (std::vector<std::string>{texts_.LangText(319) + "MONITOR.INI",
                                        texts_.LangText(319) + "DIR.INI"}));
}

// The same file as an editor may save it: ASCII text in UTF-16 of either byte order, with or
// without a byte order mark, or UTF-8 with a mark.
std::string Utf16(std::string_view ascii, bool littleEndian, bool mark) {
    // The mark is FF FE for little-endian and FE FF for big-endian; each ASCII character gets a
    // zero byte after it (LE) or before it (BE), so 'A' becomes "A\0" or "\0A".
    std::string out = mark ? (littleEndian ? "\xFF\xFE" : "\xFE\xFF") : "";
    for (char c : ascii) {
        out += littleEndian ? std::string{c, '\0'} : std::string{'\0', c};
    }
    return out;
}

TEST_F(ConfigFileOnDisk, ReadsAFileSavedAsUnicode) {
    const std::string text = "[SETTINGS]\r\nLANGUAGE=ENGLISH\r\nFLOWUNIT=LHR\r\n";
    const struct {
        const char* encoding;
        std::string bytes;
    } cases[] = {
        {"UTF-8 with mark", "\xEF\xBB\xBF" + text},
        {"UTF-16LE with mark", Utf16(text, true, true)},
        {"UTF-16BE with mark", Utf16(text, false, true)},
        {"UTF-16LE without mark", Utf16(text, true, false)},
        {"UTF-16BE without mark", Utf16(text, false, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        // Fresh German texts for each case, so English in the result shows that the LANGUAGE line
        // was decoded and applied.
        Texts texts{Language::German};
        Reporter reporter{texts};
        Settings settings;
        std::ofstream(dir_ / "MONITOR.INI", std::ios::binary) << c.bytes;
        ASSERT_TRUE(ReadConfigFromFile(dir_ / "MONITOR.INI", settings, texts, reporter));
        EXPECT_EQ(settings.flowUnitTag, 5);
        EXPECT_EQ(settings.language, Language::English);
        EXPECT_EQ(reporter.messages().lines().back(), texts.LangText(318) + "MONITOR.INI");
    }
}

TEST_F(ConfigFileOnDisk, AFileThatIsNoTextSaysSoAndKeepsEveryDefault) {
    // The explicit length keeps the embedded zero bytes in the string. With them the file is no
    // text at all, so even the FLOWUNIT line before them is not applied.
    std::ofstream(dir_ / "MONITOR.INI", std::ios::binary)
        << std::string("[SETTINGS]\r\nFLOWUNIT=LHR\0\0\x01\x02\0", 26);
    EXPECT_FALSE(ReadConfigFromFile(dir_ / "MONITOR.INI", settings_, texts_, reporter_));
    EXPECT_EQ(settings_.flowUnitTag, Settings{}.flowUnitTag);
    EXPECT_EQ(reporter_.messages().lines(),
              (std::vector<std::string>{
                  texts_.LangText(319) + "MONITOR.INI" +
                  " (not a text file in a known encoding: every setting keeps its default)"}));
}

// The expected results show that characters the code page lacks become '?', that any zero
// character or stray zero byte rejects the whole text, and that empty input stays empty.
TEST(TextCodec, UnicodeTextBecomesTheCodePage) {
    const struct {
        const char* what;
        std::string bytes;
        std::optional<std::string> text;
    } cases[] = {
        {"plain bytes stay", "A\xE4", "A\xE4"},
        {"UTF-8 mark", "\xEF\xBB\xBF\xC3\xA4\xE2\x82\xAC", "\xE4\x80"},
        {"UTF-16LE umlaut and omega", std::string("\xFF\xFE\xE4\0\xA9\x03", 6), "\xE4?"},
        {"UTF-16BE surrogate pair", std::string("\xFE\xFF\xD8\x3D\xDE\x00A", 7), "??"},
        {"UTF-16LE lone surrogate", std::string("\xFF\xFE\x00\xD8x\0", 6), "?x"},
        {"UTF-16 with a zero character", std::string("\xFF\xFEx\0\0\0", 6), std::nullopt},
        {"scattered zero bytes", std::string("ab\0cdef\0", 8), std::nullopt},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AsWindows1252Text(c.bytes), c.text);
    }
}

} // namespace
} // namespace flow

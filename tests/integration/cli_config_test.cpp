/*
 * Runs the flowmon program with a private home directory and checks what `flowmon config` prints
 * for a given MONITOR.INI and given options. It also checks the exit codes of wrong calls and the
 * listing of the text tables. Each fixture test gets its own directory, named after the test,
 * which SetUp empties and TearDown removes. Config runs the program, expects exit code 0 and turns
 * its name=value lines into a map, so each test compares settings by name.
 */
#include "core/texts.h"
#include "run_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace flow::test {
namespace {

class FlowmonConfig : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the test so that tests share no files, and removed first so that a file left
        // by an aborted run is not read.
        home_ = std::filesystem::temp_directory_path() /
                ("flowmon_config_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_);
    }
    void TearDown() override { std::filesystem::remove_all(home_); }

    void WriteIni(const std::string& name, const std::string& text) {
        // Binary mode writes the line ends exactly as given, including the "\r\n" pairs.
        std::ofstream(home_ / name, std::ios::binary) << text;
    }

    // The settings that `flowmon config` prints, by name.
    std::map<std::string, std::string> Config(std::vector<std::string> options = {}) {
        std::vector<std::string> argv{FLOWMON_PATH, "--home", home_.string()};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back("config");
        // Kept in result_ so a test can also inspect stderr after the call.
        result_ = RunProcess(argv);
        EXPECT_EQ(result_.exitCode, 0) << result_.err;
        std::map<std::string, std::string> values;
        std::istringstream lines(result_.out);
        for (std::string line; std::getline(lines, line);) {
            // A line without '=' gives npos: substr(0, npos) takes the whole line as the name, and
            // npos + 1 wraps to 0, so the whole line is also the value.
            const auto eq = line.find('=');
            values[line.substr(0, eq)] = line.substr(eq + 1);
        }
        return values;
    }

    std::filesystem::path home_;
    ProcessResult result_;
};

TEST_F(FlowmonConfig, WithoutAFileTheStartValuesStand) {
    const auto config = Config({"--lang", "en"});
    const std::map<std::string, std::string> expected{
        {"language", "en"},
        {"service_mode", "off"},
        {"manufacturer_mode", "off"},
        {"refresh", "10"},
        {"overflow", "rollover"},
        {"message_window", "off"},
        {"show_meas_temperature", "off"},
        {"show_meas_flow1", "on"},
        {"show_meas_flow2", "off"},
        {"show_dia_flow1", "on"},
        {"show_dia_flow2", "off"},
        {"show_dia_deviation", "off"},
        {"flow_unit", "ml/s"},
        {"included_cal", "off"},
        {"retries", "2"},
        {"ident_code", ""},
        {"type", ""},
        {"subtype", ""},
        {"firmware", ""},
        {"model", ""},
    };
    // The map must match exactly, so any setting added to or dropped from the output makes this
    // check fail.
    EXPECT_EQ(config, expected);
    // With no file present, the program names MONITOR.INI on stderr.
    EXPECT_NE(result_.err.find("MONITOR.INI"), std::string::npos) << result_.err;
}

TEST_F(FlowmonConfig, EdgeCasesOfTheFile) {
    // The file name is in lower case, yet the read values below show that it is found.
    WriteIni("monitor.ini", "MODE=SERVICE\r\n"
                            "[SETTINGS]\r\n"
                            " LANGUAGE=ENGLISH\r\n"
                            "FLOWUNIT=M3HR\r\n"
                            "REFRESHDIA=7\r\n"
                            "MESSAGEWINDOW=YES\r\n"
                            "DATAOVERFLOW=STOP\r\n"
                            "[DEVICE]\r\n"
                            "TYPE=abc\r\n"
                            "MODEL=12]\r\n"
                            "[COMMENTS]\r\n"
                            "MODE=MANUFACTURE\r\n");
    const auto config = Config();
    // The line " LANGUAGE=ENGLISH" has a leading space and does not set English, so the language
    // stays German.
    EXPECT_EQ(config.at("language"), "de");
    EXPECT_EQ(config.at("flow_unit"), "m³/h");
    // REFRESHDIA=7 and MESSAGEWINDOW=YES leave refresh and message window at their start values,
    // while DATAOVERFLOW=STOP is taken.
    EXPECT_EQ(config.at("refresh"), "10");
    EXPECT_EQ(config.at("message_window"), "off");
    EXPECT_EQ(config.at("overflow"), "stop");
    // MODE before any section and MODE under [COMMENTS] turn on neither mode.
    EXPECT_EQ(config.at("service_mode"), "off");
    EXPECT_EQ(config.at("manufacturer_mode"), "off");
    // A type that is not a number reads as -1, and the stray "]" after MODEL=12 is dropped.
    EXPECT_EQ(config.at("type"), "-1");
    EXPECT_EQ(config.at("model"), "12");
    EXPECT_EQ(config.at("ident_code"), "");
}

TEST_F(FlowmonConfig, LangOverridesTheFile) {
    WriteIni("MONITOR.INI", "[SETTINGS]\nLANGUAGE=GERMAN\nMODE=MANUFACTURE\n");
    // --lang wins over LANGUAGE=GERMAN, while the rest of the file, here the manufacturer mode, is
    // still read.
    const auto config = Config({"--lang", "en"});
    EXPECT_EQ(config.at("language"), "en");
    EXPECT_EQ(config.at("manufacturer_mode"), "on");
}

TEST_F(FlowmonConfig, RetriesComeFromTheFileUnlessTheCommandLineSaysOtherwise) {
    WriteIni("MONITOR.INI", "[SETTINGS]\nRETRIES=5\n");
    EXPECT_EQ(Config().at("retries"), "5");
    // An explicit --retries 0 replaces the 5 from the file.
    EXPECT_EQ(Config({"--retries", "0"}).at("retries"), "0");
    for (const char* value : {"11", "-1", "x"}) {
        WriteIni("MONITOR.INI", std::string("[SETTINGS]\nRETRIES=") + value + "\n");
        // A file value that cannot be used falls back to the start value 2, whereas 11 given on
        // the command line is a usage error.
        EXPECT_EQ(Config().at("retries"), "2") << "out of range or no number: " << value;
    }
}

TEST(Flowmon, UsageErrorsExitWithTwo) {
    // No command, an unknown command, address 13, retries 11 and an unknown language each end with
    // exit code 2.
    EXPECT_EQ(RunProcess({FLOWMON_PATH}).exitCode, 2);
    EXPECT_EQ(RunProcess({FLOWMON_PATH, "frobnicate"}).exitCode, 2);
    EXPECT_EQ(RunProcess({FLOWMON_PATH, "--address", "13", "config"}).exitCode, 2);
    EXPECT_EQ(RunProcess({FLOWMON_PATH, "--retries", "11", "config"}).exitCode, 2);
    EXPECT_EQ(RunProcess({FLOWMON_PATH, "--lang", "fr", "texts"}).exitCode, 2);
    const ProcessResult help = RunProcess({FLOWMON_PATH, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("config"), std::string::npos);
}

TEST(Flowmon, TextsListsEveryIdOfBothTables) {
    const ProcessResult texts = RunProcess({FLOWMON_PATH, "texts"});
    ASSERT_EQ(texts.exitCode, 0);
    std::istringstream lines(texts.out);
    std::string line;
    // The first line is the header, and every later line holds one text: table, id, German and
    // English, separated by tabs.
    std::getline(lines, line);
    EXPECT_EQ(line, "table\tid\tGerman\tEnglish");
    int main = 0;
    int test = 0;
    while (std::getline(lines, line)) {
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 3) << line;
        main += line.starts_with("main\t") ? 1 : 0;
        test += line.starts_with("test\t") ? 1 : 0;
    }
    // The line count for each table must equal kMainTextCount and kTestTextCount.
    EXPECT_EQ(main, kMainTextCount);
    EXPECT_EQ(test, kTestTextCount);
}

} // namespace
} // namespace flow::test

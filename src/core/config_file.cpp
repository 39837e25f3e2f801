/*
 * Reads the configuration file into Settings one line at a time. ReadConfigFromFile loads the
 * whole file and turns its bytes into text with AsWindows1252Text, giving up when that yields
 * nothing. It then feeds each line to ApplyConfigLine together with the current section and gets
 * the section back. Header lines only switch the section, DEVICE lines fill the device identity,
 * and SETTINGS lines go through tables that map key prefixes to Settings members. Lines before any
 * header or under COMMENTS are ignored.
 */
#include "core/config_file.h"

#include "core/main_text_ids.h"
#include "core/numbers.h"
#include "core/text_codec.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace flow {

namespace {

// This text goes after the configuration error and the file name; its language is the one in force
// before any line of the file was read.
constexpr TextPair kNotTextReason{
    " (keine Textdatei in bekannter Kodierung: alle Einstellungen bleiben auf ihren "
    "Standardwerten)",
    " (not a text file in a known encoding: every setting keeps its default)"};

bool Contains(std::string_view line, std::string_view value) {
    return line.find(value) != std::string_view::npos;
}

struct SectionHeader {
    std::string_view text;
    ConfigSection section;
};

// These headers are checked before any key, so a header line is never applied as a setting; a line
// counts as a header when it merely begins with the bracketed name.
constexpr std::array<SectionHeader, 3> kSections{{
    {"[DEVICE]", ConfigSection::Device},
    {"[SETTINGS]", ConfigSection::Settings},
    {"[COMMENTS]", ConfigSection::Comments},
}};

struct DeviceKey {
    std::string_view key;
    std::optional<std::int32_t> DeviceIdentFromFile::*field;
};

constexpr std::array<DeviceKey, 5> kDeviceKeys{{
    {"IDENTCODE=", &DeviceIdentFromFile::identCode},
    {"TYPE=", &DeviceIdentFromFile::type},
    {"SUBTYPE=", &DeviceIdentFromFile::subType},
    {"FIRMWARE=", &DeviceIdentFromFile::firmware},
    {"MODEL=", &DeviceIdentFromFile::model},
}};

// Keys whose line switches one flag: on when "=ON" stands anywhere in the line.
struct SwitchKey {
    std::string_view key;
    bool Settings::*field;
};

// Any other value, such as "SHOW_DIA_FLOW1=OFF", turns the flag off instead of leaving its earlier
// value.
constexpr std::array<SwitchKey, 8> kSwitchKeys{{
    {"MESSAGEWINDOW=", &Settings::messageWindow},
    {"SHOW_MEAS_TEMPERATURE=", &Settings::showMeasTemperature},
    {"SHOW_MEAS_FLOW1=", &Settings::showMeasFlow1},
    {"SHOW_MEAS_FLOW2=", &Settings::showMeasFlow2},
    {"SHOW_DIA_FLOW1=", &Settings::showDiaFlow1},
    {"SHOW_DIA_FLOW2=", &Settings::showDiaFlow2},
    {"SHOW_DIA_DEVIATION=", &Settings::showDiaDeviation},
    {"INCLUDED_CAL=", &Settings::includedCal},
}};

// Keys whose value is the rest of the line without its trailing blanks: file names, a URL.
struct TextKey {
    std::string_view key;
    std::string& (*field)(Settings&);
};

constexpr std::array<TextKey, 5> kTextKeys{{
    {"TRACE=", [](Settings& s) -> std::string& { return s.traceFile; }},
    {"MQTT_BROKER=", [](Settings& s) -> std::string& { return s.publish.brokerUrl; }},
    {"MQTT_TOPIC=", [](Settings& s) -> std::string& { return s.publish.topicPrefix; }},
    {"MQTT_CREDENTIALS=", [](Settings& s) -> std::string& { return s.publish.credentialsFile; }},
    {"MQTT_CA=", [](Settings& s) -> std::string& { return s.publish.caFile; }},
}};

struct OverflowValue {
    std::string_view value;
    OverflowPolicy policy;
};

// Each value is matched anywhere in the line; when several stand in one line, the later table
// entry wins.
constexpr std::array<OverflowValue, 3> kOverflowValues{{
    {"=STOP", OverflowPolicy::Stop},
    {"=ROLLOVER", OverflowPolicy::RollOver},
    {"=RESTART", OverflowPolicy::Restart},
}};

// Each key found at the start of the line sets its field to whatever number ReadKeyValue leaves in
// value, which starts at 0 for every key.
void ApplyDeviceLine(std::string_view line, DeviceIdentFromFile& device) {
    for (const DeviceKey& key : kDeviceKeys) {
        std::int32_t value = 0;
        if (line.starts_with(key.key)) {
            ReadKeyValue(key.key, line, value);
            device.*key.field = value;
        }
    }
}

void ApplySettingsLine(std::string_view line, Settings& settings) {
    // A line naming both languages ends up English, because that test comes second.
    if (line.starts_with("LANGUAGE")) {
        if (Contains(line, "GERMAN")) {
            settings.language = Language::German;
        }
        if (Contains(line, "ENGLISH")) {
            settings.language = Language::English;
        }
    }
    // Both modes come from one MODE line: a line with neither word clears both, and "MANUFACTURE"
    // also matches longer words such as MANUFACTURER.
    if (line.starts_with("MODE")) {
        settings.ServiceMode = Contains(line, "SERVICE");
        settings.ManufacturerMode = Contains(line, "MANUFACTURE");
    }
    // A number that is not among kRefreshTags leaves the previous value in place; RETRIES below
    // drops values outside 0 to kMaxRetries the same way.
    if (std::int32_t value = 0; ReadKeyValue("REFRESHDIA=", line, value) &&
                                std::ranges::find(kRefreshTags, value) != kRefreshTags.end()) {
        settings.valuesPerRefresh = value;
    }
    if (std::int32_t value = 0;
        ReadKeyValue("RETRIES=", line, value) && value >= 0 && value <= kMaxRetries) {
        settings.retries = value;
    }
    for (const TextKey& key : kTextKeys) {
        if (line.starts_with(key.key)) {
            // Trailing spaces and tabs are cut, so "TRACE=run.log  " gives "run.log". For an
            // all-blank value find_last_not_of returns npos, and npos + 1 wraps to 0, which gives
            // an empty string.
            const std::string_view value = line.substr(key.key.size());
            key.field(settings) = std::string(value.substr(0, value.find_last_not_of(" \t") + 1));
        }
    }
    if (line.starts_with("MQTT_PUBLISH=")) {
        settings.publish.enabled = Contains(line, "=ON");
    }
    if (line.starts_with("DATAOVERFLOW=")) {
        for (const OverflowValue& v : kOverflowValues) {
            if (Contains(line, v.value)) {
                settings.overflow = v.policy;
            }
        }
    }
    for (const SwitchKey& key : kSwitchKeys) {
        if (line.starts_with(key.key)) {
            settings.*key.field = Contains(line, "=ON");
        }
    }
    if (line.starts_with("FLOWUNIT=")) {
        // The last unit in the table whose value text stands in the line wins; a line that matches
        // none keeps the previous unit.
        for (const FlowUnit& unit : kFlowUnits) {
            if (Contains(line, unit.configValue)) {
                settings.flowUnitTag = unit.tag;
            }
        }
    }
}

} // namespace

// The header checks come first, so a header line only changes the section. Lines under None or
// Comments change nothing, and the section passes through unchanged.
ConfigSection ApplyConfigLine(std::string_view line, ConfigSection section, Settings& settings) {
    for (const SectionHeader& header : kSections) {
        if (line.starts_with(header.text)) {
            return header.section;
        }
    }
    switch (section) {
    case ConfigSection::Device:
        ApplyDeviceLine(line, settings.device);
        break;
    case ConfigSection::Settings:
        ApplySettingsLine(line, settings);
        break;
    case ConfigSection::None:
    case ConfigSection::Comments:
        break;
    }
    return section;
}

bool ReadConfigFromFile(const std::filesystem::path& file, Settings& settings, Texts& texts,
                        Reporter& reporter) {
    const std::string name = file.filename().string();
    std::error_code error;
    std::ifstream in;
    // With an error code, is_regular_file reports a missing path or a directory as false instead
    // of throwing, so both end in the warning below.
    if (std::filesystem::is_regular_file(file, error)) {
        in.open(file, std::ios::binary);
    }
    if (!in.is_open()) {
        reporter.AddMessage(texts.LangText(MainTextId::ConfigurationError) + name,
                            ReportKind::Warning);
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        reporter.AddMessage(texts.LangText(MainTextId::ConfigurationError) + name,
                            ReportKind::Warning);
        return false;
    }
    // An editor may have saved the file as Unicode; read as bytes, no key would match and the
    // user would get every default while the program said the file was read.
    const std::optional<std::string> text = AsWindows1252Text(bytes);
    if (!text) {
        const TextPair& reason = kNotTextReason;
        reporter.AddMessage(
            texts.LangText(MainTextId::ConfigurationError) + name +
                std::string(texts.language() == Language::German ? reason.de : reason.en),
            ReportKind::Warning);
        return false;
    }
    ConfigSection section = ConfigSection::None;
    std::string_view rest = *text;
    // TakeLine takes the next line off rest. Texts follow settings.language after every line, so a
    // LANGUAGE line switches the language of later messages at once.
    while (!rest.empty()) {
        section = ApplyConfigLine(TakeLine(rest), section, settings);
        texts.setLanguage(settings.language);
    }
    reporter.AddMessage(texts.LangText(MainTextId::ReadConfiguration) + name, ReportKind::Detail);
    return true;
}

} // namespace flow

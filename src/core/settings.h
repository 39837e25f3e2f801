#pragma once

#include "core/flow_units.h"
#include "core/texts.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace flow {

enum class OverflowPolicy { Stop, RollOver, Restart };

// The expected device as the configuration file names it; each field is absent until set.
struct DeviceIdentFromFile {
    std::optional<std::int32_t> identCode;
    std::optional<std::int32_t> type;
    std::optional<std::int32_t> subType;
    std::optional<std::int32_t> firmware;
    std::optional<std::int32_t> model;
};

// Values per diagram refresh that the refresh menu offers.
inline constexpr std::array<int, 8> kRefreshTags{1, 2, 5, 10, 20, 50, 100, 200};

// How often a memory block whose reply failed its checks may be asked again, and the most a
// configuration may ask for.
inline constexpr int kDefaultRetries = 2;
inline constexpr int kMaxRetries = 10;

// Where the measurements go live: an MQTT broker, the topic prefix and the files of the
// credentials and of the certificate authority (empty: none, or the system's store).
struct PublishSettings {
    bool enabled = false;
    std::string brokerUrl;
    std::string topicPrefix = "flowmonitor";
    std::string credentialsFile;
    std::string caFile;

    bool operator==(const PublishSettings&) const = default;
};

// The global settings with their start values.
struct Settings {
    Language language = Language::German;
    bool ServiceMode = false;
    bool ManufacturerMode = false;

    int measIntervalIndex = 3; // 100 ms
    int serialProtocolType = 2;
    int valuesPerRefresh = 10;
    OverflowPolicy overflow = OverflowPolicy::RollOver;
    int flowUnitTag = kDefaultFlowUnitTag;

    bool messageWindow = false;
    bool showMeasTemperature = false;
    bool showMeasFlow1 = true;
    bool showMeasFlow2 = false;
    bool showDiaFlow1 = true;
    bool showDiaFlow2 = false;
    bool showDiaDeviation = false;
    bool includedCal = false;
    int retries = kDefaultRetries;
    // The file the window traces the line into from its start ("": no trace); a relative name
    // lies beside MONITOR.INI.
    std::string traceFile;
    PublishSettings publish;

    std::uint8_t deviceAddress = 1;
    std::uint8_t newDeviceAddress = 1;
    int testInputPulseMs = 50;

    DeviceIdentFromFile device;
};

// Whether a plain parameter write takes the calibration values too (`ChBIncludedCal`), unless
// the user says otherwise: INCLUDED_CAL=ON, honoured in manufacturer mode only.
inline bool IncludedCal(const Settings& settings) {
    return settings.ManufacturerMode && settings.includedCal;
}

} // namespace flow

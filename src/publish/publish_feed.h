#pragma once

#include "core/reporter.h"
#include "core/settings.h"
#include "core/texts.h"
#include "measurement/meas_record.h"
#include "measurement/serial_vars.h"
#include "measurement/table_rows.h"
#include "publish/mqtt_publisher.h"
#include "publish/record_json.h"
#include "sensor/sensor_types.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace flow {

// A topic prefix the broker accepts: not empty, no wildcards ("+", "#"), no NUL; a slash at the
// end is dropped. Nothing when the text cannot be one.
std::optional<std::string> TopicPrefix(std::string_view text);

// The topic level of a sensor: its serial number, or addr<N> when none is known.
std::string SensorTopicName(std::optional<std::int32_t> serialNumber, int address);

// The sensor as the topics and the status name it: by its serial number once identified, else by
// its address.
PublishIdentity SensorIdentity(const SensorTypes& types, int address);

// The user name and password: FLOWMON_MQTT_USER and FLOWMON_MQTT_PASSWORD where the user is set,
// else the file MONITOR.INI names (relative to `home`). Reports a file that cannot be used.
struct CredentialsChoice {
    bool usable = true;
    std::optional<Credentials> credentials;
};
CredentialsChoice ChooseCredentials(const PublishSettings& settings,
                                    const std::filesystem::path& home, const Texts& texts,
                                    Reporter& reporter);

// Publishing of the records of a measurement: makes the connection from the settings and the
// sensor's identity, turns each stored record into JSON for the queue, keeps the retained status
// in step with the columns, and reports the changes of the connection and the records dropped.
// Lives on the front end's thread; the network work is the publisher's.
class PublishFeed {
public:
    // Nothing (and a report saying why) when the settings cannot be used: no broker URL, a
    // wrong one, a wrong topic prefix, credentials that cannot be read.
    static std::unique_ptr<PublishFeed> Start(const PublishSettings& settings,
                                              const std::filesystem::path& home,
                                              PublishIdentity identity, const Texts& texts,
                                              Reporter& reporter,
                                              std::size_t capacity = kRecordQueueCapacity);

    PublishFeed(PublisherConfig config, PublishIdentity identity, const Texts& texts,
                Reporter& reporter);
    // Reports the records that could not be sent.
    ~PublishFeed();
    PublishFeed(const PublishFeed&) = delete;
    PublishFeed& operator=(const PublishFeed&) = delete;

    // A record went into the store under these titles (row 0); it is queued.
    void RecordStored(const MeasRecord& record, const TableRow& titles, int headerType,
                      const SerialVarSlots& slots);
    // Reports what changed since the last call: the connection, records dropped.
    void Report();
    // Waits at most `limit` for the queue to empty, then reports; whether every record went out.
    bool Finish(std::chrono::milliseconds limit);

    const MqttPublisher& publisher() const { return *publisher_; }
    const BrokerUrl& url() const { return url_; }

private:
    const Texts& texts_;
    Reporter& reporter_;
    PublishIdentity identity_;
    BrokerUrl url_;
    std::string statusTopic_;
    TableRow titles_;
    TableRow utf8Titles_;
    std::string record_;
    std::uint64_t reportedDrops_ = 0;
    std::chrono::steady_clock::time_point lastDropReport_{};
    std::unique_ptr<MqttPublisher> publisher_;
};

} // namespace flow

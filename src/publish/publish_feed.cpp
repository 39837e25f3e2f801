/*
 * Builds the publishing front end from the settings and feeds it while a measurement runs. Start
 * checks the broker URL, the topic prefix and the credentials in that order, derives the records
 * and status topics, and hands the configuration to an MqttPublisher that the feed owns.
 * RecordStored converts the column titles to UTF-8 only when they change, then resends the
 * retained online status with the new columns, and queues each record as JSON. Report turns the
 * publisher's connection events and its growing drop count into lines on the result panel. Finish
 * drains the queue within a limit, and the destructor reports what stayed unsent.
 */
#include "publish/publish_feed.h"

#include "core/format.h"
#include "core/main_text_ids.h"
#include "core/text_codec.h"

#include <mosquitto.h>
#include <mqtt_protocol.h>

namespace flow {

namespace {

// How often a growing count of dropped records is reported again.
constexpr std::chrono::seconds kDropReportInterval{10};

// A relative name resolves against home and an absolute one stays as it is: with home /opt/flow,
// "creds.txt" gives /opt/flow/creds.txt, while "/etc/creds" stays /etc/creds.
std::filesystem::path BesideHome(const std::filesystem::path& home, const std::string& name) {
    const std::filesystem::path file(name);
    return file.is_absolute() ? file : home / file;
}

} // namespace

// Only one trailing slash is removed, so a lone "/" becomes empty and is rejected, and "plant/"
// gives "plant".
std::optional<std::string> TopicPrefix(std::string_view text) {
    if (text.ends_with('/')) {
        text.remove_suffix(1);
    }
    // The search set is built with an explicit length of 3 so that the NUL is one of the
    // characters searched for; a plain literal would end at the NUL.
    if (text.empty() || text.find_first_of(std::string_view("+#\0", 3)) != std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(text);
}

// Serial 12345 gives "12345"; no serial and address 3 give "addr3".
std::string SensorTopicName(std::optional<std::int32_t> serialNumber, int address) {
    return serialNumber ? std::to_string(*serialNumber) : "addr" + std::to_string(address);
}

PublishIdentity SensorIdentity(const SensorTypes& types, int address) {
    // The serial number counts only when the ident record was read and holds a non-negative
    // number. The firmware needs only the read and is shown as four zero-padded hex digits, so
    // 0x12 gives "0012".
    const bool serialKnown = types.identRead && types.ident.SerialNo >= 0;
    return {
        SensorTopicName(serialKnown ? std::optional(types.ident.SerialNo) : std::nullopt, address),
        FromWindows1252(types.CurrentType.TextTy + " " + types.CurrentType.TextV),
        types.identRead ? Format("%4.4x", types.ident.Software) : std::string(),
        serialKnown ? std::to_string(types.ident.SerialNo) : std::string()};
}

CredentialsChoice ChooseCredentials(const PublishSettings& settings,
                                    const std::filesystem::path& home, const Texts& texts,
                                    Reporter& reporter) {
    // Credentials from the environment take precedence and no file is read. When no file is named,
    // the choice is usable without credentials, and the connection is made anonymously.
    if (std::optional<Credentials> fromEnvironment = CredentialsFromEnvironment()) {
        return {true, std::move(fromEnvironment)};
    }
    if (settings.credentialsFile.empty()) {
        return {};
    }
    const std::filesystem::path file = BesideHome(home, settings.credentialsFile);
    CredentialsFile read = ReadCredentialsFile(file);
    // A named file that cannot be read or parsed makes the whole choice unusable, so Start stops
    // rather than connecting without credentials.
    if (read.problem != CredentialsProblem::None) {
        // The file's name only: a line of its content could be the password.
        const int id = read.problem == CredentialsProblem::Malformed
                           ? MainTextId::MqttCredentialsMalformed
                           : MainTextId::MqttCredentialsUnreadable;
        reporter.ShowStatus(Reporter::kResultPanel, texts.LangText(id) + file.string(),
                            ReportKind::Error);
        return {false, std::nullopt};
    }
    return {true, std::move(read.credentials)};
}

std::unique_ptr<PublishFeed> PublishFeed::Start(const PublishSettings& settings,
                                                const std::filesystem::path& home,
                                                PublishIdentity identity, const Texts& texts,
                                                Reporter& reporter, std::size_t capacity) {
    // The checks run in a fixed order, and the first one that fails reports and returns nullptr,
    // so at most one error line appears per attempt.
    const std::optional<BrokerUrl> url = ParseBrokerUrl(settings.brokerUrl);
    if (!url) {
        reporter.ShowStatus(Reporter::kResultPanel,
                            texts.LangText(MainTextId::MqttBadUrl) + settings.brokerUrl,
                            ReportKind::Error);
        return nullptr;
    }
    const std::optional<std::string> prefix = TopicPrefix(settings.topicPrefix);
    if (!prefix) {
        reporter.ShowStatus(Reporter::kResultPanel,
                            texts.LangText(MainTextId::MqttBadTopicPrefix) + settings.topicPrefix,
                            ReportKind::Error);
        return nullptr;
    }
    CredentialsChoice credentials = ChooseCredentials(settings, home, texts, reporter);
    if (!credentials.usable) {
        return nullptr;
    }
    PublisherConfig config;
    config.url = *url;
    config.credentials = std::move(credentials.credentials);
    // An empty CA file stays empty and is not resolved against home.
    config.caFile =
        settings.caFile.empty() ? std::string() : BesideHome(home, settings.caFile).string();
    // Prefix "plant" and sensor "12345" give plant/12345/records and plant/12345/status.
    const std::string base = *prefix + "/" + identity.sensor + "/";
    config.recordsTopic = base + "records";
    config.statusTopic = base + "status";
    // These first statuses carry no columns and the unknown header type. RecordStored replaces the
    // online one once titles arrive; the offline one keeps this form.
    const SerialVarSlots noSlots;
    config.onlineStatus = StatusJson("online", identity, kHeaderTypeUnknown, {}, noSlots);
    config.offlineStatus = StatusJson("offline", identity, kHeaderTypeUnknown, {}, noSlots);
    config.capacity = capacity;
    return std::make_unique<PublishFeed>(std::move(config), std::move(identity), texts, reporter);
}

// Members initialise in declaration order, so url_ and statusTopic_ copy from config before
// publisher_ moves it away.
PublishFeed::PublishFeed(PublisherConfig config, PublishIdentity identity, const Texts& texts,
                         Reporter& reporter)
    : texts_(texts), reporter_(reporter), identity_(std::move(identity)), url_(config.url),
      statusTopic_(config.statusTopic),
      publisher_(std::make_unique<MqttPublisher>(std::move(config))) {}

// Report runs first so that pending events are shown before the unsent count. The publisher itself
// is destroyed only after this body has run.
PublishFeed::~PublishFeed() {
    Report();
    if (const std::size_t waiting = publisher_->waiting(); waiting > 0) {
        reporter_.ShowStatus(Reporter::kResultPanel,
                             texts_.LangText(MainTextId::MqttRecordsNotSent) +
                                 std::to_string(waiting),
                             ReportKind::Warning);
    }
}

void PublishFeed::RecordStored(const MeasRecord& record, const TableRow& titles, int headerType,
                               const SerialVarSlots& slots) {
    // Comparing against the stored titles keeps the UTF-8 conversion and the status message off
    // the path of every record; they happen only when the columns change.
    if (titles != titles_) {
        titles_ = titles;
        utf8Titles_.clear();
        for (const std::string& title : titles) {
            utf8Titles_.push_back(FromWindows1252(title));
        }
        publisher_->SetOnlineStatus(
            StatusJson("online", identity_, headerType, utf8Titles_, slots));
    }
    // record_ is a reused buffer; Push takes its parameter by value, so it receives a copy, and
    // the buffer keeps its capacity for the next record.
    record_.clear();
    AppendRecordJson(record_, record, utf8Titles_, headerType);
    publisher_->Push(record_);
    // Reporting after every record shows connection changes during a measurement without a
    // separate timer.
    Report();
}

void PublishFeed::Report() {
    for (const PublisherEvent& event : publisher_->TakeEvents()) {
        using Kind = PublisherEvent::Kind;
        const std::string url = url_.Text();
        switch (event.kind) {
        case Kind::Connected:
            reporter_.ShowStatus(Reporter::kResultPanel,
                                 texts_.LangText(MainTextId::MqttConnected) + url);
            break;
        case Kind::Refused: {
            // A refusal over user name, password or authorisation gets its own message without the
            // broker's detail; other refusal codes append the detail in parentheses.
            const bool credentials = event.code == CONNACK_REFUSED_BAD_USERNAME_PASSWORD ||
                                     event.code == CONNACK_REFUSED_NOT_AUTHORIZED;
            reporter_.ShowStatus(Reporter::kResultPanel,
                                 credentials
                                     ? texts_.LangText(MainTextId::MqttCredentialsRefused) + url
                                     : texts_.LangText(MainTextId::MqttRefused) + url + " (" +
                                           event.detail + ")",
                                 ReportKind::Error);
            break;
        }
        case Kind::Unreachable:
        case Kind::Lost: {
            // A TLS error is shown with a fixed text instead of its detail, for both a failed
            // attempt and a lost connection.
            const std::string why = event.code == MOSQ_ERR_TLS
                                        ? texts_.LangText(MainTextId::MqttTlsFailed)
                                        : event.detail;
            const int id = event.kind == Kind::Lost ? MainTextId::MqttConnectionLost
                                                    : MainTextId::MqttUnreachable;
            reporter_.ShowStatus(Reporter::kResultPanel,
                                 texts_.LangText(id) + url + " (" + why + ")", ReportKind::Warning);
            break;
        }
        }
    }
    // The first drop is reported at once, and later growth only after kDropReportInterval. For
    // example, if 1 record is dropped at 0 s and 50 by 3 s, nothing more is shown until 10 s after
    // the last report.
    const std::uint64_t dropped = publisher_->dropped();
    const auto now = std::chrono::steady_clock::now();
    if (dropped != reportedDrops_ &&
        (reportedDrops_ == 0 || now - lastDropReport_ >= kDropReportInterval)) {
        reporter_.ShowStatus(Reporter::kResultPanel,
                             texts_.LangText(MainTextId::MqttRecordsDropped) +
                                 std::to_string(dropped),
                             ReportKind::Warning);
        reportedDrops_ = dropped;
        lastDropReport_ = now;
    }
}

bool PublishFeed::Finish(std::chrono::milliseconds limit) {
    // Draining comes before Report so that the events raised while waiting are shown too. The
    // all-sent line then names the total number of records acknowledged.
    const bool all = publisher_->Drain(limit);
    Report();
    if (all) {
        reporter_.ShowStatus(Reporter::kResultPanel,
                             texts_.LangText(MainTextId::MqttAllSent) +
                                 std::to_string(publisher_->acknowledged()));
    }
    return all;
}

} // namespace flow

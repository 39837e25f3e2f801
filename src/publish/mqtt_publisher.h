#pragma once

#include "publish/broker_url.h"
#include "publish/credentials.h"
#include "publish/record_queue.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct mosquitto;

namespace flow {

// What the front end needs to connect: where to, as whom, the CA to trust (empty: the system's
// store), and the two topics.
struct PublisherConfig {
    BrokerUrl url;
    std::optional<Credentials> credentials;
    std::string caFile;
    std::string recordsTopic;
    std::string statusTopic;
    // The retained status while the program runs, and the last will the broker publishes when it
    // vanishes.
    std::string onlineStatus;
    std::string offlineStatus;
    std::size_t capacity = kRecordQueueCapacity;
};

// A change of the connection that the front end reports, in the order it happened.
struct PublisherEvent {
    enum class Kind {
        Connected,
        Refused,     // the broker answered, but refused: `code` is its CONNACK code
        Unreachable, // no connection: `detail` says why (errno text, TLS failure)
        Lost,        // a connection that stood went away
    };
    Kind kind;
    int code = 0;
    std::string detail;
};

// Sends the records of the measurement to an MQTT broker through libmosquitto. The measurement
// hands records to Push, which only takes a lock on the queue; a thread of the publisher owns the
// connection: it connects (again and again while the broker is away), sends the waiting records
// as one JSON array at most every 50 ms (QoS 1), and takes them out of the queue once the broker
// acknowledged them. libmosquitto keeps an unacknowledged message over a lost connection and
// sends it again after reconnecting, so records go out in order and none is lost; a message the
// broker took just before the connection broke, whose acknowledgement never came, arrives a
// second time (QoS 1 is "at least once"): consumers recognise it by the record numbers.
class MqttPublisher {
public:
    // A measurement step of 100 ms or more is a message of its own; the 10 ms steps of the auto
    // modes go five to a message. Each message costs the sender two wake-ups (send, PUBACK):
    // at 100 messages a second that alone came to 1.7 % of a core, at 20 to 0.4 %.
    static constexpr std::chrono::milliseconds kSendInterval{50};
    static constexpr std::size_t kMaxBatchRecords = 2000;
    static constexpr std::size_t kMaxBatchBytes = 256 * 1024;
    static constexpr int kMaxInflight = 20;

    explicit MqttPublisher(PublisherConfig config);
    // Says "offline" on the status topic, waits a moment for it to go out and disconnects;
    // records not yet acknowledged are lost (`waiting()` tells how many before).
    ~MqttPublisher();
    MqttPublisher(const MqttPublisher&) = delete;
    MqttPublisher& operator=(const MqttPublisher&) = delete;

    void Push(std::string record) { queue_.Push(std::move(record)); }
    // A new retained status (new columns); sent now when connected, else on connecting.
    void SetOnlineStatus(std::string status);

    // The changes of the connection since the last call.
    std::vector<PublisherEvent> TakeEvents();
    // Waits until every record was acknowledged or the time is up; whether the queue is empty.
    bool Drain(std::chrono::milliseconds limit);

    std::size_t waiting() const { return queue_.size(); }
    std::uint64_t dropped() const { return queue_.dropped(); }
    std::uint64_t acknowledged() const;
    bool connected() const;

private:
    void Run();
    void TryConnect();
    void SendWaiting();
    void AddEvent(PublisherEvent event);

    static void OnConnect(mosquitto* mosq, void* self, int rc);
    static void OnDisconnect(mosquitto* mosq, void* self, int rc);
    static void OnPublish(mosquitto* mosq, void* self, int mid);

    const PublisherConfig config_;
    RecordQueue queue_;
    std::unique_ptr<mosquitto, void (*)(mosquitto*)> mosq_;

    // Between the sender thread and the front end.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool connected_ = false;
    bool statusChanged_ = false;
    std::string onlineStatus_;
    std::vector<PublisherEvent> events_;
    std::uint64_t acknowledged_ = 0;

    // The sender thread's own.
    struct Inflight {
        int mid;
        std::size_t records;
        bool acknowledged;
    };
    std::deque<Inflight> inflight_;
    bool socketOpen_ = false;
    bool everAttempted_ = false;
    int goodbyeMid_ = -1; // the last acknowledged message
    std::optional<PublisherEvent::Kind> lastFailure_;
    std::string lastDetail_;
    std::chrono::steady_clock::time_point nextAttempt_{};
    std::chrono::milliseconds retryDelay_{0};
    std::chrono::steady_clock::time_point lastSend_{};
    std::thread thread_;
};

} // namespace flow

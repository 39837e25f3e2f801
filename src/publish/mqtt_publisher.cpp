/*
 * Publishes queued records and a retained online/offline status to an MQTT broker through
 * libmosquitto, on a worker thread of its own. Run connects, retries with a growing delay and
 * drives mosquitto_loop; while connected, SendWaiting sends the status and one record batch at a
 * time. The connect, disconnect and publish callbacks run inside that loop on the same thread and
 * track the connection and acknowledgements. mutex_ guards what caller threads also read or set,
 * and wake_ wakes both the retry wait and Drain. The destructor stops and joins the thread, which
 * first sends the offline status.
 */
#include "publish/mqtt_publisher.h"

#include <mosquitto.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <unistd.h>
#include <utility>

namespace flow {

namespace {

// A broker that stays silent this long after the connection opened is taken as gone.
constexpr int kKeepAliveSeconds = 10;
// Bounds of the reconnect delay, which is doubled after each failure and then clamped: starting
// from 0 after a connection, the delays run 500, 1000, 2000, 4000, 4000 ms.
constexpr std::chrono::milliseconds kFirstRetry{500};
constexpr std::chrono::milliseconds kLongestRetry{4000};
// How long the end waits for the broker to take the "offline" status.
constexpr std::chrono::milliseconds kGoodbyeTime{1000};

// mosquitto_lib_init runs once per process, however many publishers are made.
void InitLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

// Unique per program run on a machine: many stations share one broker.
std::string ClientId() {
    std::array<char, 64> host{};
    // The array is zeroed and one byte is held back, so the name stays terminated even when
    // gethostname cuts it short.
    gethostname(host.data(), host.size() - 1);
    return "flowmonitor-" + std::string(host.data()) + "-" + std::to_string(getpid());
}

std::string FailureText(int rc) {
    // MOSQ_ERR_ERRNO means the cause is in errno, so errno is read here before another call can
    // change it.
    return rc == MOSQ_ERR_ERRNO ? std::string(std::strerror(errno)) : mosquitto_strerror(rc);
}

} // namespace

MqttPublisher::MqttPublisher(PublisherConfig config)
    : config_(std::move(config)), queue_(config_.capacity),
      mosq_(nullptr, [](mosquitto* m) { mosquitto_destroy(m); }),
      onlineStatus_(config_.onlineStatus) {
    // Set so that the online status goes out once the first connection is up.
    statusChanged_ = true;
    InitLibrary();
    // this is handed over as user data, and each static callback casts it back to reach the
    // publisher.
    mosq_.reset(mosquitto_new(ClientId().c_str(), true, this));
    if (mosq_ == nullptr) {
        // Without a client no thread is started, so the destructor finds nothing to join.
        AddEvent({PublisherEvent::Kind::Unreachable, 0, std::strerror(errno)});
        return;
    }
    mosquitto* m = mosq_.get();
    mosquitto_int_option(m, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_max_inflight_messages_set(m, kMaxInflight);
    if (config_.credentials) {
        mosquitto_username_pw_set(m, config_.credentials->user.c_str(),
                                  config_.credentials->password.c_str());
    }
    // The offline status is the last will, retained at QoS 1, so the broker publishes it if the
    // program vanishes without the goodbye in Run.
    mosquitto_will_set(m, config_.statusTopic.c_str(),
                       static_cast<int>(config_.offlineStatus.size()), config_.offlineStatus.data(),
                       1, true);
    if (config_.url.tls) {
        if (config_.caFile.empty()) {
            // With no CA file named, the system's certificate store is used.
            mosquitto_int_option(m, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
        } else if (const int rc = mosquitto_tls_set(m, config_.caFile.c_str(), nullptr, nullptr,
                                                    nullptr, nullptr);
                   rc != MOSQ_ERR_SUCCESS) {
            // A failed CA setup is reported, but construction goes on and the thread still starts.
            AddEvent({PublisherEvent::Kind::Unreachable, rc, FailureText(rc)});
        }
    }
    mosquitto_connect_callback_set(m, &MqttPublisher::OnConnect);
    mosquitto_disconnect_callback_set(m, &MqttPublisher::OnDisconnect);
    mosquitto_publish_callback_set(m, &MqttPublisher::OnPublish);
    // The thread starts last, after every option and callback is set, because Run uses them at
    // once.
    thread_ = std::thread([this] { Run(); });
}

MqttPublisher::~MqttPublisher() {
    {
        const std::lock_guard lock(mutex_);
        // stop_ is set under the lock and then notified, so a retry wait in Run ends at once
        // rather than at nextAttempt_.
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void MqttPublisher::SetOnlineStatus(std::string status) {
    const std::lock_guard lock(mutex_);
    onlineStatus_ = std::move(status);
    statusChanged_ = true;
}

std::vector<PublisherEvent> MqttPublisher::TakeEvents() {
    const std::lock_guard lock(mutex_);
    // Hands over every event gathered so far and leaves the list empty, so each event is taken
    // only once.
    return std::exchange(events_, {});
}

bool MqttPublisher::Drain(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    std::unique_lock lock(mutex_);
    // Returns true once queue_ reports no records and false at the limit. OnPublish notifies wake_
    // after acknowledgements, so the condition is checked again.
    return wake_.wait_until(lock, end, [this] { return queue_.size() == 0; });
}

std::uint64_t MqttPublisher::acknowledged() const {
    const std::lock_guard lock(mutex_);
    return acknowledged_;
}

bool MqttPublisher::connected() const {
    const std::lock_guard lock(mutex_);
    return connected_;
}

void MqttPublisher::AddEvent(PublisherEvent event) {
    const std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
}

void MqttPublisher::Run() {
    mosquitto* m = mosq_.get();
    while (true) {
        {
            const std::lock_guard lock(mutex_);
            if (stop_) {
                break;
            }
        }
        // socketOpen_, nextAttempt_, retryDelay_ and the last-failure fields are used only on this
        // thread, so they take no lock.
        if (!socketOpen_) {
            if (std::chrono::steady_clock::now() >= nextAttempt_) {
                TryConnect();
            }
            if (!socketOpen_) {
                std::unique_lock lock(mutex_);
                // Sleeps until the next attempt is due, or until the destructor sets stop_.
                wake_.wait_until(lock, nextAttempt_, [this] { return stop_; });
                continue;
            }
        }
        // Read before the loop call, to tell a lost connection apart from one that never came up.
        const bool wasConnected = connected();
        // Handles at most one packet per call and waits no longer than kSendInterval, so
        // SendWaiting gets a turn after each call.
        const int rc = mosquitto_loop(m, static_cast<int>(kSendInterval.count()), 1);
        if (rc != MOSQ_ERR_SUCCESS) {
            const std::string detail = FailureText(rc);
            socketOpen_ = false;
            {
                const std::lock_guard lock(mutex_);
                connected_ = false;
            }
            // A refusal was reported with its code when the broker answered.
            if (rc != MOSQ_ERR_CONN_REFUSED) {
                const auto kind =
                    wasConnected ? PublisherEvent::Kind::Lost : PublisherEvent::Kind::Unreachable;
                // A lost connection is always reported; repeated failures to reach the broker are
                // reported only when the kind or the message changes.
                if (wasConnected || lastFailure_ != kind || lastDetail_ != detail) {
                    AddEvent({kind, rc, detail});
                }
                lastFailure_ = kind;
                lastDetail_ = detail;
            }
            retryDelay_ = std::clamp(retryDelay_ * 2, kFirstRetry, kLongestRetry);
            nextAttempt_ = std::chrono::steady_clock::now() + retryDelay_;
            continue;
        }
        if (connected()) {
            SendWaiting();
        }
    }
    // The end: a clean goodbye where the broker can still hear it, so that the last will (for a
    // program that vanishes) is not needed.
    if (connected()) {
        int mid = 0;
        mosquitto_publish(m, &mid, config_.statusTopic.c_str(),
                          static_cast<int>(config_.offlineStatus.size()),
                          config_.offlineStatus.data(), 1, true);
        const auto end = std::chrono::steady_clock::now() + kGoodbyeTime;
        // First pushes out whatever is still waiting to be written, for at most kGoodbyeTime.
        while (std::chrono::steady_clock::now() < end && connected() && mosquitto_want_write(m)) {
            mosquitto_loop(m, static_cast<int>(kSendInterval.count()), 1);
        }
        // Waits for the acknowledgement of the status, which follows the records before it.
        while (std::chrono::steady_clock::now() < end &&
               mosquitto_loop(m, static_cast<int>(kSendInterval.count()), 1) == MOSQ_ERR_SUCCESS &&
               goodbyeMid_ != mid) {
        }
        // The DISCONNECT is sent only after the wait, and one more loop pass writes it out.
        mosquitto_disconnect(m);
        mosquitto_loop(m, 0, 1);
    }
}

void MqttPublisher::TryConnect() {
    // The first attempt passes host, port and keepalive; later attempts reuse them through
    // mosquitto_reconnect_async.
    const int rc = everAttempted_ ? mosquitto_reconnect_async(mosq_.get())
                                  : mosquitto_connect_async(mosq_.get(), config_.url.host.c_str(),
                                                            config_.url.port, kKeepAliveSeconds);
    everAttempted_ = true;
    if (rc == MOSQ_ERR_SUCCESS) {
        // An open socket is not yet a connection: connected_ is set only when OnConnect sees the
        // broker accept.
        socketOpen_ = true;
        return;
    }
    const std::string detail = FailureText(rc);
    if (lastFailure_ != PublisherEvent::Kind::Unreachable || lastDetail_ != detail) {
        AddEvent({PublisherEvent::Kind::Unreachable, rc, detail});
    }
    lastFailure_ = PublisherEvent::Kind::Unreachable;
    lastDetail_ = detail;
    retryDelay_ = std::clamp(retryDelay_ * 2, kFirstRetry, kLongestRetry);
    nextAttempt_ = std::chrono::steady_clock::now() + retryDelay_;
}

void MqttPublisher::SendWaiting() {
    mosquitto* m = mosq_.get();
    std::string status;
    {
        const std::lock_guard lock(mutex_);
        if (statusChanged_) {
            // The status is taken under the lock and published outside it, so no mosquitto call
            // runs while the lock is held.
            status = onlineStatus_;
            statusChanged_ = false;
        }
    }
    if (!status.empty()) {
        mosquitto_publish(m, nullptr, config_.statusTopic.c_str(), static_cast<int>(status.size()),
                          status.data(), 1, true);
    }
    const auto now = std::chrono::steady_clock::now();
    // At most kMaxInflight batches wait for acknowledgement at once, and a new batch follows the
    // previous one by at least kSendInterval.
    if (inflight_.size() >= static_cast<std::size_t>(kMaxInflight) ||
        now - lastSend_ < kSendInterval) {
        return;
    }
    const RecordQueue::Batch batch = queue_.TakeBatch(kMaxBatchRecords, kMaxBatchBytes);
    if (batch.records == 0) {
        return;
    }
    int mid = 0;
    if (mosquitto_publish(m, &mid, config_.recordsTopic.c_str(),
                          static_cast<int>(batch.payload.size()), batch.payload.data(), 1,
                          false) != MOSQ_ERR_SUCCESS) {
        // A batch the library would not take goes back to the queue, so its records are sent again
        // later.
        queue_.GiveBack(batch.records);
        return;
    }
    // inflight_ keeps batches in sending order, and OnPublish relies on that order.
    inflight_.push_back({mid, batch.records, false});
    lastSend_ = now;
}

void MqttPublisher::OnConnect(mosquitto* /*mosq*/, void* self, int rc) {
    auto& p = *static_cast<MqttPublisher*>(self);
    if (rc != 0) {
        // A run of refusals is reported once. lastDetail_ is cleared so that a later unreachable
        // failure is reported anew.
        if (p.lastFailure_ != PublisherEvent::Kind::Refused) {
            p.AddEvent({PublisherEvent::Kind::Refused, rc, mosquitto_connack_string(rc)});
        }
        p.lastFailure_ = PublisherEvent::Kind::Refused;
        p.lastDetail_.clear();
        return;
    }
    p.lastFailure_.reset();
    p.lastDetail_.clear();
    // The next failure starts the backoff again from 500 ms.
    p.retryDelay_ = std::chrono::milliseconds{0};
    {
        const std::lock_guard lock(p.mutex_);
        p.connected_ = true;
        // The broker may have lost the retained status with its state: it is sent anew.
        p.statusChanged_ = true;
        p.events_.push_back({PublisherEvent::Kind::Connected, 0, {}});
    }
}

void MqttPublisher::OnDisconnect(mosquitto* /*mosq*/, void* self, int /*rc*/) {
    auto& p = *static_cast<MqttPublisher*>(self);
    const std::lock_guard lock(p.mutex_);
    // Only the flag is cleared here; Run checks it before each send.
    p.connected_ = false;
}

void MqttPublisher::OnPublish(mosquitto* /*mosq*/, void* self, int mid) {
    auto& p = *static_cast<MqttPublisher*>(self);
    // Recorded for every acknowledgement, which is how the goodbye loop spots the one for its
    // status. Status publishes are not in inflight_ and stop at the check below.
    p.goodbyeMid_ = mid;
    const auto it = std::ranges::find(p.inflight_, mid, &Inflight::mid);
    if (it == p.inflight_.end()) {
        return;
    }
    it->acknowledged = true;
    std::size_t records = 0;
    // Only the leading acknowledged batches are released, so queue_ learns of records in sending
    // order. With [A of 3, B of 5], an acknowledgement for B releases nothing; when A's arrives, 8
    // records are released at once.
    while (!p.inflight_.empty() && p.inflight_.front().acknowledged) {
        records += p.inflight_.front().records;
        p.inflight_.pop_front();
    }
    if (records > 0) {
        p.queue_.Acknowledge(records);
        {
            const std::lock_guard lock(p.mutex_);
            p.acknowledged_ += records;
        }
        p.wake_.notify_all();
    }
}

} // namespace flow

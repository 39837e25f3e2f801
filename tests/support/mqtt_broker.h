#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <variant>
#include <vector>

struct mosquitto;
struct mosquitto_message;

namespace flow::test {

// A Mosquitto broker of the test's own on 127.0.0.1, on a free port, with its configuration,
// persistence and password file in a temporary folder; stopped (and the folder removed) at the
// end. Stop and Start again keep the port and the broker's saved state, as a restarted broker
// of a plant would.
class MqttBroker {
public:
    struct Options {
        std::string user; // with a password file when set
        std::string password;
        bool tls = false; // a second listener with TLS on tlsPort(), certificates in folder()
    };
    MqttBroker() : MqttBroker(Options{}) {}
    explicit MqttBroker(Options options);
    ~MqttBroker();
    MqttBroker(const MqttBroker&) = delete;
    MqttBroker& operator=(const MqttBroker&) = delete;

    // Whether it listens (both ports where it has two) within a few seconds.
    bool Start();
    void Stop();

    int port() const { return port_; }
    int tlsPort() const { return tlsPort_; }
    std::string url() const { return "mqtt://127.0.0.1:" + std::to_string(port_); }
    const std::filesystem::path& folder() const { return folder_; }
    // A certificate authority of its own, made with the openssl program; its certificate file.
    // The broker's TLS certificate is signed by "ca" (for localhost and 127.0.0.1).
    std::filesystem::path MakeAuthority(const std::string& name) const;

private:
    Options options_;
    std::filesystem::path folder_;
    int port_ = 0;
    int tlsPort_ = 0;
    pid_t pid_ = -1;
};

// A free TCP port on 127.0.0.1 at the moment of asking.
int FreePort();

// A subscriber with a persistent session (QoS 1), so that it misses nothing while the broker is
// away: what was published meanwhile reaches it after both reconnected.
class MqttSubscriber {
public:
    MqttSubscriber(int port, const std::string& topic, const std::string& user = {},
                   const std::string& password = {});
    ~MqttSubscriber();
    MqttSubscriber(const MqttSubscriber&) = delete;
    MqttSubscriber& operator=(const MqttSubscriber&) = delete;

    bool WaitSubscribed(std::chrono::milliseconds limit = std::chrono::seconds(10));
    struct Message {
        std::string topic;
        std::string payload;
        bool retained;
    };
    std::vector<Message> messages() const;
    // Waits until `count` messages on topics ending in `suffix` have come.
    bool WaitFor(const std::string& suffix, std::size_t count,
                 std::chrono::milliseconds limit = std::chrono::seconds(20));

private:
    static void OnMessage(mosquitto*, void* self, const mosquitto_message* message);
    static void OnSubscribe(mosquitto*, void* self, int, int, const int*);
    mosquitto* mosq_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<Message> messages_;
    bool subscribed_ = false;
};

// A record of a records message: the members of one JSON object, numbers as double, strings as
// text.
using JsonValue = std::variant<double, std::string>;
using JsonRecord = std::map<std::string, JsonValue>;

// The records of a JSON array of flat objects, as the publisher sends them; throws
// std::runtime_error on anything else.
std::vector<JsonRecord> ParseRecordArray(const std::string& json);

} // namespace flow::test

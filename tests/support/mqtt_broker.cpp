/*
 * Starts a mosquitto broker as a child process, configured by a file written into a temporary
 * folder. It can add a TLS listener whose certificates the openssl program makes, and a password
 * file made by mosquitto_passwd when a user is set. Start forks the broker and polls until each
 * port accepts a connection; Stop sends SIGTERM and reaps it, so the pair can repeat on the same
 * folder and ports. MqttSubscriber wraps a libmosquitto client whose network thread fills a
 * message list under a mutex, and the wait methods poll that list. ParseRecordArray reads a JSON
 * array of flat objects with a small reader.
 */
#include "mqtt_broker.h"

#include <mosquitto.h>

#include <arpa/inet.h>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <netinet/in.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "run_process.h"

namespace flow::test {

namespace {

// A connect to the loopback port succeeds only while something accepts there; the socket is closed
// either way.
bool Listens(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

// Any nonzero exit becomes an exception carrying openssl's standard error, so a broker is never
// started without its certificates.
void Openssl(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"/usr/bin/openssl"};
    argv.insert(argv.end(), args.begin(), args.end());
    const ProcessResult result = RunProcess(argv);
    if (result.exitCode != 0) {
        throw std::runtime_error("openssl failed: " + result.err);
    }
}

} // namespace

// Binding to port 0 lets the kernel pick a free port, which getsockname reads back. The socket is
// closed before returning, so another process may take the port before the broker binds it.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
}

MqttBroker::MqttBroker(Options options) : options_(std::move(options)) {
    // Process id and counter keep folders distinct within one process and across test processes
    // running at once, e.g. flow_broker_4321_2 for the second broker of process 4321; remove_all
    // clears what an earlier process with the same id left.
    static int counter = 0;
    folder_ = std::filesystem::temp_directory_path() /
              ("flow_broker_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    port_ = FreePort();
    std::ofstream conf(folder_ / "mosquitto.conf");
    // Run as root, the broker would change to its own user, who may not write in our folder.
    const passwd* self = getpwuid(getuid());
    // With per_listener_settings false, allow_anonymous and password_file below apply to the TLS
    // listener too. Persistence in the folder lets a Stop and Start keep sessions and queued
    // messages.
    conf << "user " << (self != nullptr ? self->pw_name : "root") << "\n"
         << "per_listener_settings false\n"
         << "persistence true\npersistence_location " << folder_.string() << "/\n"
         << "autosave_interval 0\n"
         << "log_dest file " << (folder_ / "broker.log").string() << "\n"
         << "listener " << port_ << " 127.0.0.1\n";
    if (options_.tls) {
        MakeAuthority("ca");
        const std::string dir = folder_.string() + "/";
        Openssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", dir + "server.key", "-subj",
                 "/CN=localhost", "-out", dir + "server.csr"});
        std::ofstream(folder_ / "san.ext") << "subjectAltName=DNS:localhost,IP:127.0.0.1\n";
        Openssl({"x509", "-req", "-in", dir + "server.csr", "-CA", dir + "ca.crt", "-CAkey",
                 dir + "ca.key", "-CAcreateserial", "-days", "2", "-extfile", dir + "san.ext",
                 "-out", dir + "server.crt"});
        tlsPort_ = FreePort();
        conf << "listener " << tlsPort_ << " 127.0.0.1\n"
             << "cafile " << dir << "ca.crt\ncertfile " << dir << "server.crt\nkeyfile " << dir
             << "server.key\n";
    }
    // With a user, the file is created empty first, because mosquitto_passwd -b adds to an
    // existing file.
    if (options_.user.empty()) {
        conf << "allow_anonymous true\n";
    } else {
        const std::filesystem::path passwords = folder_ / "passwords";
        std::ofstream(passwords).close();
        const ProcessResult made =
            RunProcess({"/usr/bin/mosquitto_passwd", "-b", passwords.string(), options_.user,
                        options_.password});
        if (made.exitCode != 0) {
            throw std::runtime_error("mosquitto_passwd failed: " + made.err);
        }
        conf << "allow_anonymous false\npassword_file " << passwords.string() << "\n";
    }
    // The file must be complete on disk before Start, since the child reads it at once.
    conf.close();
    Start();
}

// The broker is stopped first because it writes its log and persistence into the folder.
MqttBroker::~MqttBroker() {
    Stop();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

// The key has no passphrase (-nodes) and sits beside <name>.crt; the constructor makes "ca" before
// signing the server certificate with it.
std::filesystem::path MqttBroker::MakeAuthority(const std::string& name) const {
    const std::string base = (folder_ / name).string();
    Openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-keyout",
             base + ".key", "-subj", "/CN=" + name + " authority", "-out", base + ".crt"});
    return base + ".crt";
}

bool MqttBroker::Start() {
    // A second Start while the child runs forks nothing.
    if (pid_ > 0) {
        return true;
    }
    pid_ = fork();
    if (pid_ == 0) {
        ExecOrExit({"/usr/sbin/mosquitto", "-c", (folder_ / "mosquitto.conf").string()});
    }
    // Up to 100 tries 50 ms apart, about five seconds; with TLS both ports must accept. On timeout
    // pid_ stays set, so Stop still ends the child.
    for (int i = 0; i < 100; ++i) {
        if (Listens(port_) && (tlsPort_ == 0 || Listens(tlsPort_))) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void MqttBroker::Stop() {
    // Stop without a running broker does nothing; waitpid reaps the child so a later Start finds
    // the ports released.
    if (pid_ <= 0) {
        return;
    }
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

MqttSubscriber::MqttSubscriber(int port, const std::string& topic, const std::string& user,
                               const std::string& password) {
    mosquitto_lib_init();
    static int counter = 0;
    // The id is unique per process and counter, and clean_session false makes the broker keep the
    // session under that id while the client is away. The subscription is sent before the loop
    // thread starts, and both callbacks run on that thread.
    const std::string id =
        "flow-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    mosq_ = mosquitto_new(id.c_str(), false, this);
    if (!user.empty()) {
        mosquitto_username_pw_set(mosq_, user.c_str(), password.c_str());
    }
    mosquitto_message_callback_set(mosq_, &MqttSubscriber::OnMessage);
    mosquitto_subscribe_callback_set(mosq_, &MqttSubscriber::OnSubscribe);
    mosquitto_reconnect_delay_set(mosq_, 1, 1, false);
    mosquitto_connect(mosq_, "127.0.0.1", port, 10);
    mosquitto_subscribe(mosq_, nullptr, topic.c_str(), 1);
    mosquitto_loop_start(mosq_);
}

// Disconnect lets the loop thread end, loop_stop waits for it, and destroy comes only after, since
// the callbacks use this object.
MqttSubscriber::~MqttSubscriber() {
    mosquitto_disconnect(mosq_);
    mosquitto_loop_stop(mosq_, false);
    mosquitto_destroy(mosq_);
}

// Copies topic and payload out of the library's message, using payloadlen so bytes after a zero
// are kept.
void MqttSubscriber::OnMessage(mosquitto* /*mosq*/, void* self, const mosquitto_message* message) {
    auto& s = *static_cast<MqttSubscriber*>(self);
    const std::lock_guard lock(s.mutex_);
    s.messages_.push_back({message->topic,
                           std::string(static_cast<const char*>(message->payload),
                                       static_cast<std::size_t>(message->payloadlen)),
                           message->retain});
}

// Called when the broker acknowledges the subscription.
void MqttSubscriber::OnSubscribe(mosquitto* /*mosq*/, void* self, int /*mid*/, int /*count*/,
                                 const int* /*granted*/) {
    auto& s = *static_cast<MqttSubscriber*>(self);
    const std::lock_guard lock(s.mutex_);
    s.subscribed_ = true;
}

// Polls every 20 ms; false once `limit` has passed without an acknowledgement.
bool MqttSubscriber::WaitSubscribed(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        {
            const std::lock_guard lock(mutex_);
            if (subscribed_) {
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// A copy, so callers iterate without the lock while the network thread appends.
std::vector<MqttSubscriber::Message> MqttSubscriber::messages() const {
    const std::lock_guard lock(mutex_);
    return messages_;
}

// Counts again each round on a copy; e.g. suffix "/records" matches "plant/a/records". The count
// is checked before the clock, so a zero limit still reports messages already there.
bool MqttSubscriber::WaitFor(const std::string& suffix, std::size_t count,
                             std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (true) {
        std::size_t found = 0;
        for (const Message& m : messages()) {
            found += m.topic.ends_with(suffix) ? 1 : 0;
        }
        if (found >= count) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

namespace {

// Reads only compact JSON: no whitespace, no nested values, booleans or null. A backslash keeps
// the next character as it is, e.g. \" gives ".
class JsonReader {
public:
    explicit JsonReader(const std::string& text) : text_(text) {}

    // "[]" gives no records; any text after the closing bracket throws.
    std::vector<JsonRecord> Array() {
        std::vector<JsonRecord> records;
        Expect('[');
        if (Peek() == ']') {
            ++pos_;
        } else {
            do {
                records.push_back(Object());
            } while (Take(','));
            Expect(']');
        }
        if (pos_ != text_.size()) {
            throw std::runtime_error("text after the array");
        }
        return records;
    }

private:
    // An empty object throws, because a quoted key is always expected after the brace.
    JsonRecord Object() {
        JsonRecord record;
        Expect('{');
        do {
            std::string key = String();
            Expect(':');
            if (Peek() == '"') {
                record[key] = String();
            } else {
                // The number is the run of characters a number may contain, and from_chars must
                // consume all of it: "-0.25" gives -0.25, while "1.5e", "1-2" and "+1" throw
                // (from_chars takes no leading plus).
                const std::size_t start = pos_;
                while (pos_ < text_.size() &&
                       std::string_view("+-0123456789.eE").find(text_[pos_]) !=
                           std::string_view::npos) {
                    ++pos_;
                }
                if (start == pos_) {
                    throw std::runtime_error("no number at " + std::to_string(start));
                }
                // Read as the publisher wrote it, whatever the test's locale.
                double number = 0;
                const auto [end, error] =
                    std::from_chars(text_.data() + start, text_.data() + pos_, number);
                if (error != std::errc{} || end != text_.data() + pos_) {
                    throw std::runtime_error("bad number at " + std::to_string(start));
                }
                record[key] = number;
            }
        } while (Take(','));
        Expect('}');
        return record;
    }
    std::string String() {
        Expect('"');
        std::string value;
        while (pos_ < text_.size() && text_[pos_] != '"') {
            if (text_[pos_] == '\\') {
                ++pos_;
            }
            value += text_[pos_++];
        }
        Expect('"');
        return value;
    }
    char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    bool Take(char ch) {
        if (Peek() == ch) {
            ++pos_;
            return true;
        }
        return false;
    }
    void Expect(char ch) {
        if (!Take(ch)) {
            throw std::runtime_error(std::string("expected ") + ch + " at " + std::to_string(pos_));
        }
    }
    // A reference: the reader must not outlive the text, which ParseRecordArray keeps within one
    // expression.
    const std::string& text_;
    std::size_t pos_ = 0;
};

} // namespace

std::vector<JsonRecord> ParseRecordArray(const std::string& json) {
    return JsonReader(json).Array();
}

} // namespace flow::test

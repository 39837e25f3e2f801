#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace flow::test {

// The far end of a pseudo-terminal, standing in for a sensor: after each request of a given size
// it sends a scripted reply, or hangs up.
class PtyPeer {
public:
    struct Step {
        std::size_t requestSize;
        std::optional<std::vector<std::uint8_t>> reply; // nothing: hang up
    };

    explicit PtyPeer(std::vector<Step> script);
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    // The device path a program opens.
    const std::string& path() const { return path_; }
    // Every byte received so far.
    std::vector<std::uint8_t> received();
    // Every byte received once there are at least `count`, or after two seconds: the peer reads
    // on its own thread and may not have caught up with a program that wrote and ended.
    std::vector<std::uint8_t> received(std::size_t count);

private:
    void Serve(std::vector<Step> script);
    void HangUp();

    int master_ = -1;
    int slave_ = -1;
    std::string path_;
    std::mutex mutex_;
    std::vector<std::uint8_t> received_;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace flow::test

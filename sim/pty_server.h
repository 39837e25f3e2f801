#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace flowsim {

// A pseudo-terminal in raw mode. The server keeps its own handle on the terminal side open, so
// clients may come and go without the terminal hanging up or losing its settings.
class PtyServer {
public:
    static std::optional<PtyServer> Open(std::string& error);

    PtyServer(PtyServer&& other) noexcept;
    PtyServer& operator=(PtyServer&&) = delete;
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;
    ~PtyServer();

    const std::string& DevicePath() const { return path_; }
    int PollFd() const { return master_; }

    // What the client has written so far (never blocks).
    std::vector<std::uint8_t> ReadAll();
    // Sends to the client. What the terminal cannot take yet waits here, as in a serial
    // driver's receive buffer, until the client reads (see Flush); beyond kBacklogLimit the
    // oldest bytes are lost, as on a line nobody reads, and counted.
    void Write(std::span<const std::uint8_t> bytes);
    // Hands waiting bytes to the terminal as far as it takes them (never blocks).
    void Flush();
    // Bytes waiting for the client to read; poll the terminal for POLLOUT while there are any.
    bool Waiting() const { return !backlog_.empty(); }
    // Bytes lost so far because the client fell behind by more than kBacklogLimit.
    std::uint64_t Lost() const { return lost_; }

    // About six seconds of a stream at 115200 baud.
    static constexpr std::size_t kBacklogLimit = 64 * 1024;

private:
    PtyServer(int master, int slave, std::string path)
        : master_(master), slave_(slave), path_(std::move(path)) {}

    int master_;
    int slave_;
    std::string path_;
    std::vector<std::uint8_t> backlog_;
    std::uint64_t lost_ = 0;
};

} // namespace flowsim

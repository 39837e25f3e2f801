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
    // Sends to the client; bytes that find the terminal's buffer full are lost, as on a line
    // nobody listens to.
    void Write(std::span<const std::uint8_t> bytes);

private:
    PtyServer(int master, int slave, std::string path)
        : master_(master), slave_(slave), path_(std::move(path)) {}

    int master_;
    int slave_;
    std::string path_;
};

} // namespace flowsim

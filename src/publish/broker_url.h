#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace flow {

// Where the broker listens: `mqtt://host[:port]` (plain TCP, port 1883 unless given) or
// `mqtts://host[:port]` (TLS, port 8883). An IPv6 address stands in brackets: `mqtt://[::1]:1884`.
struct BrokerUrl {
    bool tls = false;
    std::string host;
    int port = 0;

    // The URL in its full form, with the port: for messages, never with credentials.
    std::string Text() const;
    bool operator==(const BrokerUrl&) const = default;
};

inline constexpr int kMqttPort = 1883;
inline constexpr int kMqttsPort = 8883;

// Nothing when the text is no such URL. User names and passwords do not belong in it (they would
// show in a process list and in logs), nor paths, queries or blanks.
std::optional<BrokerUrl> ParseBrokerUrl(std::string_view text);

} // namespace flow

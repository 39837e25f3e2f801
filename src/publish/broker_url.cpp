#include "publish/broker_url.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace flow {

namespace {

struct Scheme {
    std::string_view prefix;
    bool tls;
    int port;
};

constexpr std::array<Scheme, 2> kSchemes{{
    {"mqtt://", false, kMqttPort},
    {"mqtts://", true, kMqttsPort},
}};

// Host names and IPv4 addresses: letters, digits, dots, hyphens and underscores.
bool IsHostName(std::string_view host) {
    // At most 253 characters. A slash, blank, '@' or '?' fails the test, and that is what turns
    // away paths, queries and user names.
    return !host.empty() && host.size() <= 253 && std::ranges::all_of(host, [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
               ch == '.' || ch == '-' || ch == '_';
    });
}

bool IsIpv6Address(std::string_view host) {
    // Only a loose shape test: 2 to 45 characters, all hex digits, colons or dots.
    return host.size() >= 2 && host.size() <= 45 && std::ranges::all_of(host, [](char ch) {
               return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') ||
                      (ch >= 'A' && ch <= 'F') || ch == ':' || ch == '.';
           });
}

std::optional<int> ParsePort(std::string_view text) {
    int port = 0;
    // from_chars takes no sign or leading blank, so "+80" and " 80" fail. "-1" parses but falls
    // below 1, and "70000" or an overflowing number fails the range or error test.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || port < 1 ||
        port > 65535) {
        return std::nullopt;
    }
    return port;
}

} // namespace

std::string BrokerUrl::Text() const {
    const bool ipv6 = host.find(':') != std::string::npos;
    return std::string(tls ? "mqtts://" : "mqtt://") + (ipv6 ? "[" + host + "]" : host) + ":" +
           std::to_string(port);
}

std::optional<BrokerUrl> ParseBrokerUrl(std::string_view text) {
    const auto scheme = std::ranges::find_if(
        kSchemes, [text](const Scheme& s) { return text.starts_with(s.prefix); });
    if (scheme == kSchemes.end()) {
        return std::nullopt;
    }
    std::string_view rest = text.substr(scheme->prefix.size());
    // One slash at the end is how many people write a URL; anything after it is not ours.
    if (rest.ends_with('/')) {
        rest.remove_suffix(1);
    }
    BrokerUrl url{scheme->tls, {}, scheme->port};
    std::string_view host = rest;
    std::string_view port;
    if (rest.starts_with('[')) {
        // For "[::1]:1884", close is 4, host becomes "::1" and after is ":1884"; "[::1]x" and
        // "[::1]:" are refused.
        const std::size_t close = rest.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        host = rest.substr(1, close - 1);
        const std::string_view after = rest.substr(close + 1);
        if (!after.empty() && !after.starts_with(':')) {
            return std::nullopt;
        }
        port = after.empty() ? after : after.substr(1);
        if (!IsIpv6Address(host) || (!after.empty() && port.empty())) {
            return std::nullopt;
        }
    } else {
        // The first colon splits host from port. "a:1:2" leaves port "1:2", which ParsePort
        // refuses, and an unbracketed "::1" leaves an empty host.
        const std::size_t colon = rest.find(':');
        if (colon != std::string_view::npos) {
            host = rest.substr(0, colon);
            port = rest.substr(colon + 1);
            if (port.empty()) {
                return std::nullopt;
            }
        }
        if (!IsHostName(host)) {
            return std::nullopt;
        }
    }
    // When no port is given, the scheme's default set above stays.
    if (!port.empty()) {
        const std::optional<int> number = ParsePort(port);
        if (!number) {
            return std::nullopt;
        }
        url.port = *number;
    }
    url.host = std::string(host);
    return url;
}

} // namespace flow

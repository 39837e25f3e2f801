/*
 * Reads broker credentials either from a small key=value file or from two environment variables.
 * ReadCredentialsFile caps and loads the file, then hands its text to ParseCredentials.
 * ParseCredentials walks the lines and fills Credentials fields through the key table of member
 * pointers. The file result carries a reason whenever no credentials come out.
 */
#include "publish/credentials.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace flow {

namespace {

struct Key {
    std::string_view name;
    std::string Credentials::*field;
};

// Each key maps its line prefix to the Credentials member it fills, so the parser needs no code
// per key.
constexpr std::array<Key, 2> kKeys{{
    {"USER=", &Credentials::user},
    {"PASSWORD=", &Credentials::password},
}};

} // namespace

std::optional<Credentials> ParseCredentials(std::string_view text) {
    Credentials credentials;
    // seen is indexed like kKeys so that a key given twice is refused.
    std::array<bool, kKeys.size()> seen{};
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline is still taken, and text is empty after it.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Only one trailing CR is removed, so CR LF and LF files read alike; any CR still left is
        // caught below.
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.empty() || line.starts_with('#')) {
            continue;
        }
        // A stray CR or NUL is no part of a name or password a broker takes: the file was
        // garbled, and a value cut at either would be a surprise.
        if (line.find_first_of(std::string_view("\r\0", 2)) != std::string_view::npos) {
            return std::nullopt;
        }
        bool known = false;
        for (std::size_t k = 0; k < kKeys.size(); ++k) {
            if (line.starts_with(kKeys[k].name)) {
                if (seen[k]) {
                    return std::nullopt;
                }
                seen[k] = true;
                // The value is the rest of the line verbatim: "PASSWORD=a=b " gives "a=b " with
                // its trailing blank.
                credentials.*kKeys[k].field = std::string(line.substr(kKeys[k].name.size()));
                known = true;
            }
        }
        // A line with leading blanks or any other key matches nothing and refuses the whole text.
        if (!known) {
            return std::nullopt;
        }
    }
    // A missing password is allowed and stays empty; a missing or empty user is not.
    if (credentials.user.empty()) {
        return std::nullopt;
    }
    return credentials;
}

CredentialsFile ReadCredentialsFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return {std::nullopt, CredentialsProblem::Unreadable};
    }
    // One byte more than the limit is read so that an oversized file shows: a 5000-byte file
    // yields 4097 characters and TooLarge, while a file of exactly 4096 passes. A shorter file
    // ends the read with eof and fail but not bad, so it still counts as read.
    std::string text(kMaxCredentialsFileSize + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        return {std::nullopt, CredentialsProblem::Unreadable};
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxCredentialsFileSize) {
        return {std::nullopt, CredentialsProblem::TooLarge};
    }
    std::optional<Credentials> credentials = ParseCredentials(text);
    const CredentialsProblem problem =
        credentials ? CredentialsProblem::None : CredentialsProblem::Malformed;
    return {std::move(credentials), problem};
}

std::optional<Credentials> CredentialsFromEnvironment() {
    const char* user = std::getenv("FLOWMON_MQTT_USER");
    // An empty user is treated like an unset one, and an unset password becomes an empty one.
    if (user == nullptr || *user == '\0') {
        return std::nullopt;
    }
    const char* password = std::getenv("FLOWMON_MQTT_PASSWORD");
    return Credentials{user, password != nullptr ? password : ""};
}

} // namespace flow

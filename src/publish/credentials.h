#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace flow {

// The user name and password the broker asks for. They come from a file or from the environment,
// never from the command line, and no message of the program shows the password.
struct Credentials {
    std::string user;
    std::string password;

    bool operator==(const Credentials&) const = default;
};

// The largest credentials file read: a few lines.
inline constexpr std::size_t kMaxCredentialsFileSize = 4096;

// The text of a credentials file: lines `USER=name` and `PASSWORD=secret` (the rest of the line
// exactly, blanks and "=" included), CR LF or LF, blank lines and lines starting with "#" ignored.
// Nothing when the user is missing or empty, a line is anything else or holds a stray CR or NUL,
// or a key stands twice: a typing error shows at once instead of as a refusal by the broker.
std::optional<Credentials> ParseCredentials(std::string_view text);

// Why a credentials file gave nothing (no file, too large, not in the form above).
enum class CredentialsProblem { None, Unreadable, TooLarge, Malformed };

struct CredentialsFile {
    std::optional<Credentials> credentials;
    CredentialsProblem problem = CredentialsProblem::None;
};

CredentialsFile ReadCredentialsFile(const std::filesystem::path& file);

// FLOWMON_MQTT_USER and FLOWMON_MQTT_PASSWORD; nothing when the user is not set.
std::optional<Credentials> CredentialsFromEnvironment();

} // namespace flow

#pragma once

#include "core/settings.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace flow {

enum class AccessMode { Standard = 0, Service = 1, Manufacturer = 2 };

// One access code as a salted SHA-256 digest: the code itself is nowhere in the program.
struct AccessCode {
    std::string salt;
    std::array<std::uint8_t, 32> digest{};
};

// Standard, Service, Manufacturer.
using AccessCodes = std::array<AccessCode, 3>;

// Keys of MONITOR.INI's [SETTINGS] section that replace a code: "<KEY>=salt:64 hex digits".
inline constexpr std::array<std::string_view, 3> kAccessCodeKeys{
    "STANDARDCODE_HASH=", "SERVICECODE_HASH=", "MANUFACTURERCODE_HASH="};

AccessCodes DefaultAccessCodes();

// "salt:hex" as a code; nothing when the digest is not 64 hexadecimal digits.
std::optional<AccessCode> ParseAccessCode(std::string_view text);

// The built-in codes, each replaced where the configuration file names a valid one.
AccessCodes LoadAccessCodes(const std::filesystem::path& configFile);

// The mode whose code `typed` is, compared exactly (case, length, blanks) and in time that does
// not depend on where a guess goes wrong.
std::optional<AccessMode> MatchAccessCode(const AccessCodes& codes, std::string_view typed);

AccessMode CurrentAccessMode(const Settings& settings);
void ApplyAccessMode(AccessMode mode, Settings& settings);

// What LPW1 shows after OK.
struct PasswordResult {
    bool accepted = false;
    // Blue on success ("Selected Mode: " and the mode), red on failure.
    std::string label;
};

// TPWForm.BTPWOKClick: a matching code sets the mode; otherwise the mode stays. The caller
// then waits a second, applies the mode to the pages and hides the dialog (accepted), or
// clears the entry (refused).
PasswordResult BTPWOKClick(std::string_view typed, const AccessCodes& codes, Settings& settings);

} // namespace flow

/*
 * Checks a typed access code against three salted SHA-256 digests and switches the settings'
 * access mode. The codes start from a built-in table, and LoadAccessCodes lets [SETTINGS] lines of
 * the configuration file replace any of them. MatchAccessCode hashes the typed text with each
 * salt, and BTPWOKClick turns the matching index into a mode and a label. Because the array index
 * doubles as the AccessMode value, the order Standard, Service, Manufacturer must match in the
 * table, the key list and the enum.
 */
#include "service/access_mode.h"
#include "core/numbers.h"

#include "core/config_file.h"
#include "service/mode_texts.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <fstream>

namespace flow {

namespace {

struct BuiltInCode {
    std::string_view salt;
    std::string_view digest;
};

// SHA-256 of salt + code.
constexpr std::array<BuiltInCode, 3> kBuiltInCodes{{
    {"9913FF6ED77431D1", "FBAA9399508C49B210D02431A570916B340DD4127C6FD41BE0D04D2CA3BA3045"},
    {"EB7929954DAFA62F", "907328D492A29EBC86D24740E35BAF30573EFF439F4C22693D47AE64B6DF1EDA"},
    {"7673B579A8B18D25", "D80AA0AEFAAD6217758DAEA668B42E62B81E93EBDA2AA7A30F510FDB0125852F"},
}};

// Hashes the salt bytes followed directly by the typed bytes, with no separator between them, then
// copies the 32 result bytes out of the QByteArray.
std::array<std::uint8_t, 32> Digest(std::string_view salt, std::string_view typed) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView(salt.data(), static_cast<qsizetype>(salt.size())));
    hash.addData(QByteArrayView(typed.data(), static_cast<qsizetype>(typed.size())));
    const QByteArray result = hash.result();
    std::array<std::uint8_t, 32> digest{};
    for (std::size_t i = 0; i < digest.size(); ++i) {
        digest[i] = static_cast<std::uint8_t>(result[static_cast<qsizetype>(i)]);
    }
    return digest;
}

// ORs together the XOR of every byte pair instead of stopping at the first difference, so the loop
// always visits all 32 bytes.
bool SameDigest(const std::array<std::uint8_t, 32>& a, const std::array<std::uint8_t, 32>& b) {
    std::uint8_t difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        difference = static_cast<std::uint8_t>(difference | (a[i] ^ b[i]));
    }
    return difference == 0;
}

} // namespace

std::optional<AccessCode> ParseAccessCode(std::string_view text) {
    // Splits at the last colon, so a salt may itself contain colons, and an empty salt is
    // accepted.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view hex = text.substr(colon + 1);
    AccessCode code;
    if (hex.size() != 2 * code.digest.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < code.digest.size(); ++i) {
        const int high = HexDigit(hex[2 * i]);
        const int low = HexDigit(hex[2 * i + 1]);
        // A negative HexDigit result for either character rejects the whole code.
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        code.digest[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    code.salt = std::string(text.substr(0, colon));
    return code;
}

AccessCodes DefaultAccessCodes() {
    AccessCodes codes;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const BuiltInCode& built = kBuiltInCodes[i];
        codes[i] = *ParseAccessCode(std::string(built.salt) + ":" + std::string(built.digest));
    }
    return codes;
}

AccessCodes LoadAccessCodes(const std::filesystem::path& configFile) {
    AccessCodes codes = DefaultAccessCodes();
    std::ifstream in(configFile, std::ios::binary);
    // The sections follow the configuration reader's rules; the scratch settings only carry
    // the section from line to line.
    Settings scratch;
    ConfigSection section = ConfigSection::None;
    std::string line;
    // A file that cannot be opened yields no lines and leaves the built-in codes in place.
    while (in && std::getline(in, line)) {
        // Drops the CR of a CR LF line end; left in place, it would make the hex part 65
        // characters long and the code would be rejected.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        section = ApplyConfigLine(line, section, scratch);
        if (section != ConfigSection::Settings) {
            continue;
        }
        for (std::size_t i = 0; i < kAccessCodeKeys.size(); ++i) {
            // A valid line replaces the code with the same index, and a later valid line for the
            // same key overrides it. An invalid line keeps whatever code was there before.
            if (line.starts_with(kAccessCodeKeys[i])) {
                if (auto code =
                        ParseAccessCode(std::string_view(line).substr(kAccessCodeKeys[i].size()))) {
                    codes[i] = std::move(*code);
                }
            }
        }
    }
    return codes;
}

std::optional<AccessMode> MatchAccessCode(const AccessCodes& codes, std::string_view typed) {
    std::optional<AccessMode> match;
    // Every code is hashed and compared in full, whatever matched before.
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const bool same = SameDigest(Digest(codes[i].salt, typed), codes[i].digest);
        // Only the first match is kept, so if two codes share a digest, the lower mode wins.
        if (same && !match) {
            match = static_cast<AccessMode>(i);
        }
    }
    return match;
}

AccessMode CurrentAccessMode(const Settings& settings) {
    if (settings.ManufacturerMode) {
        return AccessMode::Manufacturer;
    }
    return settings.ServiceMode ? AccessMode::Service : AccessMode::Standard;
}

void ApplyAccessMode(AccessMode mode, Settings& settings) {
    settings.ServiceMode = mode == AccessMode::Service;
    settings.ManufacturerMode = mode == AccessMode::Manufacturer;
}

PasswordResult BTPWOKClick(std::string_view typed, const AccessCodes& codes, Settings& settings) {
    // The language is read before ApplyAccessMode changes the settings. The mode's name text
    // follows StandardMode in mode order, so Service uses StandardMode + 1.
    const Language language = settings.language;
    const std::optional<AccessMode> mode = MatchAccessCode(codes, typed);
    if (!mode) {
        return {false, std::string(ModeText(language, ModeTextId::WrongPassword))};
    }
    ApplyAccessMode(*mode, settings);
    return {true, std::string(ModeText(language, ModeTextId::SelectedMode)) +
                      std::string(
                          ModeText(language, ModeTextId::StandardMode + static_cast<int>(*mode)))};
}

} // namespace flow

/*
 * Checks single Intel HEX record lines strictly and puts the flaws found into words, so that a
 * download can refuse a file the lenient reader would accept. CheckHexRecord decodes a line's
 * digit pairs into bytes while checking its form and checksum. HexFlawText turns a flaw and its
 * line number into a status text.
 */
#include "device/hex_record_check.h"

#include "core/format.h"
#include "core/main_text_ids.h"
#include "core/numbers.h"

namespace flow {

namespace {

// The colon plus count, two address bytes, type and checksum, written as ten digits.
constexpr std::size_t kMinRecordChars = 11; // ":" count address type checksum
constexpr unsigned kRecordOverhead = 5;     // count, two address bytes, type, checksum
constexpr unsigned kHighestRecordType = 5;

} // namespace

bool IsBlankOrHeaderLine(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos ||
           line.find('[') != std::string_view::npos;
}

std::optional<HexFlawKind> CheckHexRecord(std::string_view line, std::vector<unsigned>& bytes) {
    bytes.clear();
    // Only trailing blanks are trimmed, so a line with a leading blank fails the colon test.
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    // A record needs an odd length, a colon plus digit pairs; together with the minimum length
    // this keeps line[i + 1] inside the line.
    if (line.size() < kMinRecordChars || line.front() != ':' || line.size() % 2 == 0) {
        return HexFlawKind::Malformed;
    }
    unsigned sum = 0;
    for (std::size_t i = 1; i < line.size(); i += 2) {
        const int high = HexDigit(line[i]);
        const int low = HexDigit(line[i + 1]);
        if (high < 0 || low < 0) {
            return HexFlawKind::Malformed;
        }
        bytes.push_back(static_cast<unsigned>(high * 16 + low));
        sum += bytes.back();
    }
    // For example ":0300300002337A1E" decodes to 8 bytes, which equals count 3 plus 5.
    if (bytes.size() != bytes[0] + kRecordOverhead || bytes[3] > kHighestRecordType) {
        return HexFlawKind::Malformed;
    }
    // All the bytes, checksum included, must add up to a multiple of 256.
    if (sum % 256 != 0) {
        return HexFlawKind::Checksum;
    }
    return std::nullopt;
}

std::string HexFlawText(const Texts& texts, const HexFlaw& flaw) {
    // The word for "line" is picked here by language and not taken from the text tables.
    const char* lineWord = texts.language() == Language::German ? "Zeile" : "line";
    return texts.LangText(flaw.kind == HexFlawKind::Checksum ? MainTextId::ChecksumWrong
                                                             : MainTextId::FormatNotValid) +
           Format(" (%s %d)", lineWord, static_cast<int>(flaw.line));
}

} // namespace flow

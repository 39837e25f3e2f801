/*
 * Converts text between Windows-1252 bytes and UTF-8 strings. AsWindows1252Text turns a file's
 * bytes into Windows-1252, whether they carry a UTF-8 or UTF-16 mark, are unmarked UTF-16 or are
 * plain bytes. ReadTextLines splits bytes into lines and lifts each line to UTF-8 with
 * FromWindows1252. WriteTextLines lowers each line with ToWindows1252 and ends it with CR LF.
 * Every conversion passes through code points: CodePoint and ByteOf map a byte to and from one
 * using the high-range table, while AppendUtf8 and NextCodePoint encode and decode UTF-8.
 */
#include "core/text_codec.h"

#include "core/whole_file.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace flow {

namespace {

// Code points of 0x80..0x9F; 0 marks the five bytes that Windows-1252 leaves undefined, which
// map to the C1 control of the same value so no byte is lost.
constexpr std::array<char32_t, 32> kHighControls{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t CodePoint(unsigned char byte) {
    // Bytes below 0x80 and from 0xA0 up are the code point of the same value; in 0x80..0x9F the
    // table decides, and a 0 entry keeps the byte's own value.
    if (byte >= 0x80 && byte <= 0x9F && kHighControls[byte - 0x80] != 0) {
        return kHighControls[byte - 0x80];
    }
    return byte;
}

void AppendUtf8(std::string& out, char32_t cp) {
    // At most three bytes are needed because every caller passes code points up to 0xFFFF. For
    // example, 0xE9 becomes 0xC3 0xA9.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char ByteOf(char32_t cp) {
    // This inverts CodePoint: U+0081 finds slot 1 empty, matches its own value there and returns
    // byte 0x81. A code point found nowhere becomes '?'.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<char>(cp);
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        const char32_t mapped = kHighControls[i] != 0 ? kHighControls[i] : 0x80 + i;
        if (mapped == cp) {
            return static_cast<char>(0x80 + i);
        }
    }
    // A '?' result thus also means the character cannot be written, which UnwritableCharacters
    // tells apart from a real '?'.
    return '?';
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
constexpr char32_t kReplacement = 0xFFFD;

enum class Utf16 { LittleEndian, BigEndian };

// UTF-16 whose mark is gone; an unpaired surrogate or a lone last byte becomes U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, Utf16 order) {
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return order == Utf16::LittleEndian ? first | (second << 8) : (first << 8) | second;
    };
    std::string out;
    out.reserve(bytes.size() / 2);
    std::size_t i = 0;
    // The condition keeps both bytes of each unit inside the text.
    for (; i + 1 < bytes.size(); i += 2) {
        char32_t cp = unit(i);
        // A high surrogate pairs only when a whole second unit follows and it is a low one: D83D
        // DE00 gives 0x1F600, which is then written as U+FFFD.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        // Characters beyond the code page's reach end up as '?' either way.
        AppendUtf8(out, cp > 0xFFFF || (cp >= 0xD800 && cp <= 0xDFFF) ? kReplacement : cp);
    }
    // An odd byte count leaves one byte over.
    if (i < bytes.size()) {
        AppendUtf8(out, kReplacement);
    }
    return out;
}

// A file of mostly ASCII saved as UTF-16 without a mark has a zero byte in every character: in
// the high half, which comes second in little-endian order and first in big-endian order.
std::optional<Utf16> Utf16WithoutMark(std::string_view bytes) {
    std::size_t evenZeros = 0;
    std::size_t oddZeros = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\0') {
            ++(i % 2 == 0 ? evenZeros : oddZeros);
        }
    }
    const std::size_t characters = bytes.size() / 2;
    // Empty input or an odd number of bytes cannot be UTF-16.
    if (characters == 0 || bytes.size() % 2 != 0) {
        return std::nullopt;
    }
    // "A\0B\0" has zeros at both odd positions of its two characters and none at even ones, so it
    // reads as little-endian.
    if (oddZeros * 2 > characters && evenZeros == 0) {
        return Utf16::LittleEndian;
    }
    if (evenZeros * 2 > characters && oddZeros == 0) {
        return Utf16::BigEndian;
    }
    return std::nullopt;
}

// The code point of the UTF-8 sequence at `i`, which moves past it; nothing for a malformed
// sequence, of which one byte is passed.
std::optional<char32_t> NextCodePoint(std::string_view utf8, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int extra = 0;
    char32_t cp = lead;
    if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        cp = lead & 0x07;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        cp = lead & 0x0F;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0x80) {
        ++i;
        return std::nullopt;
    }
    // A sequence cut off by the end of the text counts as malformed; only its lead is passed, so
    // the bytes after it are read again on their own.
    bool ok = i + static_cast<std::size_t>(extra) < utf8.size();
    for (int k = 1; ok && k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
        ok = (next & 0xC0) == 0x80;
        cp = (cp << 6) | (next & 0x3F);
    }
    if (!ok) {
        ++i;
        return std::nullopt;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

} // namespace

std::optional<std::string> AsWindows1252Text(std::string_view bytes) {
    std::string text;
    // A mark decides the encoding and is dropped; bytes with no mark and no zero byte are taken as
    // Windows-1252 already and returned unchanged.
    if (bytes.starts_with(kUtf8Mark)) {
        text = ToWindows1252(bytes.substr(kUtf8Mark.size()));
    } else if (bytes.starts_with(kUtf16LeMark)) {
        text = ToWindows1252(Utf16ToUtf8(bytes.substr(kUtf16LeMark.size()), Utf16::LittleEndian));
    } else if (bytes.starts_with(kUtf16BeMark)) {
        text = ToWindows1252(Utf16ToUtf8(bytes.substr(kUtf16BeMark.size()), Utf16::BigEndian));
    } else if (bytes.find('\0') == std::string_view::npos) {
        return std::string(bytes);
    } else if (const std::optional<Utf16> order = Utf16WithoutMark(bytes)) {
        text = ToWindows1252(Utf16ToUtf8(bytes, *order));
    } else {
        return std::nullopt;
    }
    // A zero that survives conversion, from an encoded U+0000, also makes the text unreadable.
    if (text.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    return text;
}

std::string FromWindows1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        // Each byte becomes one to three UTF-8 bytes, so the reserve is only a lower bound.
        AppendUtf8(out, CodePoint(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string ToWindows1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::optional<char32_t> cp = NextCodePoint(utf8, i);
        // Each malformed sequence costs one byte and gives one '?'.
        out += cp ? ByteOf(*cp) : '?';
    }
    return out;
}

std::string UnwritableCharacters(std::string_view utf8) {
    std::string found;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        const std::optional<char32_t> cp = NextCodePoint(utf8, i);
        const std::string_view character = utf8.substr(start, i - start);
        // Each unwritable character is listed once, as its own UTF-8 bytes; malformed bytes give
        // no code point and are not listed.
        if (cp && ByteOf(*cp) == '?' && *cp != '?' && found.find(character) == std::string::npos) {
            found += character;
        }
    }
    return found;
}

std::optional<std::vector<std::string>> ReadTextLines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only bad() counts as failure; reading up to the end sets eof and fail as expected.
    if (in.bad()) {
        return std::nullopt;
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        // next is fixed before end is adjusted, so dropping a CR never moves where the following
        // line starts.
        const std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos) {
            end = bytes.size();
        }
        // A trailing newline adds no empty line, but "a\n\n" gives "a" and "".
        if (end > start && bytes[end - 1] == '\r') {
            --end;
        }
        lines.push_back(FromWindows1252(std::string_view(bytes).substr(start, end - start)));
        start = next;
    }
    return lines;
}

std::string_view TakeLine(std::string_view& text) {
    // A line ends at CR, LF or CR LF, and CR LF is consumed whole: "a\r\rb" gives "a", "" and "b".
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    if (end == std::string_view::npos) {
        // The last line empties text, so a loop that runs while text is non-empty stops after it,
        // and a final newline leaves no empty line.
        text = {};
    } else {
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crlf ? 2 : 1));
    }
    return line;
}

std::error_code WriteTextLines(const std::filesystem::path& file,
                               const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        // Characters outside Windows-1252 are written as '?'.
        bytes += ToWindows1252(line);
        bytes += "\r\n";
    }
    return WriteWholeFile(file, bytes);
}

} // namespace flow

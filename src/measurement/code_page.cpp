/*
 * Converts text between UTF-8 and Windows-1252 bytes through one table for 0x80 to 0x9F; every
 * other byte stands for the code point of the same value. Decoding checks each sequence and copies
 * a malformed lead byte through unchanged. A character the code page lacks becomes '?', and so
 * does a byte with no character on the way back.
 */
#include "measurement/code_page.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace flow {

namespace {

// 0x80..0x9F of Windows-1252; 0 where the code page has no character.
constexpr std::array<char32_t, 32> kHighControls{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t CharOf(std::uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        return kHighControls[byte - 0x80];
    }
    return byte;
}

// Writes at most three bytes, which covers every value CharOf returns, since none is above 0xFFFF.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char ByteOf(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    const auto it = std::find(kHighControls.begin(), kHighControls.end(), c);
    if (c != 0 && it != kHighControls.end()) {
        return static_cast<char>(0x80 + (it - kHighControls.begin()));
    }
    return '?';
}

} // namespace

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        int extra = 0;
        char32_t c = lead;
        // Lead bytes C2 to DF start two-byte sequences, E0 to EF three-byte and F0 to F4 four-byte
        // ones. Any other lead, ASCII included, keeps extra at 0 and is copied as it is. For C3
        // A9, c starts as 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9, written as byte 0xE9.
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            c = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            c = lead & 0x07;
        }
        bool wellFormed = extra > 0;
        for (int k = 1; wellFormed && k <= extra; ++k) {
            // A sequence cut off by the end of the input is malformed: only its lead is copied,
            // and each byte after it is then treated as a lead of its own.
            if (i + static_cast<std::size_t>(k) >= utf8.size()) {
                wellFormed = false;
                break;
            }
            const auto next = static_cast<std::uint8_t>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                wellFormed = false;
                break;
            }
            c = (c << 6) | (next & 0x3F);
        }
        if (!wellFormed) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        // Four-byte sequences decode to values above 0xFFFF and so become '?'.
        out += ByteOf(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const char32_t c = CharOf(static_cast<std::uint8_t>(b));
        AppendUtf8(out, c == 0 ? U'?' : c);
    }
    return out;
}

} // namespace flow

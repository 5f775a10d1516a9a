/*
 * Converts text between Windows-1252 bytes and UTF-8. Bytes below 0x80 pass unchanged both ways,
 * while the others go through a code point. One table serves 0x80..0x9F, indexed by byte when
 * decoding and searched by value when encoding. Malformed UTF-8 yields question marks instead of
 * an error.
 */
#include "files/cp1252.h"

#include <array>
#include <cstdint>

namespace jx {
namespace {

// Code points of bytes 0x80..0x9F; the five bytes the code page leaves open map to the C1
// controls of the same value, as Windows does, so every byte survives a round trip.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Three bytes are enough, as the largest code point passed in is 0x2122; 0x20AC becomes E2 82 AC.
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

char ToByte(char32_t c) {
    // 0x80..0x9F must go through the table: U+0081 finds itself there, but U+0080 does not and
    // becomes "?".
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (std::size_t k = 0; k < kHigh.size(); ++k)
        if (kHigh[k] == c) return static_cast<char>(0x80 + k);
    return '?';
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) out += ch;
        else if (b < 0xA0) AppendUtf8(out, kHigh[b - 0x80]);
        else AppendUtf8(out, b);
    }
    return out;
}

void AppendCp1252(std::string& out, std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out += s[i++];
            continue;
        }
        int len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
        // A stray continuation byte has length 0, and a sequence cut off by the end must not be
        // read past it.
        if (len == 0 || i + len > s.size()) {
            out += '?';
            ++i;
            continue;
        }
        // Keeps the lead byte's payload: mask 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
        char32_t c = b & (0x3F >> (len - 1));
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cont = static_cast<unsigned char>(s[i + k]);
            if ((cont & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (cont & 0x3F);
        }
        if (!ok) {
            out += '?';
            // Skips only the lead byte, so E2 41 42 gives "?AB" and keeps the letters.
            ++i;
            continue;
        }
        out += ToByte(c);
        i += len;
    }
}

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    // Enough for the whole result, since each byte written consumes at least one read.
    out.reserve(utf8.size());
    AppendCp1252(out, utf8);
    return out;
}

}  // namespace jx

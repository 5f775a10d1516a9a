#include "files/a8_sample_lines.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace jx {
namespace {

constexpr int kFields = 24;
constexpr int kNumbers = 18;
// The direction fields, read as whole numbers of 32 bits.
constexpr int kDirections[2] = {11, 14};
// A number rule extent shorter than this cannot overflow a double, nor underflow one.
constexpr std::size_t kSafeLineLength = 300;
// Nine characters hold no whole number beyond 32 bits, blanks and sign included.
constexpr std::size_t kSafeDirectionLength = 9;

constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
constexpr uint64_t kHigh = 0x8080808080808080ULL;
constexpr uint64_t kOnes = 0x0101010101010101ULL;

// The high bit of each byte of `w` that equals `c`, exactly (no false hits from carries).
uint64_t BytesEqual(uint64_t w, unsigned char c) {
    const uint64_t x = w ^ (kOnes * c);
    return ~(((x & kLow7) + kLow7) | x) & kHigh;
}

// Eight bytes from p, fewer at the end, the rest zero; byte i in bits 8i..8i+7.
uint64_t Word(const char* p, std::size_t available) {
    uint64_t w = 0;
    if (available >= 8) std::memcpy(&w, p, 8);
    else std::memcpy(&w, p, available);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}

// Where each '/' stands, up to `wanted` of them; the number found.
int Separators(std::string_view line, std::size_t* at, int wanted) {
    int found = 0;
    for (std::size_t i = 0; i < line.size() && found < wanted; i += 8) {
        for (uint64_t m = BytesEqual(Word(line.data() + i, line.size() - i), '/'); m != 0 && found < wanted;
             m &= m - 1)
            at[found++] = i + static_cast<std::size_t>(std::countr_zero(m) / 8);
    }
    return found;
}

// The number of marked bytes (high bits) in a mask; a multiply, where popcount may be a call.
int Marked(uint64_t mask) { return static_cast<int>(((mask >> 7) * kOnes) >> 56); }

// The high bit of each byte of `w` that is a decimal digit.
uint64_t Digits(uint64_t w) {
    constexpr uint64_t kLowNibbles = 0x0F0F0F0F0F0F0F0FULL;
    const uint64_t highNibbleThree = BytesEqual(w & ~kLowNibbles, 0x30);
    const uint64_t lowAboveNine = (((w & kLowNibbles) + 0x0606060606060606ULL) & 0x1010101010101010ULL) << 3;
    return highNibbleThree & ~lowAboveNine;
}

// The high bits of the first n (at most 8) bytes.
uint64_t FirstBytes(std::size_t n) { return n >= 8 ? kHigh : kHigh & ((uint64_t{1} << (8 * n)) - 1); }

// Bytes [0, end) hold only digits, ".", "/" and "-"; the counts of "." and "-" among them.
bool NumberBytes(std::string_view line, std::size_t end, int& dots, int& minus) {
    uint64_t other = 0;
    dots = minus = 0;
    for (std::size_t i = 0; i < end; i += 8) {
        const uint64_t w = Word(line.data() + i, line.size() - i);
        const uint64_t valid = FirstBytes(end - i);
        const uint64_t point = BytesEqual(w, '.') & valid, sign = BytesEqual(w, '-') & valid;
        other |= valid & ~(Digits(w) | point | sign | BytesEqual(w, '/'));
        dots += Marked(point);
        minus += Marked(sign);
    }
    return other == 0;
}

// Given that the line's number bytes passed NumberBytes with one "." a field: "-"? whole digits (no
// leading zero, at most nine) "." four digits; no "-0.0000"; a direction also ends in ".0000".
bool FourDecimalForm(const char* f, std::size_t size, bool whole, int& signs) {
    const std::size_t sign = size > 0 && f[0] == '-' ? 1 : 0;
    signs += static_cast<int>(sign);
    if (size < sign + 6 || size > sign + 14 || f[size - 5] != '.') return false;
    const std::size_t wholeDigits = size - sign - 5;
    if (f[sign] == '0' && wholeDigits > 1) return false;
    uint32_t fraction = 0;
    std::memcpy(&fraction, f + size - 4, 4);
    const bool zeroFraction = fraction == 0x30303030U;
    if (whole && !zeroFraction) return false;
    // "-0.0000" is written "0.0000".
    return sign == 0 || !zeroFraction || wholeDigits > 1 || f[1] != '0';
}

}  // namespace

std::size_t SurelyReadableLines(std::string_view bytes, int count, int& lines) {
    // One pass over eight bytes at a time, line breaks and separators found together. Separators 11,
    // 12, 14 and 15 bound the direction fields; 23 make the 24 fields.
    lines = 0;
    std::size_t lineStart = 0;
    int found = 0;
    std::size_t bounds[4] = {};
    auto addSeparators = [&](uint64_t marks, std::size_t base) {
        const int here = Marked(marks);
        if (found + here < kDirections[0] || found > kDirections[1]) {
            found += here;
            return;
        }
        for (; marks != 0; marks &= marks - 1) {
            ++found;
            const std::size_t at = base + static_cast<std::size_t>(std::countr_zero(marks) / 8);
            if (found == kDirections[0]) bounds[0] = at;
            else if (found == kDirections[0] + 1) bounds[1] = at;
            else if (found == kDirections[1]) bounds[2] = at;
            else if (found == kDirections[1] + 1) bounds[3] = at;
        }
    };
    for (std::size_t i = 0; i < bytes.size() && lines < count; i += 8) {
        const uint64_t w = Word(bytes.data() + i, bytes.size() - i);
        uint64_t breaks = BytesEqual(w, '\n');
        uint64_t separators = BytesEqual(w, '/');
        for (; breaks != 0; breaks &= breaks - 1) {
            const uint64_t before = (breaks & (~breaks + 1)) - 1;
            addSeparators(separators & before, i);
            separators &= ~before;
            const std::size_t lineEnd = i + static_cast<std::size_t>(std::countr_zero(breaks) / 8);
            const bool sure = found >= kFields - 1 && lineEnd - lineStart < kSafeLineLength &&
                              bounds[1] - bounds[0] - 1 <= kSafeDirectionLength &&
                              bounds[3] - bounds[2] - 1 <= kSafeDirectionLength;
            if (!sure) return lineStart;
            ++lines;
            lineStart = lineEnd + 1;
            found = 0;
            if (lines == count) return lineStart;
        }
        addSeparators(separators, i);
    }
    // A last line without its line break is left to the full reading.
    return lineStart;
}

bool SampleLineAsWritten(std::string_view line) {
    // Exactly 23 separators: a 25th field would not be written again.
    std::size_t at[kFields];
    if (Separators(line, at, kFields) != kFields - 1) return false;
    // The numbers' bytes in one pass; each field's shape from its ends. With one "." a field at its
    // place and every "-" leading a field, no other "." or "-" is among them.
    int dots = 0, minus = 0, signs = 0;
    if (!NumberBytes(line, at[kNumbers - 1], dots, minus) || dots != kNumbers) return false;
    std::size_t start = 0;
    for (int k = 0; k < kNumbers; ++k) {
        const bool whole = k == kDirections[0] || k == kDirections[1];
        if (!FourDecimalForm(line.data() + start, at[k] - start, whole, signs)) return false;
        start = at[k] + 1;
    }
    // The texts come back byte for byte: Windows-1252 to UTF-8 and back is exact.
    return signs == minus;
}

}  // namespace jx

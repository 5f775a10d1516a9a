#include "files/a8_sample_lines.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>

#include "files/byte_block.h"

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

// The set bits of a word; where the processor counts them, the compiler's builtin does.
int Count(uint64_t w) {
#if defined(__POPCNT__)
    return __builtin_popcountll(w);
#else
    w -= (w >> 1) & 0x5555555555555555ULL;
    w = (w & 0x3333333333333333ULL) + ((w >> 2) & 0x3333333333333333ULL);
    w = (w + (w >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((w * 0x0101010101010101ULL) >> 56);
#endif
}

// A judged line's bytes, one bit a byte (bit i of word k for byte 64k + i), a word to spare for what
// moves past its end.
constexpr int kWords = 5;
constexpr std::size_t kLongestJudged = ByteBlock::kSize * (kWords - 1);

// Word k of the bits [0, n).
uint64_t BeforeWord(std::size_t n, int k) {
    const std::size_t first = ByteBlock::kSize * static_cast<std::size_t>(k);
    return n >= first + 64 ? ~uint64_t{0} : n <= first ? 0 : (uint64_t{1} << (n - first)) - 1;
}

// Word k of bits moved n (0 < n < 64) bytes on, given word k and word k - 1 before the move.
uint64_t Later(uint64_t word, uint64_t before, int n) { return (word << n) | (before >> (64 - n)); }

}  // namespace

std::size_t SurelyReadableLines(std::string_view bytes, int count, int& lines) {
    // One pass over 64 bytes at a time, line breaks and separators found together. Separators 11,
    // 12, 14 and 15 bound the direction fields; 23 make the 24 fields.
    lines = 0;
    std::size_t lineStart = 0;
    int found = 0;
    std::size_t bounds[4] = {};
    auto addSeparators = [&](uint64_t marks, std::size_t base) {
        const int here = Count(marks);
        if (found + here < kDirections[0] || found > kDirections[1]) {
            found += here;
            return;
        }
        for (; marks != 0; marks &= marks - 1) {
            ++found;
            const std::size_t at = base + static_cast<std::size_t>(std::countr_zero(marks));
            if (found == kDirections[0]) bounds[0] = at;
            else if (found == kDirections[0] + 1) bounds[1] = at;
            else if (found == kDirections[1]) bounds[2] = at;
            else if (found == kDirections[1] + 1) bounds[3] = at;
        }
    };
    for (std::size_t i = 0; i < bytes.size() && lines < count; i += ByteBlock::kSize) {
        const std::size_t left = bytes.size() - i;
        const ByteBlock block = left >= ByteBlock::kSize ? ByteBlock(bytes.data() + i) : ByteBlock(bytes.data() + i, left);
        uint64_t breaks = block.Equal('\n');
        uint64_t separators = block.Equal('/');
        for (; breaks != 0; breaks &= breaks - 1) {
            const uint64_t before = (breaks & (~breaks + 1)) - 1;
            addSeparators(separators & before, i);
            separators &= ~before;
            const std::size_t lineEnd = i + static_cast<std::size_t>(std::countr_zero(breaks));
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
    // Longer lines than the writer makes of ordinary numbers are written again, which gives the
    // same bytes where they were in its form.
    if (line.size() > kLongestJudged) return false;
    uint64_t slash[kWords] = {}, dot[kWords] = {}, minus[kWords] = {}, zero[kWords] = {}, digit[kWords] = {};
    const int words = static_cast<int>((line.size() + ByteBlock::kSize - 1) / ByteBlock::kSize);
    int separators = 0;
    for (int k = 0; k < words; ++k) {
        const std::size_t at = ByteBlock::kSize * static_cast<std::size_t>(k), left = line.size() - at;
        const ByteBlock b = left >= ByteBlock::kSize ? ByteBlock(line.data() + at) : ByteBlock(line.data() + at, left);
        uint64_t kinds[4];
        b.Kinds<'/', '.', '-', '0'>(kinds, digit[k]);
        slash[k] = kinds[0];
        dot[k] = kinds[1];
        minus[k] = kinds[2];
        zero[k] = kinds[3];
        separators += Count(slash[k]);
    }
    // Exactly 23 separators: a 25th field would not be written again.
    if (separators != kFields - 1) return false;
    // The numbers end at the 18th separator, `end`; a direction's fraction ends a byte before its own.
    std::size_t end = 0;
    uint64_t fractionEnds[kWords] = {};
    for (int word = 0, k = 0; k < kNumbers; ++word)
        for (uint64_t marks = slash[word]; marks != 0 && k < kNumbers; marks &= marks - 1, ++k) {
            end = ByteBlock::kSize * static_cast<std::size_t>(word) + static_cast<std::size_t>(std::countr_zero(marks));
            if (k == kDirections[0] || k == kDirections[1]) fractionEnds[(end - 1) / 64] |= uint64_t{1} << ((end - 1) % 64);
        }
    // Each number: "-"? whole digits "." four digits. Judged a word at a time, all from the bytes
    // before: what a rule needs of the word before comes along in `was`.
    struct Bits {
        uint64_t ends, dots, signs, whole, digits, digits2, digits4, zeros, zeros2, wholeZero, signedZero;
    } was = {};
    uint64_t bad = 0;
    for (int k = 0; k <= words; ++k) {
        const uint64_t numbers = BeforeWord(end, k), ends = slash[k] & BeforeWord(end + 1, k);
        // Only digits, ".", "-" and "/" among the numbers.
        bad |= numbers & ~(digit[k] | dot[k] | minus[k] | slash[k]);
        // A "." five before each end and no other.
        const uint64_t dots = dot[k] & numbers;
        bad |= Later(dots, was.dots, 5) ^ (ends & ~BeforeWord(5, k));
        // A "-" only where a number starts; its whole digits from `whole` on, one to nine of them.
        const uint64_t innerEnds = ends & numbers;
        const uint64_t starts = (Later(innerEnds, was.ends, 1) | uint64_t{k == 0}) & numbers;
        bad |= minus[k] & numbers & ~starts;
        const uint64_t signs = starts & minus[k];
        const uint64_t whole = (starts & ~minus[k]) | Later(signs, was.signs, 1);
        const uint64_t near = whole | Later(whole, was.whole, 1) | Later(whole, was.whole, 2) |
                              Later(whole, was.whole, 3) | Later(whole, was.whole, 4) | Later(whole, was.whole, 5);
        bad |= near & slash[k];
        const uint64_t digits = digit[k] & numbers, digits2 = digits & Later(digits, was.digits, 1);
        const uint64_t digits4 = digits2 & Later(digits2, was.digits2, 2);
        const uint64_t digits8 = digits4 & Later(digits4, was.digits4, 4);
        bad |= digits8 & Later(digits2, was.digits2, 8);
        // No leading zero; a direction's fraction is "0000"; "-0.0000" is written "0.0000".
        const uint64_t wholeZero = whole & zero[k];
        bad |= Later(wholeZero, was.wholeZero, 1) & ~dot[k];
        const uint64_t zeros2 = zero[k] & Later(zero[k], was.zeros, 1);
        const uint64_t fourZeros = zeros2 & Later(zeros2, was.zeros2, 2);
        bad |= fractionEnds[k] & ~fourZeros;
        const uint64_t signedZero = Later(signs, was.signs, 1) & zero[k];
        bad |= Later(signedZero, was.signedZero, 5) & fourZeros;
        was = {innerEnds, dots, signs, whole, digits, digits2, digits4, zero[k], zeros2, wholeZero, signedZero};
    }
    // The texts come back byte for byte: Windows-1252 to UTF-8 and back is exact.
    return bad == 0;
}

namespace {

// The lines starting in [from, to) of `lines` (from at a line's start), each to its line break.
void JudgeLines(std::string_view lines, std::size_t from, std::size_t to, std::vector<std::size_t>& refused) {
    for (std::size_t pos = from; pos < to;) {
        const void* lf = std::memchr(lines.data() + pos, '\n', lines.size() - pos);
        const std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - lines.data()) : lines.size();
        const bool crlf = lf && end > pos && lines[end - 1] == '\r';
        if (!crlf || !SampleLineAsWritten(lines.substr(pos, end - 1 - pos))) refused.push_back(pos);
        pos = lf ? end + 1 : lines.size();
    }
}

// The start of the first line starting at or after `at`.
std::size_t LineStartFrom(std::string_view lines, std::size_t at) {
    if (at == 0 || at >= lines.size()) return std::min(at, lines.size());
    const void* lf = std::memchr(lines.data() + at - 1, '\n', lines.size() - (at - 1));
    return lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - lines.data()) + 1 : lines.size();
}

}  // namespace

std::vector<std::vector<std::size_t>> LinesNotAsWritten(const std::vector<std::string_view>& histories) {
    // Pieces of a megabyte or so, whole lines each, so that a thread's start costs far less than its
    // work and a long history is shared too.
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    constexpr unsigned kMostThreads = 8;
    struct Piece {
        std::size_t history, from, to;
        std::vector<std::size_t> refused;
    };
    std::vector<Piece> pieces;
    std::size_t total = 0;
    for (std::size_t h = 0; h < histories.size(); ++h) {
        const std::string_view lines = histories[h];
        total += lines.size();
        for (std::size_t from = 0; from < lines.size();) {
            const std::size_t to = LineStartFrom(lines, from + kPiece);
            pieces.push_back({h, from, to, {}});
            from = to;
        }
    }
    std::atomic<std::size_t> next{0};
    auto judge = [&] {
        for (std::size_t k; (k = next.fetch_add(1)) < pieces.size();)
            JudgeLines(histories[pieces[k].history], pieces[k].from, pieces[k].to, pieces[k].refused);
    };
    const unsigned threads = static_cast<unsigned>(std::min<std::size_t>(
        {std::max(1u, std::thread::hardware_concurrency()), kMostThreads, total / kPiece + 1}));
    std::vector<std::thread> helpers;
    try {
        while (helpers.size() + 1 < threads) helpers.emplace_back(judge);
    } catch (const std::system_error&) {
        // Fewer threads to be had: those there are judge it all.
    }
    judge();
    for (auto& t : helpers) t.join();
    std::vector<std::vector<std::size_t>> refused(histories.size());
    for (const Piece& p : pieces) refused[p.history].insert(refused[p.history].end(), p.refused.begin(), p.refused.end());
    return refused;
}

}  // namespace jx

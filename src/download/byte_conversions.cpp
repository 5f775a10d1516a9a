/*
 * Converts between numbers and the little-endian byte strings of meter messages. The readers share
 * one helper that takes missing bytes as zero, so a short reply gives a number instead of an
 * error.
 */
#include "download/byte_conversions.h"

#include <bit>
#include <cstring>

namespace jx {

namespace {

// Starts at the highest byte so that byte 0 ends up lowest: for bytes 34 12 (hex), v becomes 0x12,
// then 0x1234.
uint64_t LittleEndian(std::string_view b, std::size_t n) {
    uint64_t v = 0;
    for (std::size_t i = n; i-- > 0;) v = (v << 8) | static_cast<uint64_t>(ByteAt(b, i));
    return v;
}

}  // namespace

std::string LongToBytes(int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
    return s;
}

double BytesToDouble(std::string_view b) { return std::bit_cast<double>(LittleEndian(b, 8)); }

int32_t BytesToLong(std::string_view b) { return static_cast<int32_t>(static_cast<uint32_t>(LittleEndian(b, 4))); }

int32_t BytesToWord(std::string_view b) { return static_cast<int32_t>(LittleEndian(b, 2)); }

double BytesToULong(std::string_view b) { return static_cast<double>(LittleEndian(b, 4)); }

double BytesToUInt64(std::string_view b) { return static_cast<double>(LittleEndian(b, 8)); }

}  // namespace jx

#pragma once
// Little-endian numbers in meter replies (first byte least significant).
#include <cstdint>
#include <string>
#include <string_view>

namespace jx {

std::string LongToBytes(int32_t value);
// Each reads the bytes it needs from the start of `b`; missing bytes count as zero.
double BytesToDouble(std::string_view b);
int32_t BytesToLong(std::string_view b);
int32_t BytesToWord(std::string_view b);
double BytesToULong(std::string_view b);
double BytesToUInt64(std::string_view b);

// Byte `i` of `b` as 0..255, zero past the end.
inline int ByteAt(std::string_view b, std::size_t i) { return i < b.size() ? static_cast<unsigned char>(b[i]) : 0; }

}  // namespace jx

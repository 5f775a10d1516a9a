#pragma once
// Intel HEX to flash image, the part of libRomwriter that knows the format.
#include <cstdint>
#include <string>
#include <string_view>

namespace romwriter {

// The largest image accepted: far above any meter's flash, low enough that a hostile address
// cannot make us fill gigabytes.
inline constexpr uint32_t kMaxImageBytes = 16u * 1024u * 1024u;

struct ImageResult {
    int32_t error = 0;  // 0 or a RomwriterError
    std::string image;  // from the lowest address to the highest, gaps 0xFF
};

ImageResult HexToImage(std::string_view hex);
uint32_t Crc32(std::string_view bytes);

}  // namespace romwriter

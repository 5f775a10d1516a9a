/*
 * Turns Intel HEX text into one contiguous flash image and computes the CRC-32 of a byte string.
 * HexToImage works in two passes: the first decodes and checks each line and collects the data
 * with absolute addresses, the second lays it over a buffer of 0xFF. Address records only move a
 * running base that later data records add to their offset, so the order of lines matters. The
 * first problem met ends the work with an error code and an empty image.
 */
#include "intel_hex.h"

#include <algorithm>
#include <array>
#include <vector>
#include <optional>

#include "romwriter.h"

namespace romwriter {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Two digits make one byte, high digit first: "3A" gives 3 * 16 + 10 = 58. An odd length or a
// character that is no hex digit gives nullopt, while empty text gives an empty string.
std::optional<std::string> DecodeHexPairs(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = HexDigit(text[i]);
        const int lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

// Plain char may be signed; without the cast a byte from 0x80 up could turn negative and spoil the
// shifts and sums.
uint8_t Byte(const std::string& s, std::size_t i) { return static_cast<uint8_t>(s[i]); }

}  // namespace

ImageResult HexToImage(std::string_view hex) {
    // The image is built only once the whole file has been checked.
    struct Record {
        uint64_t at;
        std::string data;
    };
    std::vector<Record> records;
    // These start reversed so that the first data record sets both. The highest is one past the
    // last byte.
    uint64_t lowest = UINT64_MAX, highest = 0;
    uint32_t base = 0;
    bool ended = false;
    std::size_t pos = 0;
    while (pos < hex.size()) {
        std::size_t eol = hex.find('\n', pos);
        if (eol == std::string_view::npos) eol = hex.size();
        std::string_view line = hex.substr(pos, eol - pos);
        pos = eol + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (line.empty()) continue;
        // Only blank lines may follow the end-of-file record.
        if (ended) return {ROMWRITER_BAD_RECORD, {}};
        if (line[0] != ':') return {ROMWRITER_BAD_RECORD, {}};
        const auto bytes = DecodeHexPairs(line.substr(1));
        // Five bytes are the least a record can have: count, two of offset, type and checksum.
        if (!bytes || bytes->size() < 5) return {ROMWRITER_BAD_RECORD, {}};
        const std::string& r = *bytes;
        const std::size_t count = Byte(r, 0);
        if (r.size() != count + 5) return {ROMWRITER_BAD_RECORD, {}};
        // The sum wraps at 256 and includes the checksum byte, so a good record gives 0: for
        // :0100000041BE, 0x01 + 0x41 + 0xBE = 0x100.
        uint8_t sum = 0;
        for (const char c : r) sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(c));
        if (sum != 0) return {ROMWRITER_BAD_CHECKSUM, {}};
        const uint32_t offset = static_cast<uint32_t>(Byte(r, 1)) << 8 | Byte(r, 2);
        const uint8_t type = Byte(r, 3);
        const std::string data = r.substr(4, count);
        switch (type) {
            case 0x00: {
                if (count == 0) break;
                // In 64 bits the sum cannot wrap, so the test against the 4 GiB end below holds.
                const uint64_t at = static_cast<uint64_t>(base) + offset;
                if (at + count > (1ull << 32)) return {ROMWRITER_BAD_RECORD, {}};
                records.push_back({at, data});
                lowest = std::min<uint64_t>(lowest, at);
                highest = std::max<uint64_t>(highest, at + count);
                // The span counts gaps too, so two small records far apart are refused here,
                // before the buffer is allocated.
                if (highest - lowest > kMaxImageBytes) return {ROMWRITER_TOO_LARGE, {}};
                break;
            }
            case 0x01:
                if (count != 0) return {ROMWRITER_BAD_RECORD, {}};
                ended = true;
                break;
            case 0x02:
                if (count != 2) return {ROMWRITER_BAD_RECORD, {}};
                // A segment counts in units of 16 bytes: 0x1000 gives base 0x10000.
                base = (static_cast<uint32_t>(Byte(data, 0)) << 8 | Byte(data, 1)) << 4;
                break;
            case 0x04:
                if (count != 2) return {ROMWRITER_BAD_RECORD, {}};
                // These are the upper 16 bits of the address: 0x0800 gives base 0x08000000. The
                // new base replaces the old one.
                base = (static_cast<uint32_t>(Byte(data, 0)) << 8 | Byte(data, 1)) << 16;
                break;
            case 0x03:
            case 0x05:
                // Start addresses: where a processor begins, nothing for the flash.
                if (count != 4) return {ROMWRITER_BAD_RECORD, {}};
                break;
            default: return {ROMWRITER_BAD_RECORD, {}};
        }
    }
    if (!ended) return {ROMWRITER_NO_END, {}};
    ImageResult result;
    // An end record with no data is a success with an empty image; lowest and highest are still at
    // their start values and give no size.
    if (records.empty()) return result;
    const auto size = static_cast<std::size_t>(highest - lowest);
    result.image.assign(size, '\xFF');
    // A byte given twice must be given the same both times.
    std::vector<bool> written(size, false);
    for (const auto& r : records) {
        const auto from = static_cast<std::size_t>(r.at - lowest);
        for (std::size_t i = 0; i < r.data.size(); ++i) {
            if (written[from + i] && result.image[from + i] != r.data[i]) return {ROMWRITER_OVERLAP, {}};
            written[from + i] = true;
            result.image[from + i] = r.data[i];
        }
    }
    return result;
}

uint32_t Crc32(std::string_view bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            // One table entry is eight single-bit steps, lowest bit first, which is why the
            // polynomial appears in its reflected form.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Starting from all ones and inverting at the end makes empty input give 0.
    uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : bytes) crc = table[(crc ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace romwriter

/*
 * Turns bytes into Intel HEX text lines: one function lays out length, address, type, data and
 * checksum, and the others call it with the type filled in. A file is made by joining the lines
 * and closing with the end record.
 */
#pragma once
// Intel HEX records for tests, each with its checksum.
#include <cstdint>
#include <cstdio>
#include <string>

namespace jx::test {

// The length goes into one byte, so data may hold at most 255 bytes.
inline std::string HexRecord(uint8_t type, uint16_t offset, const std::string& data) {
    std::string bytes;
    bytes += static_cast<char>(data.size());
    bytes += static_cast<char>(offset >> 8);
    bytes += static_cast<char>(offset & 0xFF);
    bytes += static_cast<char>(type);
    bytes += data;
    uint8_t sum = 0;
    for (const char c : bytes) sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(c));
    // Makes the record's bytes add up to 0 modulo 256: the end record sums to 1, so FF follows.
    bytes += static_cast<char>(static_cast<uint8_t>(0x100 - sum));
    std::string line = ":";
    for (const char c : bytes) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", static_cast<uint8_t>(c));
        line += hex;
    }
    return line + "\r\n";
}

inline std::string HexData(uint16_t offset, const std::string& data) { return HexRecord(0x00, offset, data); }
inline std::string HexEnd() { return HexRecord(0x01, 0, ""); }
inline std::string HexSegment(uint16_t segment) {
    return HexRecord(0x02, 0, std::string{static_cast<char>(segment >> 8), static_cast<char>(segment & 0xFF)});
}
inline std::string HexLinear(uint16_t upper) {
    return HexRecord(0x04, 0, std::string{static_cast<char>(upper >> 8), static_cast<char>(upper & 0xFF)});
}

// A firmware file of `size` bytes of a pattern from `base`, in records of 16 bytes.
inline std::string HexFirmware(std::size_t size, uint16_t base = 0x0800) {
    // The offset has 16 bits and no HexLinear is written, so from the default base up to 63488
    // bytes fit before addresses wrap; a last short piece gets a shorter record.
    std::string hex;
    std::string image;
    for (std::size_t i = 0; i < size; ++i) image += static_cast<char>((i * 31 + 7) & 0xFF);
    for (std::size_t at = 0; at < size; at += 16)
        hex += HexData(static_cast<uint16_t>(base + at), image.substr(at, 16));
    return hex + HexEnd();
}

}  // namespace jx::test

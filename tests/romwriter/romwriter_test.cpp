// libRomwriter: Intel HEX in, raw image out, checked record by record.
#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "romwriter.h"
#include "support/intel_hex_builder.h"

namespace {

namespace fs = std::filesystem;
using namespace jx::test;
using Routine = int32_t (*)(const char*, const char*);

class RomwriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        lib_ = dlopen(ROMWRITER_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib_, nullptr) << dlerror();
        linear_ = reinterpret_cast<Routine>(dlsym(lib_, "WriteFileFunction"));
        quadrix_ = reinterpret_cast<Routine>(dlsym(lib_, "WriteFileQuadrix"));
        ASSERT_NE(linear_, nullptr);
        ASSERT_NE(quadrix_, nullptr);
        dir_ = fs::temp_directory_path() / ("romwriter-test-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (lib_) dlclose(lib_);
        fs::remove_all(dir_);
    }

    // Runs a routine on `hex`; `image` is the target's bytes, or nullopt when none was written.
    int32_t Convert(const std::string& hex, std::optional<std::string>& image, bool a8 = false) {
        const fs::path source = dir_ / "firmware_update";
        const fs::path target = dir_ / "NewFile.txt";
        std::ofstream(source, std::ios::binary) << hex;
        std::ofstream(target) << "stale";
        const int32_t r = (a8 ? quadrix_ : linear_)(source.c_str(), target.c_str());
        image.reset();
        if (fs::exists(target)) {
            std::ifstream in(target, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            image = ss.str();
        }
        return r;
    }

    void* lib_ = nullptr;
    Routine linear_ = nullptr, quadrix_ = nullptr;
    fs::path dir_;
};

TEST_F(RomwriterTest, OnlyTheTwoRoutinesAreExported) {
    EXPECT_EQ(dlsym(lib_, "_ZN9romwriter10HexToImageESt17basic_string_viewIcSt11char_traitsIcEE"), nullptr);
}

TEST_F(RomwriterTest, ImageRunsFromLowestToHighestAddressWithGapsFilled) {
    std::optional<std::string> image;
    // Records out of order, a gap of four bytes, the image starting at 0x0100 rather than 0.
    const std::string hex = HexData(0x0108, "\x05\x06") + HexData(0x0100, "\x01\x02\x03\x04") + HexEnd();
    const int32_t crc = Convert(hex, image);
    ASSERT_TRUE(image);
    const std::string want = std::string("\x01\x02\x03\x04\xFF\xFF\xFF\xFF\x05\x06", 10);
    EXPECT_EQ(*image, want);
    std::optional<std::string> again;
    EXPECT_EQ(Convert(hex, again, true), crc) << "the A(8) routine makes the same image";
    EXPECT_EQ(again, image);
}

TEST_F(RomwriterTest, ReturnsTheCrc32OfTheImage) {
    std::optional<std::string> image;
    // The check value of CRC-32: "123456789" gives 0xCBF43926.
    EXPECT_EQ(static_cast<uint32_t>(Convert(HexData(0, "123456789") + HexEnd(), image)), 0xCBF43926u);
    EXPECT_EQ(image, "123456789");
}

TEST_F(RomwriterTest, ExtendedAddresses) {
    std::optional<std::string> image;
    // Segment 0x1000 puts offset 0x0002 at 0x10002; linear 0x0001 puts offset 0x0000 at 0x10000.
    Convert(HexLinear(0x0001) + HexData(0x0000, "AB") + HexSegment(0x1000) + HexData(0x0004, "C") + HexEnd(), image);
    EXPECT_EQ(image, std::string("AB\xFF\xFF"
                                 "C"));
    // A linear base far up: the image still starts at the lowest address held, not at 0.
    Convert(HexLinear(0x0800) + HexData(0x0010, "xyz") + HexEnd(), image);
    EXPECT_EQ(image, "xyz");
    // Start address records carry nothing into the image; lower case digits are read.
    std::string lower = HexRecord(0x05, 0, std::string("\x00\x00\x01\x00", 4)) + HexData(0, "ok") + HexEnd();
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Convert(lower, image);
    EXPECT_EQ(image, "ok");
}

TEST_F(RomwriterTest, MalformedFilesWriteNoImage) {
    std::string badSum = HexData(0, "abcd");
    badSum[badSum.size() - 3] = badSum[badSum.size() - 3] == '0' ? '1' : '0';
    const std::string good = HexData(0, "abcd");
    const std::pair<const char*, std::pair<std::string, int32_t>> cases[] = {
        {"bad checksum", {badSum + HexEnd(), ROMWRITER_BAD_CHECKSUM}},
        {"cut short: no end record", {good, ROMWRITER_NO_END}},
        {"cut inside a record", {good + good.substr(0, 7), ROMWRITER_BAD_RECORD}},
        {"not hex at all", {"<html>Not Found</html>\n", ROMWRITER_BAD_RECORD}},
        {"count disagrees with length", {":0500000001020304F2\r\n" + HexEnd(), ROMWRITER_BAD_RECORD}},
        {"unknown record type", {HexRecord(0x07, 0, "") + HexEnd(), ROMWRITER_BAD_RECORD}},
        {"records after the end", {HexEnd() + good, ROMWRITER_BAD_RECORD}},
        {"one address two values", {HexData(0, "ab") + HexData(1, "c") + HexEnd(), ROMWRITER_OVERLAP}},
        {"image beyond any flash",
         {HexData(0, "a") + HexLinear(0x2000) + HexData(0, "b") + HexEnd(), ROMWRITER_TOO_LARGE}},
        {"empty file", {"", ROMWRITER_NO_END}},
    };
    for (const auto& [what, c] : cases) {
        std::optional<std::string> image;
        EXPECT_EQ(Convert(c.first, image), c.second) << what;
        EXPECT_FALSE(image) << what << ": the stale target must go";
    }
    // Agreeing overlaps are no conflict.
    std::optional<std::string> image;
    EXPECT_GE(Convert(HexData(0, "ab") + HexData(1, "b") + HexEnd(), image), INT32_MIN);
    EXPECT_EQ(image, "ab");
}

TEST_F(RomwriterTest, MissingSourceAndEndOnlyFile) {
    const fs::path target = dir_ / "NewFile.txt";
    EXPECT_EQ(linear_((dir_ / "absent").c_str(), target.c_str()), ROMWRITER_CANNOT_READ);
    EXPECT_FALSE(fs::exists(target));
    // A file with no data makes an empty image: the program reports it as not populated.
    std::optional<std::string> image;
    EXPECT_EQ(Convert(HexEnd(), image), 0);
    EXPECT_EQ(image, "");
}

}  // namespace

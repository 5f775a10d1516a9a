#pragma once
// The flash-writer library: turns a downloaded firmware file into the flash image a meter takes.
#include <cstdint>
#include <memory>
#include <string>

namespace jx {

class FlashWriter {
public:
    virtual ~FlashWriter() = default;
    // Both take two 8-bit paths and leave the image at `target`; the number is the image's CRC-32
    // (sent in the linear family's closing block), or a negative code with no image written.
    virtual int32_t WriteFileFunction(const std::string& source, const std::string& target) = 0;
    virtual int32_t WriteFileQuadrix(const std::string& source, const std::string& target) = 0;
};

struct FlashWriterLoadError {
    int number = 0;
    std::string description;
};

class FlashWriterLoader {
public:
    virtual ~FlashWriterLoader() = default;
    // nullptr, with `error` filled, when the library cannot be loaded.
    virtual std::unique_ptr<FlashWriter> Load(FlashWriterLoadError& error) = 0;
};

}  // namespace jx

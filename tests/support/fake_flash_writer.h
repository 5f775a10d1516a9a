/*
 * Lets tests drive code that needs the flash-writer library without loading it. Load either fails
 * with a fixed error or hands out a writer, and both of its routines run through one shared Write
 * that records the call in the loader. The record therefore outlasts the writer, but the loader
 * must outlive each writer, which holds a reference to it.
 */
#pragma once
// A flash-writer double: writes a given image (or nothing) and returns a given number.
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/flash_writer.h"

namespace jx::test {

struct FlashWriterCall {
    std::string routine, source, target, sourceBytes;
    // Of the folder holding both files, at the time of the call.
    std::filesystem::perms folderPerms = std::filesystem::perms::unknown;
};

class FakeFlashWriterLoader : public FlashWriterLoader {
public:
    // nullopt: the library cannot be loaded.
    bool loads = true;
    // nullopt: the routine writes no image.
    std::optional<std::string> image = std::string(272, 'x');
    int32_t number = 0x1234ABCD;
    std::vector<FlashWriterCall> calls;

    // The error is filled in only on failure; a successful load leaves it as it was.
    std::unique_ptr<FlashWriter> Load(FlashWriterLoadError& error) override {
        if (!loads) {
            error = {48, "Cannot load /opt/jentrix/libRomwriter.so: no such file"};
            return nullptr;
        }
        return std::make_unique<Writer>(*this);
    }

private:
    class Writer : public FlashWriter {
    public:
        explicit Writer(FakeFlashWriterLoader& owner) : owner_(owner) {}
        int32_t WriteFileFunction(const std::string& source, const std::string& target) override {
            return Write("WriteFileFunction", source, target);
        }
        int32_t WriteFileQuadrix(const std::string& source, const std::string& target) override {
            return Write("WriteFileQuadrix", source, target);
        }

    private:
        int32_t Write(const std::string& routine, const std::string& source, const std::string& target) {
            // Contents and permissions are captured during the call, so they can still be checked
            // if the files are gone afterwards.
            std::ifstream in(source, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::error_code ec;
            const auto perms = std::filesystem::status(std::filesystem::path(source).parent_path(), ec).permissions();
            owner_.calls.push_back({routine, source, target, bytes, perms});
            // The call is already recorded here, and the target is not created. An empty image
            // differs from none: it creates an empty file and returns number.
            if (!owner_.image) return -4;
            std::ofstream(target, std::ios::binary) << *owner_.image;
            return owner_.number;
        }
        FakeFlashWriterLoader& owner_;
    };
};

}  // namespace jx::test

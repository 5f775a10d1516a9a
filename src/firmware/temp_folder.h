#pragma once
// Where an update keeps the downloaded file and the flash image.
#include <string>

namespace jx {

// The user's temporary folder, ending in the path separator.
std::string TempFolder();

// A folder of its own inside TempFolder(), readable by this user only, removed with everything in
// it when the object goes. Two updates, or another user, never share its files.
class PrivateFolder {
public:
    PrivateFolder();
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    // The folder, ending in the path separator; empty when it could not be made.
    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }

private:
    std::string path_;
    std::string error_;
};

}  // namespace jx

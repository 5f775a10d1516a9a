/*
 * Finds the temporary folder and manages a private one inside it for as long as its object lives.
 * The constructor draws random names until it creates a folder that did not exist, narrows its
 * permissions and only then records the path. That path decides both what ok() reports and whether
 * the destructor deletes anything.
 */
#include "firmware/temp_folder.h"

#include <cstdio>
#include <filesystem>
#include <random>

namespace jx {

namespace fs = std::filesystem;

std::string TempFolder() {
    std::error_code ec;
    std::string folder = fs::temp_directory_path(ec).string();
    if (ec || folder.empty()) folder = "/tmp";
    if (folder.back() != '/') folder += '/';
    return folder;
}

PrivateFolder::PrivateFolder() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    const std::string base = TempFolder();
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[48];
        std::snprintf(name, sizeof name, "jentrix-firmware-%016llx", static_cast<unsigned long long>(random()));
        const fs::path p = base + name;
        std::error_code ec;
        // False for any name that is already there, a link to a folder included: only a new one is ours.
        if (!fs::create_directory(p, ec)) {
            // A name already taken only costs another draw; other errors, such as a missing base
            // folder, would recur, so they end the loop.
            if (ec && ec != std::errc::file_exists) {
                error_ = "Cannot create a folder in " + base + ": " + ec.message();
                return;
            }
            continue;
        }
        fs::permissions(p, fs::perms::owner_all, fs::perm_options::replace, ec);
        if (ec) {
            fs::remove(p, ec);
            error_ = "Cannot make " + p.string() + " private";
            return;
        }
        // Set last, so a folder that could not be made private never counts as ok.
        path_ = p.string() + "/";
        return;
    }
    error_ = "Cannot create a folder in " + base;
}

PrivateFolder::~PrivateFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
}

}  // namespace jx

#pragma once
#include <optional>
#include <string>

namespace jx {

// The folder browser: file-system folders only, owned by the window that asks.
class FolderBrowser {
public:
    virtual ~FolderBrowser() = default;
    // The chosen folder's path; nullopt when the user cancels.
    virtual std::optional<std::string> BrowseForFolder(const std::string& title, const std::string& startFolder) = 0;
};

}  // namespace jx

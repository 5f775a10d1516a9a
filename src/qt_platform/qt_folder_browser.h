#pragma once
#include <functional>

#include "platform/folder_browser.h"

class QWidget;

namespace jx {

// Qt's folder dialog, folders only.
class QtFolderBrowser : public FolderBrowser {
public:
    // owner() gives the window that asks, at the moment of asking.
    explicit QtFolderBrowser(std::function<QWidget*()> owner) : owner_(std::move(owner)) {}
    std::optional<std::string> BrowseForFolder(const std::string& title, const std::string& startFolder) override;

private:
    std::function<QWidget*()> owner_;
};

}  // namespace jx

#pragma once
// What a download asks of the main window besides the tree and file services.
#include <string>

namespace jx {

class DownloadHost {
public:
    virtual ~DownloadHost() = default;
    virtual void UpdateStatusText(const std::string& text) = 0;
    // Off while a conversation holds the port: the download and firmware entry points.
    virtual void SetConversationEntryPointsEnabled(bool enabled) = 0;
};

}  // namespace jx

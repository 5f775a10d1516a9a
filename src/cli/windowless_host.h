#pragma once
// The download's window requests for a program without a window: nothing to show or switch off.
#include <string>

#include "download/download_host.h"

namespace jx::cli {

class WindowlessHost final : public DownloadHost {
public:
    void UpdateStatusText(const std::string&) override {}
    void SetConversationEntryPointsEnabled(bool) override {}
};

}  // namespace jx::cli

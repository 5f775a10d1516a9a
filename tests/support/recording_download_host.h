#pragma once
// A main-window double for downloads that records what the download asked of it.
#include <string>
#include <vector>

#include "download/download_host.h"

namespace jx::test {

class RecordingDownloadHost : public DownloadHost {
public:
    void UpdateStatusText(const std::string& text) override { statusTexts.push_back(text); }
    void SetConversationEntryPointsEnabled(bool enabled) override { entryPointsEnabled.push_back(enabled); }

    std::vector<std::string> statusTexts;
    std::vector<bool> entryPointsEnabled;  // every change, in order
};

}  // namespace jx::test

#pragma once
// One conversation with a meter at a time: the download and firmware entry points stay off while
// one holds the port, and come back (with the menus refreshed) however it ends.
#include "download/download_host.h"
#include "platform/main_window_services.h"
#include "state/app_state.h"

namespace jx {

class ConversationGuard {
public:
    ConversationGuard(AppState& state, DownloadHost& host, MainWindowServices& window)
        : state_(state), host_(host), window_(window) {
        state_.download.bConversationActive = true;
        host_.SetConversationEntryPointsEnabled(false);
    }
    ~ConversationGuard() {
        state_.download.bConversationActive = false;
        host_.SetConversationEntryPointsEnabled(true);
        window_.RefreshMenuState();
    }
    ConversationGuard(const ConversationGuard&) = delete;
    ConversationGuard& operator=(const ConversationGuard&) = delete;

private:
    AppState& state_;
    DownloadHost& host_;
    MainWindowServices& window_;
};

}  // namespace jx

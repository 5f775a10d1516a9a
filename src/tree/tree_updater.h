#pragma once
// The tree follows the workspace: new folders get their nodes, changed folders are rebuilt,
// closed folders lose theirs.
#include "platform/main_window_services.h"
#include "platform/prompts.h"
#include "state/app_state.h"
#include "state/workspace.h"

namespace jx {

class TreeUpdater final : public WorkspaceListener {
public:
    // Listens to state.workspace until destroyed.
    TreeUpdater(AppState& state, Prompts& prompts, MainWindowServices& window);
    ~TreeUpdater() override;
    TreeUpdater(const TreeUpdater&) = delete;
    TreeUpdater& operator=(const TreeUpdater&) = delete;

    bool FolderChanged(Folder& folder, FolderChange change) override;
    bool FolderClosing(int position) override;
    void AllFoldersClosed() override;

private:
    AppState& state_;
    Prompts& prompts_;
    MainWindowServices& window_;
};

}  // namespace jx

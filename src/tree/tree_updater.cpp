/*
 * Keeps the folder tree in step with the workspace: registered as a listener from construction to
 * destruction, it answers folder notifications by building, rebuilding or removing nodes.
 */
#include "tree/tree_updater.h"

#include "tree/tree_manager.h"

namespace jx {

TreeUpdater::TreeUpdater(AppState& state, Prompts& prompts, MainWindowServices& window)
    : state_(state), prompts_(prompts), window_(window) {
    state_.workspace.AddListener(*this);
}

TreeUpdater::~TreeUpdater() { state_.workspace.RemoveListener(*this); }

bool TreeUpdater::FolderChanged(Folder& folder, FolderChange change) {
    switch (change) {
        case FolderChange::Created: return CreateTree(state_, prompts_, window_, folder);
        case FolderChange::Opened: return BuildTree(state_, prompts_, window_, folder, false);
        case FolderChange::GroupsChanged: return BuildTree(state_, prompts_, window_, folder, true);
    }
    return false;
}

bool TreeUpdater::FolderClosing(int position) {
    TreeModel& tv = state_.tree.tvTreeView;
    // Nodes count from 1. The search ends at the first node of the folder, so the loop never runs
    // on over a tree that has just lost nodes.
    for (int i = 1; i <= tv.Count(); ++i) {
        const std::string key = tv.Node(i).Key;
        if (FolderIndexFromNode(state_.workspace, key) == position) {
            tv.Remove(key);
            return true;
        }
    }
    return false;
}

void TreeUpdater::AllFoldersClosed() { state_.tree.tvTreeView.Clear(); }

}  // namespace jx

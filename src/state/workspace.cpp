/*
 * Closes folders, passes change notices to the listeners, and maps tree ids and node keys back to
 * folder positions. Closing one folder asks the listeners first and removes nothing if one
 * refuses; closing all of them empties the list before the listeners hear of it.
 */
#include "state/workspace.h"

#include <algorithm>
#include <exception>

namespace jx {

bool Workspace::RemoveFolder(int position) {
    for (WorkspaceListener* l : listeners_)
        if (!l->FolderClosing(position)) return false;
    folders_.Remove(position);
    return true;
}

void Workspace::RemoveAllFolders() {
    folders_.Clear();
    for (WorkspaceListener* l : listeners_) l->AllFoldersClosed();
}

bool Workspace::NotifyFolderChanged(Folder& folder, FolderChange change) {
    bool followed = true;
    // The call stands left of &&, so a listener that fails does not keep the later ones from being
    // told.
    for (WorkspaceListener* l : listeners_) followed = l->FolderChanged(folder, change) && followed;
    return followed;
}

void Workspace::RemoveListener(WorkspaceListener& listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
}

int FolderFromNode(const Workspace& workspace, int NodeKey) {
    for (int i = 1; i <= workspace.FolderCount(); ++i)
        if (workspace.folder(i).iTreeID == NodeKey) return i;
    return 0;
}

int FolderIndexFromNode(const Workspace& workspace, const std::string& nodeKey) {
    const auto slash = nodeKey.find('/');
    if (slash == std::string::npos) return -1;
    const auto next = nodeKey.find('/', slash + 1);
    const std::string element = nodeKey.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
    int id = 0;
    try {
        std::size_t used = 0;
        id = std::stoi(element, &used);
        // std::stoi stops at the first character it can't use: "12x" yields 12 with used = 2 of 3,
        // which is refused here.
        if (used != element.size()) return -1;
    } catch (const std::exception&) {
        return -1;
    }
    const int position = FolderFromNode(workspace, id);
    return position == 0 ? -1 : position;
}

}  // namespace jx

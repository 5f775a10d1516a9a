// The tree's clicks, menus, folder rename and drag scrolling.
#include <array>
#include <vector>

#include "app/caption.h"
#include "tree/tree_manager.h"

namespace jx {
namespace {

// Cuts a node key at its slashes, keeping empty pieces: "E/3/2/1" gives E, 3, 2, 1. An empty key
// still gives one empty part, which is why NodeClick may read parts[0] without a check.
std::vector<std::string> Split(const std::string& key) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto p = key.find('/', start);
        parts.push_back(key.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return parts;
}

// Element k of a node key as a number; 0 when absent or not a number.
int Element(const std::vector<std::string>& parts, std::size_t k) {
    // Callers ask for a fixed element whatever the kind of node, so a short key must read as 0;
    // that value then fails their tests for positions from 1.
    if (k >= parts.size()) return 0;
    try {
        // stoi throws for text without leading digits and for a number too large for int, and both
        // end as 0. Digits followed by other text still count, so "12x" gives 12.
        return std::stoi(parts[k]);
    } catch (const std::exception&) {
        return 0;
    }
}


// The index in this array is the number stored in GroupByChecked and the item number of
// GroupFolderBy, so the order must stay that of the menu.
const std::array<const char*, 5> kGroupByItems = {"Date", "Location", "Tool", "Record", "Employee"};

}  // namespace

// Splits the key into a kind letter, the folder's tree id and up to two more numbers, moves the
// workspace's selection to match, then tells the window which view to show. The workspace must
// know the node before the caption and the menus are refreshed, since both take the state as their
// source.
void NodeClick(AppState& state, Prompts& prompts, MainWindowServices& window, const std::string& key) {
    TreeModel& tv = state.tree.tvTreeView;
    if (tv.Exists(key)) tv.SetSelected(key, true);
    const std::vector<std::string> parts = Split(key);
    state.workspace.SelectNode(key, parts[0]);
    const std::string& kind = state.workspace.currentNodeKind();

    // While a snapshot is awaited for a comparison, clicks serve that choice alone: a node of
    // another kind is ignored and the wait goes on.
    if (state.tree.compareSnapshotPending) {
        if (kind != "S") return;
        // Position 0 means that no folder has this tree id.
        const int position = FolderFromNode(state.workspace, Element(parts, 1));
        const int k = Element(parts, 2);
        if (position == 0) {
            prompts.MsgBox("System Error. Folder not associated with tree", MsgOkOnly, "");
            return;
        }
        state.workspace.SelectFolder(position);
        auto& octaves = *state.workspace.currentFolder()->Octaves;
        // Octaves count from 1. With a number out of range the flag stays set, so the next click
        // can still make the choice.
        if (k < 1 || k > octaves.Count()) return;
        state.workspace.SelectOctave(k, octaves(k));
        state.tree.compareSnapshotPending = false;
        window.ShowNodeView(NodeView::SnapshotComparison);
        DoCaption(state, window);
        return;
    }

    const int id = Element(parts, 1);
    int m = 0, g = 0;
    // A group's key also holds its measurement type: "E/3/2/1" is tree id 3, type m = 2 and group
    // g = 1. The group number is kept in the tree state because RenameGroup and RenameGroupValue
    // work on that group.
    if (kind == "E") {
        m = Element(parts, 2);
        g = Element(parts, 3);
        state.tree.nodeGroupIndex = g;
    }
    const int position = FolderFromNode(state.workspace, id);
    if (position == 0) {
        prompts.MsgBox("System Error. Folder not associated with tree", MsgOkOnly, "");
        return;
    }
    state.workspace.SelectFolder(position);
    Folder& folder = *state.workspace.currentFolder();

    // The view stays None for kinds without one and for a group or octave number out of range. The
    // caption and the Edit menus still follow the folder just selected.
    NodeView view = NodeView::None;
    if (kind == "E" && g >= 1 && g <= folder.Groups.Count()) {
        state.workspace.SelectGroup(g, folder.Groups(g), m);
        view = NodeView::Measurement;
    } else if (kind == "R") {
        state.workspace.SelectLocation(Element(parts, 2));
        view = NodeView::Location;
    } else if (kind == "S") {
        const int k = Element(parts, 2);
        if (k >= 1 && k <= folder.Octaves->Count()) {
            state.workspace.SelectOctave(k, (*folder.Octaves)(k));
            view = NodeView::Octave;
        }
    }
    if (view != NodeView::None) window.ShowNodeView(view);
    DoCaption(state, window);
    ShowEditMenus(state, window);
}

void ShowEditMenus(AppState& state, MainWindowServices& window) {
    EditMenus menus;
    menus.kind = state.workspace.currentNodeKind();
    if (const Folder* f = state.workspace.currentFolder()) {
        menus.newGroupCaption = "New " + f->GroupBy;
        menus.viewAllModesChecked = f->bViewAllModes;
        // Keeps the check mark equal to the folder's own setting, because ToggleViewAllModes flips
        // the mark and not the folder's value.
        if (menus.kind == "H") state.tree.ViewAllModesChecked = f->bViewAllModes;
    }
    window.ShowEditMenus(menus);
}

// The menu follows the workspace's current node, not the node under the pointer. For folder and
// grouping nodes the check marks are set before the menu is named, so that it opens with them up
// to date.
TreePopup TreeMouseUp(AppState& state, TreeDragScroll& drag, bool rightButton) {
    // Releasing either button ends the scrolling, so this comes before the test for the right one.
    drag.ScrollTimerEnabled = false;
    if (!rightButton) return TreePopup::None;
    const std::string& kind = state.workspace.currentNodeKind();
    if (kind == "T") return TreePopup::Type;
    if (kind == "I") {
        OpenFolderMenu(state);
        return TreePopup::Folder;
    }
    if (kind == "E") return TreePopup::Group;
    if (kind == "H") {
        OpenGroupingMenu(state);
        return TreePopup::Grouping;
    }
    return TreePopup::None;
}

void OpenFolderMenu(AppState& state) {
    if (!state.workspace.currentFolder()) return;
    // Cleared first, so a folder grouped by a word outside the list shows no item checked instead
    // of the previous folder's.
    state.tree.GroupByChecked = -1;
    for (std::size_t k = 0; k < kGroupByItems.size(); ++k)
        if (state.workspace.currentFolder()->GroupBy == kGroupByItems[k]) state.tree.GroupByChecked = static_cast<int>(k);
}

void OpenGroupingMenu(AppState& state) {
    if (state.workspace.currentFolder()) state.tree.ViewAllModesChecked = state.workspace.currentFolder()->bViewAllModes;
}

void ToggleViewAllModes(AppState& state) {
    // The flipped mark is the value handed on, so it must have been taken from the current folder
    // beforehand, as OpenGroupingMenu does.
    state.tree.ViewAllModesChecked = !state.tree.ViewAllModesChecked;
    ViewAllModes(state, state.tree.ViewAllModesChecked);
}

// Works on the folder that owns the current node, whichever of its nodes that is.
void RenameFolder(AppState& state, Prompts& prompts) {
    const int position = FolderIndexFromNode(state.workspace, state.workspace.currentNodeKey());
    if (position < 1) {
        prompts.MsgBox("Error. Please click on a folder in the treeview on the left", MsgExclamation, "Error");
        return;
    }
    Folder& folder = state.workspace.folder(position);
    const auto answer = prompts.InputBox("Enter a new name for this folder.", "Rename folder name", folder.Name);
    // A cancelled prompt and an empty name both leave the folder as it was, and its file is not
    // marked as changed.
    if (!answer || answer->empty()) return;
    folder.Name = *answer;
    // The folder's own node, which is the one selected when its menu was opened.
    if (state.tree.tvTreeView.Exists(FolderKey(folder.iTreeID)))
        state.tree.tvTreeView.SetText(FolderKey(folder.iTreeID), *answer);
    // The name belongs to the file's data, so the file now counts as unsaved.
    folder.File->DataSaved = false;
}

void TreeDragOver(TreeState& tree, TreeDragScroll& drag, int y, int treeHeight, const std::string& hitKey) {
    if (!tree.dragInProgress) return;
    drag.DragY = y;
    // The scroll zones are 100 twips at the top and 200 at the bottom, edges excluded. In a tree
    // 3000 high, y from 1 to 99 scrolls up and from 2801 to 2999 down. Where a low tree makes the
    // zones overlap, the top one wins.
    if (y > 0 && y < 100) {
        drag.ScrollDirection = -1;
        drag.ScrollTimerEnabled = true;
    } else if (y > treeHeight - 200 && y < treeHeight) {
        drag.ScrollDirection = 1;
        drag.ScrollTimerEnabled = true;
    } else {
        drag.ScrollTimerEnabled = false;
    }
    // The zones are checked on each move, but the highlight and the pointer change only when
    // another node is hit.
    if (hitKey == drag.LastDragNodeKey) return;
    TreeModel& tv = tree.tvTreeView;
    tv.DropHighlight.clear();
    drag.LastDragNodeKey = hitKey;
    if (hitKey.empty()) {
        drag.CustomDragPointer = true;
        return;
    }
    drag.CustomDragPointer = false;
    // Folder nodes get no highlight. The key is not empty here, so its first letter can be read.
    if (hitKey[0] != 'I') tv.DropHighlight = hitKey;
}

int ScrollTimerTick(TreeModel& tv, TreeDragScroll& drag, const std::string& hitKey) {
    // A tick that arrives after the timer was stopped must not move the tree.
    if (!drag.ScrollTimerEnabled) return 0;
    if (!hitKey.empty() && tv.Exists(hitKey)) {
        if (hitKey[0] == 'E') {
            tv.DropHighlight = hitKey;
        } else {
            // Resting on a closed node during scrolling opens it, which brings the groups below it
            // within reach of the drag. Group nodes are highlighted instead.
            if (!tv.NodeByKey(hitKey).Expanded) tv.SetExpanded(hitKey, true);
            tv.DropHighlight.clear();
        }
    }
    return drag.ScrollDirection;
}

// The pointer has left the tree, so the last zone must not keep it scrolling. The next
// TreeDragOver inside a zone starts the timer again.
void WindowDragOver(TreeDragScroll& drag) { drag.ScrollTimerEnabled = false; }

}  // namespace jx

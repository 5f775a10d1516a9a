#pragma once
#include <string>

#include "controls/tree_model.h"

namespace jx {

// Pop-up menus of the tree, opened on a right-button release.
enum class TreePopup { None, Folder, Grouping, Type, Group };

// Program-wide state of the folder tree and the editing commands.
struct TreeState {
    TreeModel tvTreeView;

    int nodeGroupIndex = 0;  // g of the last clicked group node
    bool compareSnapshotPending = false;
    bool dragInProgress = false;

    // Check marks of the folder menu's Group Folder By items (position 0..4, -1 none) and of
    // View All Modes, which is set when the window opens.
    int GroupByChecked = -1;
    bool ViewAllModesChecked = true;

    std::string Caption;  // the main window's caption as last set
};

}  // namespace jx

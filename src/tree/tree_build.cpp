// Building the folder tree from the folders, and the lookups between nodes and folders.
#include <set>
#include <string>
#include <vector>

#include "model/error_text.h"
#include "tree/tree_manager.h"

namespace jx {
namespace {

// Join('E', {7, 2, 3}) gives "E/7/2/3". The folder's tree id must stay the first number, because
// FolderIndexFromNode reads only the part after the first slash.
std::string Join(char kind, std::initializer_list<int> parts) {
    std::string key(1, kind);
    for (int p : parts) key += "/" + std::to_string(p);
    return key;
}

void ReportTreeFailure(Prompts& prompts, const std::exception& e) {
    prompts.MsgBox("Failed to create tree.\r\n" + ErrorText(e), MsgCritical, "Error");
}

// The grouping node has to be in the tree already, as the new node is hung below it.
void AddTypeNode(TreeModel& tv, int id, int m) {
    tv.Add(GroupingKey(id), TypeKey(id, m), TypeNodeText(m), TypeNodeImage(m));
}

}  // namespace

std::string FolderKey(int id) { return Join('I', {id}); }
std::string GroupingKey(int id) { return Join('H', {id}); }
std::string TypeKey(int id, int m) { return Join('T', {id, m}); }
std::string GroupKey(int id, int m, int g) { return Join('E', {id, m, g}); }
std::string LocationsKey(int id) { return Join('L', {id}); }
std::string LocationKey(int id, int j) { return Join('R', {id, j}); }
std::string OctavesKey(int id) { return Join('O', {id}); }
std::string OctaveKey(int id, int k) { return Join('S', {id, k}); }

std::string TypeNodeText(int m) {
    switch (m) {
        case 1: return "HAV";
        case 2: return "WBV";
        case 3: return "Single";
        case 4: return "Custom";
        case 5: return "VDV";
        default: return "";
    }
}

// Image names match the node texts except for mode 2, where the image is "wbv" in small letters.
std::string TypeNodeImage(int m) {
    switch (m) {
        case 1: return "HAV";
        case 2: return "wbv";
        case 3: return "Single";
        case 4: return "Custom";
        case 5: return "VDV";
        default: return "";
    }
}

// Builds the nodes of a folder that has no groups yet, with a type node for each mode but 5. After
// a failure the nodes added so far remain and the menu state is not refreshed.
bool CreateTree(AppState& state, Prompts& prompts, MainWindowServices& window, const Folder& folder) {
    TreeModel& tv = state.tree.tvTreeView;
    const int a = folder.iTreeID;
    try {
        tv.Add("", FolderKey(a), folder.Name, "Instrument");
        tv.SetExpanded(FolderKey(a), true);
        tv.Add(FolderKey(a), GroupingKey(a), folder.GroupBy + "s", folder.GroupBy);
        tv.SetExpanded(GroupingKey(a), true);
        // This order is already alphabetical by node text: Custom, HAV, Single, WBV.
        for (int m : {4, 1, 3, 2}) AddTypeNode(tv, a, m);
        tv.SetSorted(GroupingKey(a), true);
    } catch (const std::exception& e) {
        ReportTreeFailure(prompts, e);
        return false;
    }
    window.RefreshMenuState();
    return true;
}

// A rebuild keeps the folder's own node and replaces all below it; otherwise that node is added
// first. Groups, locations and octaves are read from the folder as it stands, so sort them before
// calling.
bool BuildTree(AppState& state, Prompts& prompts, MainWindowServices& window, Folder& objFolder,
               bool bRebuildMode) {
    TreeModel& tv = state.tree.tvTreeView;
    const int id = objFolder.iTreeID;
    try {
        // Expanded keys must be collected before the children go, since their state goes with
        // them. The loop covers the whole tree, other folders included, for which restoring the
        // state changes nothing.
        std::vector<std::string> expanded;
        if (bRebuildMode) {
            for (int i = 1; i <= tv.Count(); ++i)
                if (tv.Node(i).Expanded) expanded.push_back(tv.Node(i).Key);
            RemoveChildNodes(tv, FolderKey(id));
        } else {
            tv.Add("", FolderKey(id), objFolder.Name, "Instrument");
            tv.SetExpanded(FolderKey(id), true);
        }
        tv.Add(FolderKey(id), GroupingKey(id), objFolder.GroupBy + "s", objFolder.GroupBy);
        tv.SetExpanded(GroupingKey(id), true);
        for (int m = 1; m <= 5; ++m) {
            // The type node is added with the first group of its mode, so a mode without groups
            // gets none here.
            bool typeNode = false;
            for (int g = 1; g <= objFolder.Groups.Count(); ++g) {
                const Group& group = objFolder.Groups(g);
                if (group.iMeasurementType != m) continue;
                if (!typeNode) AddTypeNode(tv, id, m);
                typeNode = true;
                // The key carries the group's position in the folder's list, not its Number: the
                // third group, of mode 2 in folder 7, is "E/7/2/3". Moving or removing groups
                // therefore calls for a rebuild.
                tv.Add(TypeKey(id, m), GroupKey(id, m, g), group.Name, "Measurement");
            }
        }
        const auto& locations = *objFolder.Locations;
        bool locationsNode = false;
        for (int j = 1; j <= locations.Count(); ++j) {
            // Skipped entries still count in j, so keys keep matching list positions: with the
            // second of three deleted, the last is still "R/7/3".
            if (locations(j).Delete == "D") continue;
            if (!locationsNode) tv.Add(FolderKey(id), LocationsKey(id), "Locations", "Locations");
            locationsNode = true;
            tv.Add(LocationsKey(id), LocationKey(id, j), locations(j).Name, "Location");
        }
        const auto& octaves = *objFolder.Octaves;
        if (!octaves.empty()) {
            tv.Add(FolderKey(id), OctavesKey(id), "Octave Bands", "Octaves");
            for (int k = 1; k <= octaves.Count(); ++k) tv.Add(OctavesKey(id), OctaveKey(id, k), octaves(k).Name, "Octave");
        }
        // Done last, when all nodes are back; keys that no longer exist are passed over.
        for (const auto& key : expanded)
            if (tv.Exists(key)) tv.SetExpanded(key, true);
    } catch (const std::exception& e) {
        ReportTreeFailure(prompts, e);
        return false;
    }
    window.RefreshMenuState();
    return true;
}

// Switching on adds the missing type nodes; switching off removes only those without children, so
// groups never disappear from view.
void ViewAllModes(AppState& state, bool bViewAllModes) {
    Folder* folder = state.workspace.currentFolder();
    if (!folder) return;
    TreeModel& tv = state.tree.tvTreeView;
    const int id = folder->iTreeID;
    for (int m = 1; m <= 5; ++m) {
        const std::string key = TypeKey(id, m);
        try {
            if (tv.Exists(key)) {
                if (tv.ChildCount(key) == 0 && !bViewAllModes) tv.Remove(key);
            } else if (bViewAllModes && m != 5) {
                // Mode 5 is left out, so an empty VDV node is never added here; BuildTree adds one
                // when the folder has such groups.
                AddTypeNode(tv, id, m);
            }
        } catch (const std::exception&) {
            // A step that fails (no grouping node) leaves the rest to be done.
        }
    }
    if (tv.Exists(GroupingKey(id))) tv.SetSorted(GroupingKey(id), true);
    folder->bViewAllModes = bViewAllModes;
}

// Turns the tree's 0 for "not found" into -1, the same answer FolderIndexFromNode gives.
int GetNodeFromKey(const TreeModel& objTV, const std::string& tKey) {
    const int position = objTV.Find(tKey);
    return position == 0 ? -1 : position;
}

bool RemoveChildNodes(TreeModel& objTV, const std::string& key) { return objTV.RemoveChildren(key); }


}  // namespace jx

#pragma once
// The open folders and the one current selection. Only the workspace adds, removes and selects;
// whoever draws the folders (the tree) listens to its notices.
#include <memory>
#include <string>
#include <vector>

#include "model/folder.h"
#include "model/one_based.h"

namespace jx {

// What happened to a folder's groups, locations or octaves.
enum class FolderChange {
    Created,        // a new, empty folder (File > New)
    Opened,         // a folder read or downloaded into a folder of its own
    GroupsChanged,  // groups added, removed, moved or renamed in a folder already shown
};

class WorkspaceListener {
public:
    virtual ~WorkspaceListener() = default;
    // False when the listener could not follow (it has told the user why).
    virtual bool FolderChanged(Folder& folder, FolderChange change) = 0;
    // The folder at `position` is about to close; false keeps it open (nothing was told).
    virtual bool FolderClosing(int position) = 0;
    virtual void AllFoldersClosed() = 0;
};

// The open folders, in the order the tree and the files number them (from 1). Folder contents are
// edited in place; adding and removing go through the workspace.
class FolderList {
public:
    explicit FolderList(OwnedList<Folder>& list) : list_(list) {}
    int Count() const { return list_.Count(); }
    bool empty() const { return list_.empty(); }
    Folder& operator()(int position) const { return list_(position); }
    int IndexOf(const Folder* folder) const { return list_.IndexOf(folder); }
    auto begin() const { return list_.begin(); }
    auto end() const { return list_.end(); }

private:
    OwnedList<Folder>& list_;
};

class Workspace {
public:
    Workspace() = default;
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    FolderList folders() { return FolderList(folders_); }
    const OwnedList<Folder>& folders() const { return folders_; }
    Folder& folder(int position) { return folders_(position); }
    const Folder& folder(int position) const { return folders_(position); }
    int FolderCount() const { return folders_.Count(); }
    int PositionOf(const Folder* folder) const { return folders_.IndexOf(folder); }

    // Unique tree ids; the first is 1.
    int NextTreeId() { return ++treeIdCounter_; }

    Folder& AddFolder(std::unique_ptr<Folder> folder) { return folders_.Add(std::move(folder)); }
    Folder& AddFolder() { return folders_.Add(std::make_unique<Folder>()); }
    // The folder at `position` becomes `fresh` (a regrouped copy); returns the one it replaced.
    std::unique_ptr<Folder> ReplaceFolder(int position, std::unique_ptr<Folder> fresh) {
        return folders_.Replace(position, std::move(fresh));
    }
    // Closes the folder at `position`; false when a listener kept it open.
    bool RemoveFolder(int position);
    void RemoveAllFolders();

    // Tells the listeners; false when one could not follow.
    bool NotifyFolderChanged(Folder& folder, FolderChange change);
    void AddListener(WorkspaceListener& listener) { listeners_.push_back(&listener); }
    void RemoveListener(WorkspaceListener& listener);

    // The selection. The current folder is kept as its position; the shown group and snapshot as
    // the objects themselves, since they outlive sorting and stay shown while another folder's
    // node is clicked.
    int currentFolderIndex() const { return folderIndex_; }
    Folder* currentFolder() { return folderIndex_ >= 1 && folderIndex_ <= folders_.Count() ? &folders_(folderIndex_) : nullptr; }
    const Folder* currentFolder() const {
        return folderIndex_ >= 1 && folderIndex_ <= folders_.Count() ? &folders_(folderIndex_) : nullptr;
    }
    Group* currentGroup() const { return group_; }
    OctaveSnapshot* currentOctave() const { return octave_; }
    // Position of the clicked group, location or octave node in its folder's list.
    int currentGroupIndex() const { return nodePosition_; }
    // Row of the current record in the shown group, from 1; 0 when none.
    int currentMeasurementIndex() const { return measurementIndex_; }
    int currentMeasurementType() const { return measurementType_; }
    const std::string& currentNodeKey() const { return nodeKey_; }
    const std::string& currentNodeKind() const { return nodeKind_; }

    void SelectNode(const std::string& key, const std::string& kind) {
        nodeKey_ = key;
        nodeKind_ = kind;
    }
    void SetNodeKind(const std::string& kind) { nodeKind_ = kind; }
    void SetNodeKey(const std::string& key) { nodeKey_ = key; }
    void SelectFolder(int position) { folderIndex_ = position; }
    // A group node: the group is shown from its first record.
    void SelectGroup(int position, Group& group, int measurementType) {
        nodePosition_ = position;
        group_ = &group;
        measurementType_ = measurementType;
        measurementIndex_ = 1;
    }
    // The shown group without a click (after an edit moved or made it).
    void ShowGroup(Group* group) { group_ = group; }
    void SelectLocation(int position) { nodePosition_ = position; }
    void SelectOctave(int position, OctaveSnapshot& octave) {
        nodePosition_ = position;
        octave_ = &octave;
    }
    void SetNodePosition(int position) { nodePosition_ = position; }
    void SelectMeasurement(int row) { measurementIndex_ = row; }
    // No group is shown any more (it was removed or regrouped).
    void ForgetGroup() {
        group_ = nullptr;
        nodePosition_ = 0;
        measurementIndex_ = 0;
    }
    void ForgetOctave() { octave_ = nullptr; }
    // The snapshot a command works on without a node click (the command line's --octave).
    void SetCurrentOctave(OctaveSnapshot* octave) { octave_ = octave; }
    // Folder, group, node position, record and node kind; the snapshot and the node key stay.
    void ClearSelection() {
        folderIndex_ = 0;
        ForgetGroup();
        nodeKind_.clear();
    }

private:
    OwnedList<Folder> folders_;
    std::vector<WorkspaceListener*> listeners_;
    int treeIdCounter_ = 0;

    int folderIndex_ = 0;
    Group* group_ = nullptr;
    OctaveSnapshot* octave_ = nullptr;
    int nodePosition_ = 0;
    int measurementIndex_ = 0;
    int measurementType_ = 0;
    std::string nodeKey_;
    std::string nodeKind_;
};

// Position of the folder with tree id `NodeKey`, 0 when none.
int FolderFromNode(const Workspace& workspace, int NodeKey);
// Position of the folder the node key belongs to, -1 when none.
int FolderIndexFromNode(const Workspace& workspace, const std::string& nodeKey);

}  // namespace jx

// The open folders, their closing and change notices, and the one selection.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "state/workspace.h"

namespace jx {
namespace {

// The two flags are the answers the listener gives. Each notice is written down before the answer
// is returned, so refused and failed ones appear in heard as well.
struct RecordingListener : WorkspaceListener {
    bool follows = true;
    bool letsClose = true;
    std::vector<std::string> heard;

    bool FolderChanged(Folder& folder, FolderChange change) override {
        heard.push_back("changed " + folder.Name + " " + std::to_string(static_cast<int>(change)));
        return follows;
    }
    bool FolderClosing(int position) override {
        heard.push_back("closing " + std::to_string(position));
        return letsClose;
    }
    void AllFoldersClosed() override { heard.push_back("all closed"); }
};

struct WorkspaceTest : ::testing::Test {
    Workspace ws;

    // Folders named A, B, C ... with tree ids 1, 2, 3 ...
    void AddFolders(int count) {
        for (int i = 0; i < count; ++i) {
            Folder& f = ws.AddFolder();
            // The count already includes the folder just added, hence the minus one: the first
            // gets 'A' + 1 - 1. A later call carries on with the next letter.
            f.Name = std::string(1, static_cast<char>('A' + ws.FolderCount() - 1));
            f.iTreeID = static_cast<int16_t>(ws.NextTreeId());
        }
    }
    std::string CurrentName() const { return ws.currentFolder() ? ws.currentFolder()->Name : "(none)"; }
};

TEST_F(WorkspaceTest, TheCurrentFolderIsAPositionNotAnObject) {
    AddFolders(3);
    ws.SelectFolder(2);
    EXPECT_EQ(CurrentName(), "B");
    // The selection stays at position 2 while C moves down from 3 to 2, so C becomes current
    // without being selected.
    ASSERT_TRUE(ws.RemoveFolder(1));
    EXPECT_EQ(CurrentName(), "C") << "the folder now at position 2";
    ASSERT_TRUE(ws.RemoveFolder(1));
    EXPECT_EQ(ws.currentFolderIndex(), 2);
    EXPECT_EQ(ws.currentFolder(), nullptr) << "position 2 is past the last folder";
    // Goes through the const overload, which must treat a position past the end the same way.
    EXPECT_EQ(std::as_const(ws).currentFolder(), nullptr);

    auto fresh = std::make_unique<Folder>();
    fresh->Name = "C regrouped";
    // The address is kept because fresh is empty once it has been moved into the workspace.
    Folder* freshAddress = fresh.get();
    ws.SelectFolder(1);
    // The caller receives ownership of the replaced folder, which is why its name can still be
    // read and its position looked up. It is no longer in the list, so that position is 0.
    const std::unique_ptr<Folder> old = ws.ReplaceFolder(1, std::move(fresh));
    EXPECT_EQ(old->Name, "C");
    EXPECT_EQ(ws.currentFolder(), freshAddress);
    EXPECT_EQ(ws.PositionOf(old.get()), 0);

    ws.SelectFolder(0);
    EXPECT_EQ(ws.currentFolder(), nullptr);
}

TEST_F(WorkspaceTest, AListenerThatRefusesKeepsTheFolderOpen) {
    AddFolders(2);
    RecordingListener tree, other;
    ws.AddListener(tree);
    ws.AddListener(other);
    // Only the second listener refuses; one refusal is enough, even after an earlier listener
    // agreed.
    other.letsClose = false;
    EXPECT_FALSE(ws.RemoveFolder(2));
    EXPECT_EQ(ws.FolderCount(), 2);
    EXPECT_EQ(ws.folder(2).Name, "B");

    other.letsClose = true;
    EXPECT_TRUE(ws.RemoveFolder(2));
    EXPECT_EQ(ws.FolderCount(), 1);
    // The refused attempt and the successful one are each announced once.
    EXPECT_EQ(other.heard, (std::vector<std::string>{"closing 2", "closing 2"}));

    ws.RemoveAllFolders();
    EXPECT_EQ(ws.FolderCount(), 0);
    EXPECT_EQ(tree.heard.back(), "all closed");
    EXPECT_EQ(other.heard.back(), "all closed");
}

TEST_F(WorkspaceTest, AChangeIsToldToEveryListenerAndFailsWhenOneCouldNotFollow) {
    AddFolders(1);
    RecordingListener first, second, third;
    for (RecordingListener* l : {&first, &second, &third}) ws.AddListener(*l);
    second.follows = false;
    EXPECT_FALSE(ws.NotifyFolderChanged(ws.folder(1), FolderChange::GroupsChanged));
    // The 2 is the numeric value of GroupsChanged, so reordering the enum changes this text.
    const std::vector<std::string> told{"changed A 2"};
    EXPECT_EQ(first.heard, told);
    EXPECT_EQ(second.heard, told);
    EXPECT_EQ(third.heard, told) << "a failing listener does not silence the ones after it";

    second.follows = true;
    EXPECT_TRUE(ws.NotifyFolderChanged(ws.folder(1), FolderChange::Opened));

    ws.RemoveListener(second);
    second.heard.clear();
    EXPECT_TRUE(ws.NotifyFolderChanged(ws.folder(1), FolderChange::Created));
    EXPECT_TRUE(ws.RemoveFolder(1));
    ws.RemoveAllFolders();
    EXPECT_TRUE(second.heard.empty());
    // The five are three changes, "closing 1" and "all closed". The last one comes although
    // RemoveAllFolders finds no folder left to close.
    EXPECT_EQ(third.heard.size(), 5u);
}

TEST_F(WorkspaceTest, ClearingTheSelectionKeepsTheSnapshotAndTheNodeKey) {
    AddFolders(1);
    Group& group = ws.folder(1).Groups.Add();
    OctaveSnapshot& octave = ws.folder(1).Octaves->Add();

    // Sets every part of the selection to a non-empty value, so that whatever is blank afterwards
    // was cleared by the call under test.
    const auto select = [&] {
        ws.SelectFolder(1);
        ws.SelectNode("G/1/1/3", "Group");
        ws.SelectOctave(4, octave);
        ws.SelectGroup(3, group, 2);
        ws.SelectMeasurement(5);
    };
    select();
    // Drops the group and the measurement position inside it, but leaves the folder, node,
    // snapshot and measurement type alone.
    ws.ForgetGroup();
    EXPECT_EQ(ws.currentGroup(), nullptr);
    EXPECT_EQ(ws.currentGroupIndex(), 0);
    EXPECT_EQ(ws.currentMeasurementIndex(), 0);
    EXPECT_EQ(CurrentName(), "A");
    EXPECT_EQ(ws.currentOctave(), &octave);
    EXPECT_EQ(ws.currentNodeKey(), "G/1/1/3");
    EXPECT_EQ(ws.currentNodeKind(), "Group");
    EXPECT_EQ(ws.currentMeasurementType(), 2);

    select();
    // Goes further than ForgetGroup: the folder and the node kind are cleared too, while the
    // snapshot and the node key still survive.
    ws.ClearSelection();
    EXPECT_EQ(ws.currentFolderIndex(), 0);
    EXPECT_EQ(ws.currentFolder(), nullptr);
    EXPECT_EQ(ws.currentGroup(), nullptr);
    EXPECT_EQ(ws.currentGroupIndex(), 0);
    EXPECT_EQ(ws.currentMeasurementIndex(), 0);
    EXPECT_EQ(ws.currentNodeKind(), "");
    EXPECT_EQ(ws.currentOctave(), &octave);
    EXPECT_EQ(ws.currentNodeKey(), "G/1/1/3");
}

TEST_F(WorkspaceTest, TheFolderOfANodeKeyIsFoundByTheTreeIdAfterTheFirstSlash) {
    AddFolders(3);
    ASSERT_TRUE(ws.RemoveFolder(1));  // ids 2 and 3 stay, now at positions 1 and 2
    const struct {
        const char* key;
        // For "E/3/1/2" the id is 3, whose folder now stands at position 2. The part up to the
        // next slash must be a whole number: "I//3" has an empty id and "I/3x" has trailing text.
        // An id too large for 32 bits gives -1 instead of wrapping round to another folder.
        int position;
    } cases[] = {
        {"I/3", 2},       {"E/3/1/2", 2}, {"I/2", 1},  {"G/2/4", 1}, {"I/1", -1} /* closed */,
        {"X", -1},        {"I/", -1},     {"I//3", -1}, {"I/abc", -1}, {"I/3x", -1},
        {"I/99", -1},     {"", -1},       {"I/99999999999", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(FolderIndexFromNode(ws, c.key), c.position) << c.key;
    // This lookup takes the bare tree id and answers 0 for a closed folder, where
    // FolderIndexFromNode answers -1.
    EXPECT_EQ(FolderFromNode(ws, 3), 2);
    EXPECT_EQ(FolderFromNode(ws, 1), 0);
}

}  // namespace
}  // namespace jx

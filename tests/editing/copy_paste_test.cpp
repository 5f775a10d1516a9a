// Copy Measurement, Paste Measurement and drops on a group node, on folders in memory.
#include "editing/copy_paste.h"
#include "editing/measurement_editing.h"
#include "editing_fixture.h"

#include <cstdio>
#include "files/file_manager.h"
#include "platform/posix_file_system.h"

namespace jx::test {
namespace {

using CopyPaste = EditingFixture;
// Shown both when nothing was copied and when the copied range no longer holds.
const char* const kCopyFirst = "Select row(s) and use Copy Measurement before Pasting Measurement(s).";

// A paste uses up the copied range. Two rows pasted into Brown's one make three, and a second
// paste asks for a new copy and leaves the three as they are.
TEST_F(CopyPaste, PasteWithoutCopyAndASecondPasteAskForACopyFirst) {
    Folder& a = AddFolder("A", "Employee", {{"Adams", 1, {"Adams", "Adams"}}, {"Brown", 1, {"Brown"}}});
    Click(Key(a, 2));
    prompts.ExpectMsgBox(kCopyFirst);
    PasteMeasurement(state, services);
    EXPECT_EQ(prompts.shown.back().style, MsgOkOnly | MsgInformation);

    Click(Key(a, 1));
    SelectRows(1, 2);
    CopyMeasurement(state);
    Click(Key(a, 2));
    PasteMeasurement(state, services);
    EXPECT_EQ(a.Groups(2).Measurements.Count(), 3);
    prompts.ExpectMsgBox(kCopyFirst);
    PasteMeasurement(state, services);
    EXPECT_EQ(a.Groups(2).Measurements.Count(), 3);
}

// New numbers continue from the highest number in the target, not from its count: with one record
// numbered 5, the three copies become 6, 7 and 8.
TEST_F(CopyPaste, CopiesAreNumberedAfterTheHighestAndTakeTheGroupsName) {
    Folder& a = AddFolder("A", "Employee", {{"Adams", 1, {"Adams", "Adams", "Adams"}}, {"Brown", 1, {"Brown"}}});
    a.Groups(2).Measurements(1).Number = 5;
    a.Groups(2).Measurements(1).StartDate = {1, 1, 19};  // before the copies: sorting moves none
    // A mark on the second source row, to show below that the copies keep their order and their
    // other fields.
    a.Groups(1).Measurements(2).Note = "second";
    Click(Key(a, 1));
    SelectRows(1, 3);
    CopyMeasurement(state);
    Click(Key(a, 2));
    PasteMeasurement(state, services);
    const auto& list = a.Groups(2).Measurements;
    ASSERT_EQ(list.Count(), 4);
    std::vector<int> numbers;
    for (const auto& m : list) {
        numbers.push_back(m.Number);
        EXPECT_EQ(m.Employee, "Brown");
    }
    // The order matters as well as the values: the old record stays first and the copies follow in
    // source order.
    EXPECT_EQ(numbers, (std::vector<int>{5, 6, 7, 8}));
    // Position 3 is the second copy, after the old record and the first copy.
    EXPECT_EQ(list(3).Note, "second");
    // The source records stay as they were.
    EXPECT_EQ(a.Groups(1).Measurements.Count(), 3);
    EXPECT_EQ(a.Groups(1).Measurements(1).Employee, "Adams");
    EXPECT_FALSE(a.File->DataSaved);
    // The paste ends with the measurement view shown again.
    EXPECT_EQ(window.views.back(), NodeView::Measurement);
}

// Each case differs from the source in one property. The source group has type 1, integration 2
// and is not a Quadrix group, so the message can come from that one difference alone.
TEST_F(CopyPaste, IncompatibleGroupsAreRefusedWithTheirReason) {
    struct Case { const char* what; int type; int units; int integration; bool a8; const char* message; };
    const Case cases[] = {
        {"type", 2, 0, 2, false, "Error. Cannot copy to different measurement type"},
        {"units", 1, 1, 2, false, "Error. Cannot paste to Dates with different units"},
        {"integration", 1, 0, 1, false, "Error. Cannot copy to different integration type"},
        {"family", 1, 0, 2, true, "Error. 'From' and 'to' must both be Quadrix groups or neither of them"},
    };
    // The units message takes its noun from this preference: it says Dates although both folders
    // are grouped by employee.
    state.prefs.GroupBy = "Date";
    for (const auto& c : cases) {
        Folder& src = AddFolder("S", "Employee", {{"Adams", 1, {"Adams"}}, {"Other", 1, {"O"}}});
        Folder& dst = AddFolder("T", "Employee", {{"Brown", c.type, {"Brown"}, c.integration}, {"X", 1, {"X"}}}, c.a8);
        // GroupPlan has no units, so they are set once the folder is built.
        dst.Groups(1).Units = static_cast<int16_t>(c.units);
        Click(Key(src, 1));
        SelectRows(1, 1);
        CopyMeasurement(state);
        Click(Key(dst, 1));
        prompts.ExpectMsgBox(c.message);
        PasteMeasurement(state, services);
        EXPECT_EQ(dst.Groups(1).Measurements.Count(), 1) << c.what;
        // A refused paste must leave the target's file marked as saved, not just its record count
        // unchanged.
        EXPECT_TRUE(dst.File->DataSaved) << c.what;
    }
}

// In a date folder the group's name is the date. The copies from 1 and 2 February both become 9
// May 2019, read day first, while their times of 8:15 and 9:15 stay.
TEST_F(CopyPaste, PasteIntoADateGroupSetsTheDateAndKeepsTheTime) {
    Folder& a = AddFolder("A", "Employee", {{"Adams", 1, {"Adams", "Adams"}}});
    Folder& d = AddFolder("D", "Date", {{"09/05/19", 1, {"x"}}});
    Click(Key(a, 1));
    SelectRows(1, 2);
    CopyMeasurement(state);
    Click(Key(d, 1));
    PasteMeasurement(state, services);
    ASSERT_EQ(d.Groups(1).Measurements.Count(), 3);
    int pasted = 0;
    for (const auto& m : d.Groups(1).Measurements) {
        // The group's own record has employee x, so the name picks out the two copies wherever
        // sorting has put them.
        if (m.Employee == "Adams") {
            ++pasted;
            EXPECT_EQ(m.StartDate, (MeterDate{9, 5, 19}));
            EXPECT_EQ(m.StartTime.Minute, 15);
            // Either hour is accepted because the order of the copies is not what is tested here.
            EXPECT_TRUE(m.StartTime.Hour == 8 || m.StartTime.Hour == 9);
        }
    }
    EXPECT_EQ(pasted, 2);
}

// Apart from its name the second folder is built like the first, so the name is what makes it a
// KT4401 folder here. The target is tried first, then the source.
TEST_F(CopyPaste, KT4401FoldersCanBeNeitherTargetNorSource) {
    Folder& a = AddFolder("A", "Employee", {{"Adams", 1, {"Adams"}}, {"Brown", 1, {"Brown"}}});
    Folder& old = AddFolder("KT4401 download", "Employee", {{"Clark", 1, {"Clark"}}, {"Davis", 1, {"Davis"}}});
    Click(Key(a, 1));
    SelectRows(1, 1);
    CopyMeasurement(state);
    Click(Key(old, 1));
    prompts.ExpectMsgBox("Cannot paste to KT4401 folders");
    PasteMeasurement(state, services);
    // A fresh copy from the KT4401 folder itself. This copy raises no message; the refusal comes
    // with the paste.
    Click(Key(old, 2));
    SelectRows(1, 1);
    CopyMeasurement(state);
    Click(Key(a, 2));
    prompts.ExpectMsgBox("Cannot paste from KT4401 folders");
    PasteMeasurement(state, services);
    EXPECT_EQ(a.Groups(2).Measurements.Count(), 1);
    // The test is exact in letter case.
    a.File->File_Name = "/data/old.CD3";
    Click(Key(a, 1));
    SelectRows(1, 1);
    CopyMeasurement(state);
    Click(Key(a, 2));
    PasteMeasurement(state, services);
    // The upper-case ending did not make this a refused folder: the paste went through and one
    // record became two.
    EXPECT_EQ(a.Groups(2).Measurements.Count(), 2);
}

// The copied range points at rows in an open folder, so it must be dropped once those rows may be
// gone or moved. In each case the target would accept the rows, so the refusal comes from the
// outdated range.
TEST_F(CopyPaste, APasteAfterTheSourceChangedAsksForANewCopy) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas capture nothing and get the fixture as an
        // argument.
        void (*change)(EditingFixture&, Folder& src);
    };
    const Case cases[] = {
        {"source folder closed", [](EditingFixture& t, Folder&) { t.state.workspace.RemoveFolder(1); }},
        {"source folder re-grouped",
         [](EditingFixture& t, Folder& src) {
             t.Click(FolderKey(src.iTreeID));
             GroupFolderBy(t.state, t.window, 2);
         }},
        {"rows deleted from the source group",
         [](EditingFixture& t, Folder& src) {
             t.Click(t.Key(src, 1));
             t.SelectRows(1, 1);
             t.prompts.ExpectMsgBox("this measurement", AnswerOk);
             DeleteMeasurement(t.state, t.services);
         }},
        {"source group deleted",
         [](EditingFixture& t, Folder& src) {
             t.Click(t.Key(src, 1));
             t.prompts.ExpectMsgBox("'Adams'", AnswerOk);
             DeleteGroupCommand(t.state, t.services);
         }},
    };
    for (const auto& c : cases) {
        // Each case starts with no folders and an empty tree, which makes the source folder number
        // 1, as the closing case expects.
        state.workspace.RemoveAllFolders();
        state.tree.tvTreeView.Clear();
        Folder& src = AddFolder("S", "Employee", {{"Adams", 1, {"Adams", "Adams"}}, {"Brown", 1, {"Brown"}}});
        AddFolder("T", "Employee", {{"Clark", 1, {"Clark"}}});
        Click(Key(src, 1));
        SelectRows(1, 2);
        CopyMeasurement(state);
        c.change(*this, src);
        // The target is looked up again as the last folder: closing the source moves it from
        // position 2 to 1, in the other cases it stays at 2.
        Folder& target = state.workspace.folder(state.workspace.FolderCount());
        Click(Key(target, 1));
        prompts.ExpectMsgBox(kCopyFirst);
        PasteMeasurement(state, services);
        EXPECT_EQ(target.Groups(1).Measurements.Count(), 1) << c.what;
        // The refused paste also leaves no range behind for a later one.
        EXPECT_FALSE(state.paste.HasRange()) << c.what;
    }
}

// The new group takes position 1 and pushes the source group to 2. The copied range must follow
// its group: read by position, it would point into the empty Abbot group and the paste would bring
// nothing.
TEST_F(CopyPaste, ANewGroupAfterCopyIsAPlaceToPasteInto) {
    Folder& a = AddFolder("A", "Employee", {{"Brown", 1, {"Brown", "Brown"}}});
    Click(Key(a, 1));
    SelectRows(1, 2);
    CopyMeasurement(state);
    prompts.ExpectInput("Abbot");  // sorts before the source group
    NewGroup(state, services);
    ASSERT_EQ(a.Groups(1).Name, "Abbot");
    Click(Key(a, 1));
    PasteMeasurement(state, services);
    ASSERT_EQ(a.Groups(1).Measurements.Count(), 2);
    EXPECT_EQ(a.Groups(1).Measurements(1).Employee, "Abbot");
}

// A plain new folder takes on the Quadrix family from the first A8 rows pasted into its single
// empty group. The flag has to reach the folder, its file and the group, and the records have to
// survive a save and a reload as A8 records.
TEST_F(CopyPaste, A8RowsIntoANewFolderWithOneEmptyGroupMakeItAnA8FolderSavedAsCd8) {
    Folder& a8 = AddFolder("Quarry", "Employee", {{"Adams", 1, {"Adams", "Adams"}}}, true);
    // A value to recognise later: the empty target group must take over these units.
    a8.Groups(1).Units = 2;
    FileNew(state);
    Folder& fresh = state.workspace.folder(2);
    // With the type node selected, New Group knows both the folder and the measurement type.
    Click(TypeKey(fresh.iTreeID, 1));
    ASSERT_EQ(fresh.GroupBy, "Date");  // the preference's grouping
    prompts.ExpectInput("01/03/19");
    NewGroup(state, services);
    ASSERT_EQ(fresh.Groups.Count(), 1);
    // Still a plain folder here, so the change seen below comes from the paste.
    EXPECT_FALSE(fresh.IsQuadrix);

    Click(Key(a8, 1));
    SelectRows(1, 2);
    CopyMeasurement(state);
    Click(Key(fresh, 1));
    PasteMeasurement(state, services);
    EXPECT_TRUE(fresh.IsQuadrix);
    EXPECT_TRUE(fresh.File->IsQuadrix);
    EXPECT_TRUE(fresh.Groups(1).IsQuadrix);
    EXPECT_EQ(fresh.Groups(1).Units, 2);
    ASSERT_EQ(fresh.Groups(1).Measurements.Count(), 2);
    EXPECT_TRUE(fresh.Groups(1).Measurements(1).IsA8());

    const std::string path = ::testing::TempDir() + "jx-paste-new.cd8";
    fresh.File->File_Name = path;
    PosixFileSystem files;
    ASSERT_TRUE(SaveLinearFile(state, prompts, files, 2).saved());
    // Read into a second, empty state, so the checks below see what the file holds and not what
    // was in memory.
    AppState reread;
    ASSERT_TRUE(OpenLinearFile(reread, path).opened());
    ASSERT_EQ(reread.workspace.FolderCount(), 1);
    EXPECT_TRUE(reread.workspace.folder(1).IsQuadrix);
    ASSERT_EQ(reread.workspace.folder(1).Groups(1).Measurements.Count(), 2);
    EXPECT_TRUE(reread.workspace.folder(1).Groups(1).Measurements(1).IsA8());
    // A date group sets the date and leaves the employee alone: Adams stays, while 1 February
    // became the group's 1 March.
    EXPECT_EQ(reread.workspace.folder(1).Groups(1).Measurements(1).Employee, "Adams");
    EXPECT_EQ(reread.workspace.folder(1).Groups(1).Measurements(1).StartDate, (MeterDate{1, 3, 19}));
    std::remove(path.c_str());
}

// A drop copies and does not move: rows 2 and 3 join Brown's one record to make three, and the
// source keeps its three. The drop also ends the drag, selects the target and leaves no range to
// paste.
TEST_F(CopyPaste, DroppedHandArmRowsOnAHandArmGroupTakeItsEmployee) {
    Folder& src = AddFolder("S", "Employee", {{"Adams", 1, {"Adams", "Adams", "Adams"}}});
    Folder& dst = AddFolder("T", "Employee", {{"Brown", 1, {"Brown"}}, {"Clark", 2, {"Clark"}}});
    Click(Key(src, 1));
    SelectRows(2, 3);
    // Set by hand, as no mouse is involved; without this flag DropMeasurements does nothing.
    state.tree.dragInProgress = true;
    state.tree.tvTreeView.DropHighlight = Key(dst, 1);
    EXPECT_TRUE(DropMeasurements(state, services, Key(dst, 1)));
    ASSERT_EQ(dst.Groups(1).Measurements.Count(), 3);
    for (const auto& m : dst.Groups(1).Measurements) EXPECT_EQ(m.Employee, "Brown");
    EXPECT_EQ(src.Groups(1).Measurements.Count(), 3);
    EXPECT_FALSE(state.tree.dragInProgress);
    EXPECT_TRUE(state.tree.tvTreeView.DropHighlight.empty());
    EXPECT_EQ(state.workspace.currentGroup(), &dst.Groups(1));
    EXPECT_EQ(state.tree.tvTreeView.SelectedKey(), Key(dst, 1));
    EXPECT_FALSE(dst.File->DataSaved);
    EXPECT_FALSE(dst.bViewAllModes);
    EXPECT_FALSE(state.paste.HasRange());
}

// Rows of type 1 do not fit a group of type 2, so the drop looks in the same folder for the
// employee's own type 1 group. Here that is group 2, which grows from one record to three while
// the group dropped on keeps its one.
TEST_F(CopyPaste, DroppedHandArmRowsOnAWholeBodyGroupGoToTheEmployeesHandArmGroupOrANewOne) {
    Folder& src = AddFolder("S", "Employee", {{"Adams", 1, {"Adams", "Adams"}}});
    Folder& dst = AddFolder("T", "Employee",
                               {{"Brown", 1, {"Brown"}}, {"Adams", 1, {"Adams"}}, {"Wbv", 2, {"Wbv"}}});
    Click(Key(src, 1));
    SelectRows(1, 2);
    state.tree.dragInProgress = true;
    EXPECT_TRUE(DropMeasurements(state, services, Key(dst, 3)));
    EXPECT_EQ(dst.Groups(2).Measurements.Count(), 3);
    EXPECT_EQ(dst.Groups(3).Measurements.Count(), 1);
    // The group that received the rows is shown, not the one they were dropped on.
    EXPECT_EQ(state.workspace.currentGroup(), &dst.Groups(2));

    // No hand-arm group of that employee: a new group named like the source group.
    Folder& other = AddFolder("U", "Employee", {{"Wbv", 2, {"Wbv"}}});
    Click(Key(src, 1));
    SelectRows(1, 1);
    state.tree.dragInProgress = true;
    EXPECT_TRUE(DropMeasurements(state, services, Key(other, 1)));
    ASSERT_EQ(other.Groups.Count(), 2);
    // The new group stands second, after Wbv, although its name would sort first.
    EXPECT_EQ(other.Groups(2).Name, "Adams");
    EXPECT_EQ(other.Groups(2).iMeasurementType, 1);
    EXPECT_EQ(other.Groups(2).Measurements.Count(), 1);
    // The tree must get a node for the new group too, or it could not be clicked.
    EXPECT_TRUE(state.tree.tvTreeView.Exists(Key(other, 2)));
}

// Three ways for a drop to fail: no drag, no target node, and a node that is not a group. The
// record count and the saved state stay as they were after all three.
TEST_F(CopyPaste, ADropOnNothingOrWithoutADragChangesNothing) {
    Folder& src = AddFolder("S", "Employee", {{"Adams", 1, {"Adams"}}});
    Click(Key(src, 1));
    SelectRows(1, 1);
    EXPECT_FALSE(DropMeasurements(state, services, Key(src, 1)));  // no drag in progress
    state.tree.dragInProgress = true;
    state.tree.tvTreeView.DropHighlight = "x";
    prompts.ExpectMsgBox("Error. Cannot copy - Invalid measurements selected");
    EXPECT_FALSE(DropMeasurements(state, services, ""));
    // Even a failed drop clears the highlight.
    EXPECT_TRUE(state.tree.tvTreeView.DropHighlight.empty());
    state.tree.dragInProgress = true;
    // A folder node names no group to take the rows. No message is scripted for this refusal.
    EXPECT_FALSE(DropMeasurements(state, services, FolderKey(src.iTreeID)));
    EXPECT_EQ(src.Groups(1).Measurements.Count(), 1);
    EXPECT_TRUE(src.File->DataSaved);
}

}  // namespace
}  // namespace jx::test

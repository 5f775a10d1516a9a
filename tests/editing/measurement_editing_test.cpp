// The group menu's commands on a folder in memory: their questions, data changes, saved state,
// redisplay and tree.
#include "editing/group_menu.h"
#include "editing/measurement_editing.h"
#include "editing_fixture.h"

namespace jx::test {
namespace {

using Editing = EditingFixture;

// Compared before and after a command to show that it did not redisplay anything.
int Views(const RecordingWindow& w) { return static_cast<int>(w.views.size()); }

// An A8 record keeps its exposure in seconds, but the dialog shows and takes hours and minutes.
// What is stored is the text that was typed, turned into seconds: 00:75 is 75 minutes, so 4500.
TEST_F(Editing, ExposureTimeOfAnA8RecordRoundsHalfMinutesToEvenAndCarriesMinutesIntoHours) {
    struct Case { int32_t seconds; const char* shown; const char* typed; int32_t stored; };
    // The second case accepts the text as shown: 5490 seconds appear as 01:32 and are stored as 92
    // minutes, 5520 seconds. Accepting the dialog unchanged can therefore alter the value.
    const Case cases[] = {
        {5430, "01:30", "00:75", 4500},  // 30.5 min shown as 30
        {5490, "01:32", "01:32", 5520},  // 31.5 min shown as 32
        {0, "00:00", "12:05", 43500},
    };
    Folder& f = AddFolder("A8", "Employee", {{"Smith", 1, {"Smith"}}}, true);
    Click(Key(f, 1));
    // One reference serves the whole loop, as editing the exposure time leaves the record in its
    // place.
    auto& rec = *AsA8(&f.Groups(1).Measurements(1));
    for (const auto& c : cases) {
        rec.ExposureTime = c.seconds;
        dialogs.ExpectExposure(c.typed);
        EditExposureTime(state, services);
        EXPECT_EQ(dialogs.shownExposure.back(), c.shown);
        EXPECT_EQ(rec.ExposureTime, c.stored) << c.typed;
    }
    EXPECT_FALSE(f.File->DataSaved);
    EXPECT_EQ(window.views.back(), NodeView::Measurement);
}

// A linear record keeps hours and minutes in separate fields. A cancelled dialog must change
// neither the record, nor the saved state, nor the display.
TEST_F(Editing, ExposureTimeOfALinearRecordAndCancelKeepsTheSavedState) {
    Folder& f = AddFolder("Lin", "Employee", {{"Smith", 1, {"Smith"}}});
    Click(Key(f, 1));
    auto& rec = *AsLinear(&f.Groups(1).Measurements(1));
    rec.ExpTime.Hour = 2;
    rec.ExpTime.Minute = 5;
    const int views = Views(window);
    // No value stands for a cancelled dialog.
    dialogs.ExpectExposure(std::nullopt);
    EditExposureTime(state, services);
    EXPECT_EQ(dialogs.shownExposure.back(), "02:05");
    EXPECT_TRUE(f.File->DataSaved);
    EXPECT_EQ(Views(window), views);

    // 90 minutes carry one hour over: 3 hours and 90 minutes are stored as 4 and 30.
    dialogs.ExpectExposure("03:90");
    EditExposureTime(state, services);
    EXPECT_EQ(rec.ExpTime.Hour, 4);
    EXPECT_EQ(rec.ExpTime.Minute, 30);
    EXPECT_FALSE(f.File->DataSaved);
}

// A group is not left empty: when its last rows go, the group goes too and a neighbour is shown.
// When no group is left, the home view is shown and there is no current group.
TEST_F(Editing, DeletingEverySelectedRowDeletesTheGroupAndSelectsTheNeighbour) {
    Folder& f = AddFolder("F", "Employee", {{"Adams", 1, {"Adams", "Adams"}}, {"Brown", 1, {"Brown"}}});
    Click(Key(f, 1));
    SelectRows(1, 2);
    // The selection covers two rows, so the question is in the plural; one row gets "this
    // measurement" below.
    prompts.ExpectMsgBox("Are you sure you wish to delete these measurements?", AnswerOk);
    DeleteMeasurement(state, services);
    EXPECT_EQ(prompts.shown.back().title, "Delete?");
    EXPECT_EQ(prompts.shown.back().style, MsgOkCancel | MsgQuestion);
    ASSERT_EQ(f.Groups.Count(), 1);
    EXPECT_EQ(f.Groups(1).Name, "Brown");
    EXPECT_FALSE(f.File->DataSaved);
    // The group now at the deleted group's position is shown.
    EXPECT_EQ(state.workspace.currentGroup(), &f.Groups(1));
    // Key(f, 1) is worked out again here and now names Brown, who moved up from position 2.
    EXPECT_EQ(state.tree.tvTreeView.SelectedKey(), Key(f, 1));

    // No click is needed before this: the deletion already made Brown the current group.
    SelectRows(1, 1);
    prompts.ExpectMsgBox("Are you sure you wish to delete this measurement?", AnswerOk);
    DeleteMeasurement(state, services);
    EXPECT_TRUE(f.Groups.empty());
    // The home view was shown once, by the second deletion and not by the first.
    EXPECT_EQ(window.homes, 1);
    EXPECT_EQ(state.view.CurrentViewKind, 9);
    EXPECT_EQ(state.workspace.currentGroup(), nullptr);
}

// The question comes before any change, so a cancel keeps all three records and the saved state.
// After a deletion the numbers start at 1 again without gaps.
TEST_F(Editing, DeletingSomeRowsRenumbersTheRestAndCancelDeletesNothing) {
    Folder& f = AddFolder("F", "Employee", {{"Adams", 1, {"A1", "A2", "A3"}}});
    Click(Key(f, 1));
    SelectRows(1, 2);
    prompts.ExpectMsgBox("these measurements", AnswerCancel);
    DeleteMeasurement(state, services);
    EXPECT_EQ(f.Groups(1).Measurements.Count(), 3);
    EXPECT_TRUE(f.File->DataSaved);

    // The grid's Row is 2 and its RowSel 1 here, so the two ends must be put in order first; rows
    // 1 and 2 go and A3 is left.
    SelectRows(2, 1);  // a selection made upwards
    prompts.ExpectMsgBox("these measurements", AnswerOk);
    DeleteMeasurement(state, services);
    ASSERT_EQ(f.Groups(1).Measurements.Count(), 1);
    EXPECT_EQ(f.Groups(1).Measurements(1).Employee, "A3");
    // A3 was number 3 and closes up to 1.
    EXPECT_EQ(f.Groups(1).Measurements(1).Number, 1);
    EXPECT_FALSE(f.File->DataSaved);
    EXPECT_EQ(window.views.back(), NodeView::Measurement);
}

// The folder is grouped by tool, yet the title still says Delete Employee; the text of the
// question is what names the group. A cancel keeps both groups.
TEST_F(Editing, DeleteGroupAsksWithTheEmployeeTitleInEveryGrouping) {
    Folder& f = AddFolder("F", "Tool", {{"Drill", 1, {"A"}}, {"Saw", 1, {"B"}}});
    Click(Key(f, 2));
    prompts.ExpectMsgBox("Are you sure you wish to delete 'Saw'?", AnswerCancel);
    DeleteGroupCommand(state, services);
    EXPECT_EQ(prompts.shown.back().title, "Delete Employee");
    EXPECT_EQ(f.Groups.Count(), 2);
    prompts.ExpectMsgBox("'Saw'", AnswerOk);
    DeleteGroupCommand(state, services);
    ASSERT_EQ(f.Groups.Count(), 1);
    // The last group went: the one before it is selected.
    EXPECT_EQ(state.workspace.currentGroup(), &f.Groups(1));
}

// A click on a folder node moves the tree selection but leaves the earlier group shown. The group
// commands follow the shown group, so folder B, clicked last, must keep its two groups throughout.
TEST_F(Editing, FromTheToolPictureTheGroupCommandsActOnTheShownGroupOnly) {
    Folder& a = AddFolder("A", "Employee", {{"Adams", 1, {"Adams"}}, {"Brown", 1, {"Brown"}}});
    Folder& b = AddFolder("B", "Employee", {{"Clark", 1, {"Clark"}}, {"Davis", 1, {"Davis"}}});
    Click(Key(a, 2));
    // The folder node of B clicked: the key holds neither a type nor a group position.
    Click(FolderKey(b.iTreeID));
    // Brown is the shown group of folder A, so the question names Brown and nothing from B.
    prompts.ExpectMsgBox("'Brown'", AnswerOk);
    DeleteGroupCommand(state, services);
    EXPECT_EQ(a.Groups.Count(), 1);
    EXPECT_EQ(b.Groups.Count(), 2);

    // New Group for the shown group's folder and type.
    Click(Key(a, 1));
    // The same with a grouping node of B: the new group Evans still goes to A, which is back at
    // two groups.
    Click(GroupingKey(b.iTreeID));
    prompts.ExpectInput("Evans");
    NewGroup(state, services);
    EXPECT_EQ(a.Groups.Count(), 2);
    EXPECT_EQ(b.Groups.Count(), 2);

    // Once its folder is closed, there is no shown group: nothing happens.
    state.workspace.ShowGroup(nullptr);
    // No answers are scripted for these three commands: with no shown group they must return
    // before asking anything.
    DeleteGroupCommand(state, services);
    NewGroup(state, services);
    DeleteMeasurement(state, services);
    EXPECT_EQ(a.Groups.Count(), 2);
    EXPECT_EQ(b.Groups.Count(), 2);
}

// The current folder and the shown group can belong to different files. An edit changes a record
// of the shown group, so that group's file is the one to mark as unsaved.
TEST_F(Editing, AfterAClickOnAnotherFoldersNodeAnEditMarksTheShownGroupsFile) {
    Folder& a = AddFolder("A", "Employee", {{"Adams", 1, {"Adams"}}});
    Folder& b = AddFolder("B", "Employee", {{"Brown", 1, {"Brown"}}});
    Click(Key(a, 1));
    Click(FolderKey(b.iTreeID));
    // Makes sure the two really differ; otherwise the checks below would prove nothing.
    ASSERT_EQ(state.workspace.currentFolder(), &b);
    // The record starts with Include at Y, so one call turns it to N.
    IncludeExclude(state, services);
    EXPECT_EQ(a.Groups(1).Measurements(1).Include, "N");
    EXPECT_FALSE(a.File->DataSaved);
    EXPECT_TRUE(b.File->DataSaved);
    // The log information is read by the grouping of the record's own folder.
    b.GroupBy = "Tool";
    // The employee changes and the tool does not. Read by B's tool grouping this would be no
    // change of group; read by A's employee grouping, the record has to leave Adams for Clark.
    dialogs.ExpectLogDetails(LogDetails{"Record", "Clark", "Drill", "Location", {1, 2, 19}});
    EditLogInformation(state, services);
    ASSERT_EQ(a.Groups.Count(), 1);
    EXPECT_EQ(a.Groups(1).Name, "Clark");
    // B's group keeps its name, though its folder was the current one.
    EXPECT_EQ(b.Groups(1).Name, "Brown");
}

// The number follows the highest in the folder across both types: Shop has 7, so Quay gets 8
// although it is of the other type. Its units are those of Yard, the existing group of its own
// type.
TEST_F(Editing, NewGroupTakesNameNumberIntegrationAndUnits) {
    Folder& f = AddFolder("F", "Location", {{"Yard", 2, {"A"}}, {"Shop", 1, {"B"}}});
    f.Groups(1).Units = 1;
    f.Groups(2).Number = 7;
    // Differs from the 2 that GroupPlan gives the fixture groups, so the source of the new group's
    // integration can be told.
    state.prefs.DefaultIntegrationType = 1;
    Click(TypeKey(f.iTreeID, 2));
    prompts.ExpectInput("Quay");
    NewGroup(state, services);
    EXPECT_EQ(prompts.inputRequests.back().prompt, "Enter a name for the new Location");
    EXPECT_EQ(prompts.inputRequests.back().title, "Location Name");
    // Found by name, as the test does not rely on where the new group is placed.
    const Group* quay = nullptr;
    for (const auto& g : f.Groups)
        if (g.Name == "Quay") quay = &g;
    ASSERT_NE(quay, nullptr);
    EXPECT_EQ(quay->Number, 8);
    EXPECT_EQ(quay->iMeasurementType, 2);
    EXPECT_EQ(quay->Units, 1);
    EXPECT_EQ(quay->iIntegration, 1);  // from a type node: the preference
    EXPECT_FALSE(f.File->DataSaved);
    EXPECT_TRUE(state.tree.tvTreeView.Exists(GroupKey(f.iTreeID, 2, f.Groups.IndexOf(quay))));

    // From here on the selected node is a group and not a type, which changes where the
    // integration comes from.
    Click(Key(f, f.Groups.IndexOf(quay)));
    prompts.ExpectInput("");  // an empty answer makes nothing
    NewGroup(state, services);
    prompts.ExpectInput("Mill");
    NewGroup(state, services);
    // Yard, Shop, Quay and Mill: the empty answer in between added nothing.
    EXPECT_EQ(f.Groups.Count(), 4);
    for (const auto& g : f.Groups)
        if (g.Name == "Mill") {
            EXPECT_EQ(g.iIntegration, 2);  // from a hand-arm or whole-body group node
        }
}

// A date folder takes only a date as the name of a group. A bad one ends the command with a
// message and without a second question, unlike Rename Date. A good one is written out in full,
// day first: 5/3/19 becomes 05/03/19.
TEST_F(Editing, NewGroupInADateFolderAsksForADate) {
    Folder& f = AddFolder("F", "Date", {{"01/02/19", 1, {"A"}}});
    Click(TypeKey(f.iTreeID, 1));
    prompts.ExpectInput("31/02/19x");
    prompts.ExpectMsgBox("Error. Invalid date entered");
    NewGroup(state, services);
    EXPECT_EQ(prompts.inputRequests.back().prompt, "Enter the new date (e.g 07/03/26)");
    EXPECT_EQ(prompts.inputRequests.back().title, "Date");
    EXPECT_EQ(prompts.shown.back().title, "Error");
    // The folder still has its one group after the refused date.
    EXPECT_EQ(f.Groups.Count(), 1);
    prompts.ExpectInput("5/3/19");
    NewGroup(state, services);
    ASSERT_EQ(f.Groups.Count(), 2);
    // 5 March comes after the existing 1 February, so the new group is second.
    EXPECT_EQ(f.Groups(2).Name, "05/03/19");

    // A type node of a folder that is no longer open.
    state.workspace.SetNodeKey(TypeKey(99, 1));
    prompts.ExpectMsgBox("Error. Please click on a folder in the treeview on the left");
    // The tree number 99 matches no folder, so the command reports that before it asks for a name;
    // no input is scripted.
    NewGroup(state, services);
}

// The group's name stands for a field of its records, so the name, the tool of both records and
// the text of the tree node have to change together. The present name is offered as the default
// answer.
TEST_F(Editing, RenameGroupInAToolFolderRenamesTheToolOfEveryRecord) {
    Folder& f = AddFolder("F", "Tool", {{"Drill", 1, {"A", "B"}}});
    Click(Key(f, 1));
    prompts.ExpectInput("Breaker");
    RenameGroupCommand(state, services);
    EXPECT_EQ(prompts.inputRequests.back().prompt, "Enter the name of this Tool group");
    EXPECT_EQ(prompts.inputRequests.back().title, "Rename Tool");
    EXPECT_EQ(prompts.lastInputDefault, "Drill");
    EXPECT_EQ(f.Groups(1).Name, "Breaker");
    for (const auto& m : f.Groups(1).Measurements) EXPECT_EQ(m.Tool, "Breaker");
    EXPECT_EQ(state.tree.tvTreeView.NodeByKey(Key(f, 1)).Text, "Breaker");
    EXPECT_FALSE(f.File->DataSaved);
}

// Unlike New Group, this command asks again after a bad date. The scripted steps therefore run
// input, message, input. Both records, dated 1 and 2 February before, end up on 9 April 2019.
TEST_F(Editing, RenameDateGroupAsksAgainUntilADate) {
    Folder& f = AddFolder("F", "Date", {{"01/02/19", 1, {"A", "B"}}});
    Click(Key(f, 1));
    prompts.ExpectInput("soon");
    prompts.ExpectMsgBox("Invalid date Format - Enter dd/mm/yy");
    prompts.ExpectInput("09/04/19");
    RenameGroupCommand(state, services);
    for (const auto& m : f.Groups(1).Measurements) EXPECT_EQ(m.StartDate, (MeterDate{9, 4, 19}));
    EXPECT_EQ(f.Groups(1).Name, "09/04/19");
}

// A record lives in the group named by its grouping field. Changing the employee takes it out of
// the old group, drops that group if it is now empty, and puts it into the group of the new name,
// which is made when there is none.
TEST_F(Editing, EditingTheEmployeeMovesTheRecordAndAnEmptiedGroupDisappears) {
    Folder& f = AddFolder("F", "Employee", {{"Adams", 1, {"Adams", "Adams"}}, {"Brown", 1, {"Brown"}}});
    Click(Key(f, 2));
    // The values are the record name, employee, tool, location and date, in that order.
    LogDetails moved{"Rec 7", "Zeta", "Saw", "Yard", {3, 4, 19}};
    dialogs.ExpectLogDetails(moved);
    EditLogInformation(state, services);
    // What the dialog was given: the record as it was before the edit.
    const LogDetails& shown = dialogs.shownLog.back();
    EXPECT_EQ(shown.sEmployee, "Brown");
    EXPECT_EQ(shown.sRecord, "Record");
    // Brown's only record left: Brown's group is gone, Zeta's made.
    ASSERT_EQ(f.Groups.Count(), 2);
    EXPECT_EQ(f.Groups(1).Name, "Adams");
    EXPECT_EQ(f.Groups(2).Name, "Zeta");
    const MeasurementBase& m = f.Groups(2).Measurements(1);
    EXPECT_EQ(m.Tool, "Saw");
    EXPECT_EQ(m.UserRecord, "Rec 7");
    EXPECT_EQ(m.StartDate, (MeterDate{3, 4, 19}));
    // The selection follows the record into its new group, in the workspace and in the tree.
    EXPECT_EQ(state.workspace.currentGroup(), &f.Groups(2));
    EXPECT_EQ(state.tree.tvTreeView.SelectedKey(), Key(f, 2));
    EXPECT_FALSE(f.Groups(2).IsQuadrix);
    EXPECT_FALSE(f.File->DataSaved);

    // Into an existing group: Adams's second record goes to Zeta.
    Click(Key(f, 1));
    // Moves the current measurement without touching the grid's rows; this is the record the
    // dialog edits.
    state.workspace.SelectMeasurement(2);
    // All but the employee equals what the fixture gave Adams's second record, so the employee
    // alone causes the move.
    dialogs.ExpectLogDetails(LogDetails{"Record", "Zeta", "Drill", "Location", {2, 2, 19}});
    EditLogInformation(state, services);
    EXPECT_EQ(f.Groups(1).Measurements.Count(), 1);
    ASSERT_EQ(f.Groups(2).Measurements.Count(), 2);
    // The moved record goes to the end and gets number 2, although its 2 February is earlier than
    // the 3 April of the record already there.
    EXPECT_EQ(state.workspace.currentMeasurementIndex(), 2);
    EXPECT_EQ(f.Groups(2).Measurements(2).Number, 2);
}

// In an employee folder a changed tool is stored in the record but moves nothing. The file is
// marked as unsaved after that edit and not after a cancel.
TEST_F(Editing, EditingLogInformationWithoutAGroupingChangeStaysAndCancelChangesNothing) {
    Folder& f = AddFolder("F", "Employee", {{"Adams", 1, {"Adams"}}});
    Click(Key(f, 1));
    dialogs.ExpectLogDetails(std::nullopt);
    EditLogInformation(state, services);
    EXPECT_TRUE(f.File->DataSaved);
    dialogs.ExpectLogDetails(LogDetails{"R", "Adams", "Hammer", "L", {1, 2, 19}});
    EditLogInformation(state, services);
    ASSERT_EQ(f.Groups.Count(), 1);
    EXPECT_EQ(f.Groups(1).Measurements(1).Tool, "Hammer");
    EXPECT_FALSE(f.File->DataSaved);
}

// Three commands that change one field of the current record in place, so the reference m stays
// good throughout.
TEST_F(Editing, NoteIncludeAndPicture) {
    Folder& f = AddFolder("F", "Employee", {{"Adams", 1, {"Adams"}}});
    state.prefs.ImagePath = "/pictures";
    Click(Key(f, 1));
    MeasurementBase& m = f.Groups(1).Measurements(1);
    m.Note = "old";
    // An empty answer counts as a cancel: the old note stays and the file remains saved.
    prompts.ExpectInput("");
    EditNote(state, services);
    EXPECT_EQ(m.Note, "old");
    EXPECT_EQ(prompts.lastInputDefault, "old");
    EXPECT_EQ(prompts.inputRequests.back().title, "Edit Note");
    EXPECT_TRUE(f.File->DataSaved);
    prompts.ExpectInput("new note");
    EditNote(state, services);
    EXPECT_EQ(m.Note, "new note");

    // The command is a toggle: Y becomes N, and a second call brings Y back.
    IncludeExclude(state, services);
    EXPECT_EQ(m.Include, "N");
    IncludeExclude(state, services);
    EXPECT_EQ(m.Include, "Y");

    // No result means the file dialog was cancelled, and the record gets no picture.
    prompts.ExpectOpen(std::nullopt);
    AddPicture(state, services);
    EXPECT_TRUE(m.Image.empty());
    const FileDialogRequest& r = prompts.fileRequests.back();
    EXPECT_EQ(r.title, "Add Picture");
    EXPECT_EQ(r.filter, "Image Files (*.jpg,*.bmp,*.gif,*.png)|*.jpg;*.bmp;*.gif;*.png");
    // The folder from the preferences is passed on with a slash added at its end.
    EXPECT_EQ(r.initialDir, "/pictures/");
    // The fixture's picture check refuses names containing "broken", so this choice is dropped and
    // no message is scripted for it.
    prompts.ExpectOpen(FileDialogResult{"/pictures/broken.png", 1});
    AddPicture(state, services);
    EXPECT_TRUE(m.Image.empty());
    prompts.ExpectOpen(FileDialogResult{"/pictures/tools/drill.png", 1});
    AddPicture(state, services);
    // The record keeps the file name alone, without the folders before it.
    EXPECT_EQ(m.Image, "drill.png");
    // The same command removes a picture that is already there. It asks for no file, so no dialog
    // is scripted.
    AddPicture(state, services);  // with a picture: Delete Picture
    EXPECT_TRUE(m.Image.empty());
}

// The captions take their noun from the folder's grouping and their verb from the current record,
// while the tab decides which items can be used.
TEST_F(Editing, GroupMenuCaptionsAndEnabledItemsFollowTabAndGrouping) {
    Folder& f = AddFolder("F", "Date", {{"01/02/19", 1, {"A"}}});
    // Opened before a click has shown a group: with no record to look at, the captions read Delete
    // Picture and Include Measurement.
    GroupMenuState none = OpenGroupMenu(state, 0);
    EXPECT_EQ(none.AddPicture, "Delete Picture");
    EXPECT_EQ(none.IncExc, "Include Measurement");
    Click(Key(f, 1));
    f.Groups(1).Measurements(1).Include = "Y";
    // calc stands for the items usable on tab 0 alone, vdv for the exposure time, which tab 1
    // allows as well, and rename for a tab 0 item that this date folder switches off.
    struct Case { int tab; bool calc, vdv, rename; };
    for (const Case c : {Case{0, true, true, false}, Case{1, false, true, false}, Case{2, false, false, false}}) {
        const GroupMenuState menu = OpenGroupMenu(state, c.tab);
        EXPECT_EQ(menu.NewGroup, "New Date");
        EXPECT_EQ(menu.Rename, "Rename Date");
        EXPECT_EQ(menu.Delete, "Delete Date");
        EXPECT_EQ(menu.AddPicture, "Add Picture");
        EXPECT_EQ(menu.IncExc, "Exclude Measurement");
        // These eight items share one rule: enabled on tab 0 and disabled on the other two.
        for (bool e : {menu.NewGroupEnabled, menu.DeleteEnabled, menu.DelMeasureEnabled, menu.CopyMeasureEnabled,
                       menu.PasteMeasureEnabled, menu.IncExcEnabled, menu.EditNoteEnabled, menu.AddPictureEnabled})
            EXPECT_EQ(e, c.calc) << c.tab;
        EXPECT_EQ(menu.EditExposureEnabled, c.vdv);
        EXPECT_EQ(menu.RenameEnabled, c.rename);
        // Copy and Print do not depend on the tab.
        EXPECT_TRUE(menu.CopyEnabled && menu.PrintEnabled);
    }
    // Changing the grouping alone makes Rename usable, and still on tab 0 only.
    f.GroupBy = "Tool";
    EXPECT_TRUE(OpenGroupMenu(state, 0).RenameEnabled);
    EXPECT_FALSE(OpenGroupMenu(state, 1).RenameEnabled);
}

// The text helpers need no folder, so this is a plain test without the fixture. Dates are read day
// first and padded to two digits, text that is no date gives an empty string, and 75 minutes
// become 1 hour 15.
TEST(EditingTexts, LogDialogDateAndExposureText) {
    FakeLocale locale;
    EXPECT_EQ(ShortDateText(locale, "5/3/19"), "05/03/19");
    EXPECT_EQ(ShortDateText(locale, "never"), "");
    EXPECT_EQ(DateFromShortText("05/03/19"), (MeterDate{5, 3, 19}));
    EXPECT_EQ(ExposureText(1, 5), "01:05");
    EXPECT_EQ(ExposureFromText("00:75"), (std::pair<int16_t, int16_t>{1, 15}));
}

}  // namespace
}  // namespace jx::test

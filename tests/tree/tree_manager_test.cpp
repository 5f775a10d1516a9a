// The folder tree: building, grouping and sorting, clicks, menus and drag scrolling.
#include <gtest/gtest.h>

#include <random>

#include "tree/tree_updater.h"
#include "files/file_manager.h"
#include "support/fake_locale.h"
#include "support/recording_window.h"
#include "support/scripted_prompts.h"
#include "tree/tree_manager.h"

namespace jx {
namespace {

using test::RecordingWindow;
using test::ScriptedPrompts;

// The date is always in February 2019, with the year held as two digits, so day 15 appears as
// "15/02/19" when a folder is grouped by date.
std::unique_ptr<MeasurementData> Record(const std::string& employee, int type, int day, int hour = 8,
                                           const std::string& tool = "Tool") {
    auto m = std::make_unique<MeasurementData>();
    m->Employee = employee;
    m->Tool = tool;
    m->UserRecord = "Record";
    m->Location = "Location";
    m->iMeasurementType = static_cast<int16_t>(type);
    m->StartDate.Day = static_cast<int16_t>(day);
    m->StartDate.Month = 2;
    m->StartDate.Year = 19;
    m->StartTime.Hour = hour;
    m->Include = "Y";
    return m;
}

// Number is set after the group is in the list, so it equals the group's own position, counted
// from 1.
Group& AddGroup(Folder& f, const std::string& name, int type) {
    auto& g = f.Groups.Add();
    g.Name = name;
    g.iMeasurementType = static_cast<int16_t>(type);
    g.Number = f.Groups.Count();
    return g;
}

// Gives each test a fresh program state with scripted prompts and a recording window. The members
// that TreeUpdater refers to are declared before it, so they are constructed first and destroyed
// last. Tests add folders through AddFolder, drive the tree functions and then read the state or
// the recorded calls.
struct TreeFixture : ::testing::Test {
    AppState state;
    ScriptedPrompts prompts;
    RecordingWindow window;
    TreeUpdater tree{state, prompts, window};

    // A folder grouped by Employee: Smith (HAV, 2 records), Smith (WBV), Jones (HAV).
    Folder& AddFolder(const std::string& name = "Download") {
        auto f = std::make_unique<Folder>();
        f->Name = name;
        f->GroupBy = "Employee";
        // The id becomes part of each node key of the folder, so it must be set before the tree is
        // built.
        f->iTreeID = static_cast<int16_t>(state.workspace.NextTreeId());
        auto& smith = AddGroup(*f, "Smith", 1);
        // The later day comes first on purpose of the data: grouping by date has to reorder these
        // two records.
        smith.Measurements.Add(Record("Smith", 1, 15, 9, "Drill"));
        smith.Measurements.Add(Record("Smith", 1, 1, 10, "Saw"));
        AddGroup(*f, "Smith", 2).Measurements.Add(Record("Smith", 2, 15, 11, "Drill"));
        AddGroup(*f, "Jones", 1).Measurements.Add(Record("Jones", 1, 15, 12, "Drill"));
        // The workspace takes ownership here; the tree is then built from the stored folder, and
        // the reference handed back is to that one.
        Folder& added = state.workspace.AddFolder(std::move(f));
        EXPECT_TRUE(BuildTree(state, prompts, window, added, false));
        return added;
    }
    TreeModel& tv() { return state.tree.tvTreeView; }
    std::vector<std::string> ChildTexts(const std::string& key) {
        std::vector<std::string> out;
        for (const TreeNode* n : tv().Children(key)) out.push_back(n->Text);
        return out;
    }
    // Runs after each test of this fixture, so an expected prompt that never came fails the test
    // without a check of its own.
    void TearDown() override { prompts.VerifyAllAsked(); }
};

// One record as the reference sort sees it: start in seconds, a tag that identifies the record
// wherever it moves, and the number it shows.
struct Ref {
    int64_t start;
    std::string tag;
    int number;
};

// The neighbour-swap method as described, the reference for the fast sort.
void BubbleReference(std::vector<Ref>& items) {
    // Swapping on a strict "greater than" keeps records with equal starts in their original order.
    // Numbers are rewritten only for swapped records: starts 1, 3, 2 numbered 100, 101, 102 end up
    // numbered 100, 2, 3. A sort that renumbered the whole list would not match this.
    bool swapped = true;
    while (swapped) {
        swapped = false;
        // Written as p + 1 < size because size() - 1 would wrap round for an empty list.
        for (std::size_t p = 0; p + 1 < items.size(); ++p)
            if (items[p].start > items[p + 1].start) {
                std::swap(items[p], items[p + 1]);
                // Positions count from 1 while p counts from 0.
                items[p].number = static_cast<int>(p + 1);
                items[p + 1].number = static_cast<int>(p + 2);
                swapped = true;
            }
    }
}

// Compares SortMeasurements with the reference on 500 small random lists, checking both the order
// and the numbers left on the records.
TEST(SortMeasurements, MatchesTheNeighbourSwapMethod) {
    // A fixed seed makes a failing trial repeatable.
    std::mt19937 rng(7);
    for (int trial = 0; trial < 500; ++trial) {
        // From 0 to 11 records, so empty and one-element lists are covered as well.
        const int n = static_cast<int>(rng() % 12);
        OwnedList<MeasurementBase> list;
        std::vector<Ref> reference;
        for (int i = 0; i < n; ++i) {
            auto m = std::make_unique<MeasurementData>();
            // Few distinct starts, so equal starts are common; across midnight and the century.
            m->StartDate.Day = static_cast<int16_t>(1 + rng() % 2);
            m->StartDate.Month = 12;
            // The raw years 99 and 0 would sort the wrong way round as plain numbers; the order is
            // right only once ToDate has supplied the century.
            m->StartDate.Year = static_cast<int16_t>(rng() % 2 ? 99 : 0);
            // Hour 0 or 23, with two days and two years, gives eight possible starts for up to
            // eleven records.
            m->StartTime.Hour = static_cast<int>(rng() % 2) * 23;
            m->Number = 100 + i;
            // The sort may change Number but not Note, so Note tells which record ended up where.
            m->Note = std::to_string(i);
            const CalendarDate d = m->StartDate.ToDate();
            // Seconds since a fixed day, which puts date and hour on one scale. Minutes are left
            // at their default and can be ignored.
            reference.push_back({DaysFromCivil(d.year, d.month, d.day) * 86400 + m->StartTime.Hour * 3600, m->Note,
                                 m->Number});
            list.Add(std::move(m));
        }
        BubbleReference(reference);
        SortMeasurements(list);
        // Stops the test here if the counts differ, since the loop below indexes both lists up to
        // n.
        ASSERT_EQ(list.Count(), n);
        for (int p = 1; p <= n; ++p) {
            SCOPED_TRACE("trial " + std::to_string(trial) + " position " + std::to_string(p));
            EXPECT_EQ(list(p).Note, reference[static_cast<std::size_t>(p - 1)].tag);
            EXPECT_EQ(list(p).Number, reference[static_cast<std::size_t>(p - 1)].number);
        }
    }
}

// Among the three groups named 01/02/19, type 2 comes before type 1, and within type 2 integration
// 2 comes before 0. The later date goes last although it was added first.
TEST(SortGroups, NameThenTypeIntegrationAndUnitsHigherFirst) {
    Folder f;
    f.GroupBy = "Date";
    AddGroup(f, "15/01/20", 1);
    AddGroup(f, "01/02/19", 1);
    AddGroup(f, "01/02/19", 2).iIntegration = 0;
    auto& highIntegration = AddGroup(f, "01/02/19", 2);
    highIntegration.iIntegration = 2;
    highIntegration.Note = "high";
    SortGroups(f);
    EXPECT_EQ(f.Groups(1).Note, "high");
    EXPECT_EQ(f.Groups(2).iMeasurementType, 2);
    EXPECT_EQ(f.Groups(3).iMeasurementType, 1);
    EXPECT_EQ(f.Groups(4).Name, "15/01/20");

    f.GroupBy = "Employee";
    // Added in the opposite order to the expected one, so the result cannot come from insertion
    // order.
    AddGroup(f, "smith", 1);
    AddGroup(f, "Smith", 1);
    SortGroups(f);
    // Six groups are now sorted as text rather than as dates; digits come before letters, so the
    // dates lead.
    EXPECT_EQ(f.Groups(1).Name, "01/02/19");
    EXPECT_EQ(f.Groups(6).Name, "smith") << "character codes: lower case after upper case";
}

// Years come back as two digits, so 1999 gives 99 and 2000 gives 0. A name that is not a date, or
// an empty one, gives -1 in all three fields instead of an error.
TEST(TreeManager, DateFromGroupName) {
    test::FakeLocale locale;
    struct Case {
        const char* text;
        int day, month, year;
    } cases[] = {{"31/12/1999", 31, 12, 99}, {"01/01/2000", 1, 1, 0}, {"05/03/07", 5, 3, 7}, {"Smith", -1, -1, -1},
                 {"", -1, -1, -1}};
    for (const Case& c : cases) {
        const MeterDate d = DateFromGroupName(locale, c.text);
        EXPECT_EQ(d.Day, c.day) << c.text;
        EXPECT_EQ(d.Month, c.month) << c.text;
        EXPECT_EQ(d.Year, c.year) << c.text;
    }
}

TEST(TreeManager, RenumberMeasurementsReportsTheMinusOne) {
    Folder f;
    auto& g = AddGroup(f, "A", 1);
    // Add returns the stored record, which lets the number be set after the move.
    for (int n : {7, -1, 3}) g.Measurements.Add(Record("A", 1, 1)).Number = n;
    // The result is the position of the record that had -1, here the second. The call also
    // renumbers the records, so the repeat below finds no -1 and returns 0.
    EXPECT_EQ(RenumberMeasurements(f), 2);
    EXPECT_EQ(g.Measurements(3).Number, 3);
    EXPECT_EQ(RenumberMeasurements(f), 0);
}

// A new folder without records still gets all four type nodes, in alphabetical order rather than
// by type number. The keys show the scheme: "I/1" is folder 1, "H/1" its grouping node and "T/1/2"
// its node for type 2.
TEST_F(TreeFixture, CreateTreeMakesAnEmptyFolderWithSortedTypeNodes) {
    // This folder is never added to the workspace; CreateTree works from the folder it is passed.
    Folder folder;
    folder.iTreeID = static_cast<int16_t>(state.workspace.NextTreeId());
    folder.Name = "New 1";
    folder.GroupBy = "Tool";
    EXPECT_TRUE(CreateTree(state, prompts, window, folder));
    EXPECT_EQ(folder.iTreeID, 1);
    EXPECT_EQ(tv().NodeByKey("I/1").Text, "New 1");
    EXPECT_TRUE(tv().NodeByKey("I/1").Expanded);
    EXPECT_EQ(tv().NodeByKey("H/1").Text, "Tools");
    EXPECT_EQ(tv().NodeByKey("H/1").Image, "Tool");
    EXPECT_EQ(ChildTexts("H/1"), (std::vector<std::string>{"Custom", "HAV", "Single", "WBV"}));
    EXPECT_EQ(tv().NodeByKey("T/1/2").Image, "wbv");
    EXPECT_EQ(window.menuRefreshes, 1);
}

// Rebuilds a folder that is already in the tree, after adding a location marked as deleted and an
// octave snapshot. The exact child lists also show that the rebuild leaves no duplicate nodes.
TEST_F(TreeFixture, BuildTreeShowsGroupsUnderTheirTypeNodes) {
    Folder& f = AddFolder();
    auto& loc = f.Locations->Add();
    loc.Name = "Gone";
    loc.Delete = "D";
    f.Octaves->Add().Name = "Snap";
    BuildTree(state, prompts, window, f, true);
    const int id = f.iTreeID;
    // Groups keep the folder's order here, with Smith before Jones, unlike the sorted type nodes.
    EXPECT_EQ(ChildTexts(TypeKey(id, 1)), (std::vector<std::string>{"Smith", "Jones"}));
    EXPECT_EQ(ChildTexts(TypeKey(id, 2)), (std::vector<std::string>{"Smith"}));
    // The last part of a group key is the position among all groups of the folder, not within the
    // type: the only WBV group has number 2.
    EXPECT_TRUE(tv().Exists(GroupKey(id, 2, 2)));
    EXPECT_FALSE(tv().Exists(TypeKey(id, 3)));
    EXPECT_FALSE(tv().Exists(LocationsKey(id))) << "no node for a location marked D";
    EXPECT_EQ(tv().NodeByKey(OctaveKey(id, 1)).ParentKey, OctavesKey(id)) << "octaves without locations";
    EXPECT_EQ(tv().NodeByKey(GroupKey(id, 1, 1)).Image, "Measurement");
}

// The lookups report failure differently: FolderFromNode returns 0, FolderIndexFromNode and
// GetNodeFromKey return -1, and RemoveChildNodes returns false. Code that calls them has to test
// for the right value.
TEST_F(TreeFixture, LookupsBetweenNodesAndFolders) {
    AddFolder("A");
    Folder& b = AddFolder("B");
    EXPECT_EQ(FolderFromNode(state.workspace, b.iTreeID), 2);
    EXPECT_EQ(FolderFromNode(state.workspace, 99), 0);
    // A key from deeper in the tree leads to its folder too, and the result is the position in the
    // workspace.
    EXPECT_EQ(FolderIndexFromNode(state.workspace, GroupKey(b.iTreeID, 1, 2)), 2);
    EXPECT_EQ(FolderIndexFromNode(state.workspace, "I"), -1);
    EXPECT_EQ(FolderIndexFromNode(state.workspace, "I/99"), -1);
    EXPECT_EQ(GetNodeFromKey(tv(), FolderKey(b.iTreeID)), tv().Find(FolderKey(b.iTreeID)));
    EXPECT_EQ(GetNodeFromKey(tv(), "X/1"), -1);
    EXPECT_TRUE(RemoveChildNodes(tv(), FolderKey(b.iTreeID)));
    EXPECT_EQ(tv().ChildCount(FolderKey(b.iTreeID)), 0);
    // The group was a grandchild or deeper, so whole branches are removed and not just the direct
    // children.
    EXPECT_FALSE(tv().Exists(GroupKey(b.iTreeID, 1, 1)));
    EXPECT_FALSE(RemoveChildNodes(tv(), "I/99"));
    // Matches on the grouping value together with the type: Smith with type 2 finds the second
    // group, not the first. The day plays no part while the folder is grouped by employee.
    EXPECT_EQ(FindGroupForMeasurement(b, *Record("Smith", 2, 1)), 2);
    EXPECT_EQ(FindGroupForMeasurement(b, *Record("Brown", 1, 1)), -1);
}

// Regroups from Employee to Date. The four records make three groups: the Saw record of 1
// February, the WBV record of the 15th, and the HAV records of Smith and Jones from the 15th
// merged into one.
TEST_F(TreeFixture, GroupingByDateMergesOneDayAndTypeAndKeepsTheTreeOpen) {
    Folder& old = AddFolder();
    const int id = old.iTreeID;
    // Copied before the regrouping, so the comparisons below do not go through the old reference;
    // the folder is fetched again afterwards too.
    const auto file = old.File;
    const auto octaves = old.Octaves;
    // The two type nodes get opposite states, so a rebuild that opened or closed them all would be
    // noticed.
    tv().SetExpanded(TypeKey(id, 1), false);
    tv().SetExpanded(TypeKey(id, 2), true);
    // Makes a group current first, so the later check for a null group has something to clear.
    NodeClick(state, prompts, window, GroupKey(id, 1, 1));
    ASSERT_NE(state.workspace.currentGroup(), nullptr);
    NodeClick(state, prompts, window, FolderKey(id));
    OpenFolderMenu(state);
    // Menu index 4 stands for Employee; index 0, used below, stands for Date.
    EXPECT_EQ(state.tree.GroupByChecked, 4);
    GroupFolderBy(state, window, 4);  // already Employee: nothing happens
    EXPECT_EQ(state.workspace.folder(1).GroupBy, "Employee");

    GroupFolderBy(state, window, 0);
    Folder& f = state.workspace.folder(1);
    EXPECT_EQ(f.GroupBy, "Date");
    EXPECT_EQ(state.workspace.currentFolder(), &f);
    EXPECT_EQ(f.File, file);
    EXPECT_EQ(f.Octaves, octaves);
    EXPECT_FALSE(file->DataSaved);
    ASSERT_EQ(f.Groups.Count(), 3);
    EXPECT_EQ(f.Groups(1).Name, "01/02/19");
    EXPECT_EQ(f.Groups(2).Name, "15/02/19");
    EXPECT_EQ(f.Groups(2).iMeasurementType, 2) << "WBV before HAV for one name";
    EXPECT_EQ(f.Groups(3).Measurements.Count(), 2) << "Smith and Jones on one day";
    EXPECT_EQ(f.Groups(3).Measurements(2).Number, 2);
    EXPECT_EQ(tv().NodeByKey(GroupingKey(id)).Text, "Dates");
    EXPECT_TRUE(tv().NodeByKey(TypeKey(id, 2)).Expanded);
    EXPECT_FALSE(tv().NodeByKey(TypeKey(id, 1)).Expanded);
    EXPECT_EQ(state.workspace.currentGroup(), nullptr) << "the old groups are gone";
    EXPECT_EQ(state.workspace.currentGroupIndex(), 0);
    // The earlier call with the grouping already in force did not go home, so just the real change
    // is counted.
    EXPECT_EQ(window.homes, 1);
    // Commands on the old group position do nothing.
    RenameGroup(state, prompts, 1);
}

TEST_F(TreeFixture, ViewAllModesShowsAndHidesEmptyTypeNodes) {
    Folder& f = AddFolder();
    const int id = f.iTreeID;
    EXPECT_TRUE(state.tree.ViewAllModesChecked) << "checked when the window opens";
    // Clicking the grouping node copies the folder's setting into the menu state, which until then
    // held the startup value.
    NodeClick(state, prompts, window, GroupingKey(id));
    EXPECT_FALSE(state.tree.ViewAllModesChecked) << "the grouping menu shows the folder's setting";
    EXPECT_FALSE(window.editMenus.back().viewAllModesChecked);
    OpenGroupingMenu(state);
    // One toggle changes the folder's own flag and adds the nodes of types without groups, Custom
    // and Single.
    ToggleViewAllModes(state);
    EXPECT_TRUE(f.bViewAllModes);
    EXPECT_EQ(ChildTexts(GroupingKey(id)), (std::vector<std::string>{"Custom", "HAV", "Single", "WBV"}));
    // The WBV group goes; with the mode off its type node goes on the next ViewAllModes.
    f.Groups.Remove(2);
    BuildTree(state, prompts, window, f, true);
    ViewAllModes(state, true);
    ToggleViewAllModes(state);
    EXPECT_FALSE(f.bViewAllModes);
    // HAV stays because Smith and Jones still have groups under it; the types without groups are
    // gone.
    EXPECT_EQ(ChildTexts(GroupingKey(id)), (std::vector<std::string>{"HAV"}));
}

// Clicks one node of each main kind and checks that selection, menus and requested view follow.
// The second folder is used, so a lookup that always took the first one would fail.
TEST_F(TreeFixture, NodeClickSetsTheSelection) {
    Folder& a = AddFolder("A");
    Folder& b = AddFolder("B");
    b.Octaves->Add().Name = "Snap 1";
    b.Locations->Add().Name = "Hall";
    BuildTree(state, prompts, window, b, true);
    const int id = b.iTreeID;

    NodeClick(state, prompts, window, GroupKey(id, 2, 2));
    EXPECT_EQ(state.workspace.currentFolderIndex(), 2);
    EXPECT_EQ(state.workspace.currentGroup(), &b.Groups(2));
    EXPECT_EQ(state.workspace.currentGroupIndex(), 2);
    EXPECT_EQ(state.workspace.currentMeasurementType(), 2);
    // A group click also selects the first record of the group.
    EXPECT_EQ(state.workspace.currentMeasurementIndex(), 1);
    EXPECT_EQ(state.tree.nodeGroupIndex, 2);
    EXPECT_EQ(state.workspace.currentNodeKind(), "E");
    EXPECT_EQ(tv().SelectedKey(), GroupKey(id, 2, 2));
    EXPECT_EQ(window.views.back(), NodeView::Measurement);
    EXPECT_EQ(window.editMenus.back().kind, "E");
    EXPECT_EQ(window.captions.back(), state.edition.AppTitle + " - Untitled");

    NodeClick(state, prompts, window, OctaveKey(id, 1));
    EXPECT_EQ(state.workspace.currentOctave(), &(*b.Octaves)(1));
    EXPECT_EQ(window.views.back(), NodeView::Octave);
    NodeClick(state, prompts, window, LocationKey(id, 1));
    EXPECT_EQ(state.workspace.currentGroupIndex(), 1);
    EXPECT_EQ(window.views.back(), NodeView::Location);

    // The count is compared because a type node should leave the list of views as it was, while
    // the current folder still moves to A.
    const auto viewsBefore = window.views.size();
    NodeClick(state, prompts, window, TypeKey(a.iTreeID, 1));
    EXPECT_EQ(state.workspace.currentFolder(), &a);
    EXPECT_EQ(window.views.size(), viewsBefore) << "a type node asks for no view";
    EXPECT_EQ(window.editMenus.back().newGroupCaption, "New Employee");
    TreeDragScroll drag;
    // Switched on by hand, so that the release below has something to stop.
    drag.ScrollTimerEnabled = true;
    // The menu kind follows the node clicked last, here a type node; with false as the last
    // argument no menu is chosen.
    EXPECT_EQ(TreeMouseUp(state, drag, true), TreePopup::Type);
    EXPECT_FALSE(drag.ScrollTimerEnabled) << "a release stops drag scrolling";
    EXPECT_EQ(TreeMouseUp(state, drag, false), TreePopup::None);

    // The box has to be queued before the click, or the prompts double reports it as unexpected.
    // No folder has the id 77.
    prompts.ExpectMsgBox("System Error. Folder not associated with tree");
    NodeClick(state, prompts, window, "I/77");
}

// While a comparison is pending, a click on a group is ignored completely: no view and no current
// group. The first octave click ends the waiting and asks for the comparison view in place of the
// normal octave view.
TEST_F(TreeFixture, SnapshotComparisonWaitsForAnOctaveNode) {
    Folder& f = AddFolder();
    f.Octaves->Add().Name = "1";
    f.Octaves->Add().Name = "2";
    BuildTree(state, prompts, window, f, true);
    state.tree.compareSnapshotPending = true;
    NodeClick(state, prompts, window, GroupKey(f.iTreeID, 1, 1));
    EXPECT_TRUE(window.views.empty());
    EXPECT_EQ(state.workspace.currentGroup(), nullptr);
    NodeClick(state, prompts, window, OctaveKey(f.iTreeID, 2));
    EXPECT_FALSE(state.tree.compareSnapshotPending);
    EXPECT_EQ(state.workspace.currentOctave(), &(*f.Octaves)(2));
    EXPECT_EQ(window.views, std::vector<NodeView>{NodeView::SnapshotComparison});
}

TEST_F(TreeFixture, RenameFolder) {
    Folder& f = AddFolder("Old");
    // Starts as saved, so that both the untouched flag after an empty answer and the cleared flag
    // after a real rename can be seen.
    f.File->DataSaved = true;
    NodeClick(state, prompts, window, FolderKey(f.iTreeID));
    // An empty answer counts as no rename: neither the name nor the saved flag changes.
    prompts.ExpectInput(std::string(""));
    RenameFolder(state, prompts);
    EXPECT_EQ(f.Name, "Old");
    EXPECT_TRUE(f.File->DataSaved);
    prompts.ExpectInput(std::string("Site 4"));
    RenameFolder(state, prompts);
    EXPECT_EQ(prompts.lastInputDefault, "Old");
    EXPECT_EQ(prompts.inputRequests.back().title, "Rename folder name");
    EXPECT_EQ(f.Name, "Site 4");
    EXPECT_EQ(tv().NodeByKey(FolderKey(f.iTreeID)).Text, "Site 4");
    EXPECT_FALSE(f.File->DataSaved);

    // Sets the node key directly to a folder that does not exist, without the error box a click
    // would show. The rename then reports the error and asks for no name, as no input is queued.
    state.workspace.SetNodeKey("I/50");
    prompts.ExpectMsgBox("Error. Please click on a folder in the treeview on the left");
    RenameFolder(state, prompts);
    EXPECT_EQ(prompts.shown.back().title, "Error");
    EXPECT_EQ(prompts.shown.back().style, MsgExclamation);
}

// The two functions work in opposite directions: RenameGroup names the group after the given
// record's value, and RenameGroupValue writes the group's name into the given record.
TEST_F(TreeFixture, RenameGroupAndGroupValue) {
    Folder& f = AddFolder();
    NodeClick(state, prompts, window, GroupKey(f.iTreeID, 1, 1));
    // Only the second record differs, so the new name must come from the record number passed in.
    f.Groups(1).Measurements(2).Employee = "Smyth";
    RenameGroup(state, prompts, 2);
    EXPECT_EQ(f.Groups(1).Name, "Smyth");
    RenameGroupValue(state, prompts, 1);
    EXPECT_EQ(f.Groups(1).Measurements(1).Employee, "Smyth");
    RenameGroup(state, prompts, 9);  // no such record: nothing
    f.GroupBy = "Date";
    RenameGroup(state, prompts, 1);
    // The name now comes from record 1's start date, 15 February 2019, instead of its employee.
    EXPECT_EQ(f.Groups(1).Name, "15/02/19");
    RenameGroupValue(state, prompts, 1);
    // A grouping that neither function knows gives one message from each, and the group keeps its
    // name.
    f.GroupBy = "Colour";
    prompts.ExpectMsgBox("Invalid folder group in RenameGroup - Continuing");
    RenameGroup(state, prompts, 1);
    prompts.ExpectMsgBox("Invalid GroupBy value found in RenameGroupValue routine");
    RenameGroupValue(state, prompts, 1);
    EXPECT_EQ(f.Groups(1).Name, "15/02/19");
}

// Positions near either end of the range, 50 and 2900 of 3000, turn the scroll timer on, and the
// middle turns it off. Each tick then works on the node under the pointer, passed in as a key.
TEST_F(TreeFixture, DragScrolling) {
    Folder& f = AddFolder();
    const int id = f.iTreeID;
    TreeDragScroll drag;
    TreeDragOver(state.tree, drag, 50, 3000, GroupKey(id, 1, 1));
    EXPECT_FALSE(drag.ScrollTimerEnabled) << "only while rows are dragged";
    state.tree.dragInProgress = true;
    TreeDragOver(state.tree, drag, 50, 3000, GroupKey(id, 1, 1));
    EXPECT_TRUE(drag.ScrollTimerEnabled);
    EXPECT_EQ(tv().DropHighlight, GroupKey(id, 1, 1));
    TreeDragOver(state.tree, drag, 1500, 3000, FolderKey(id));
    EXPECT_FALSE(drag.ScrollTimerEnabled);
    EXPECT_EQ(tv().DropHighlight, "") << "a folder node takes no drop";
    TreeDragOver(state.tree, drag, 2900, 3000, "");
    EXPECT_TRUE(drag.CustomDragPointer);
    // Collapsed first, so the tick below can be seen to open it and make its groups reachable
    // during a drag.
    tv().SetExpanded(TypeKey(id, 2), false);
    // The tick returns the scroll step, 1 here after the drag at the far end of the range.
    EXPECT_EQ(ScrollTimerTick(tv(), drag, TypeKey(id, 2)), 1);
    EXPECT_TRUE(tv().NodeByKey(TypeKey(id, 2)).Expanded);
    EXPECT_EQ(ScrollTimerTick(tv(), drag, GroupKey(id, 2, 2)), 1);
    EXPECT_EQ(tv().DropHighlight, GroupKey(id, 2, 2));
    // Once the drag has moved over the window outside the tree, a tick returns 0 for the same
    // node, so scrolling stops.
    WindowDragOver(drag);
    EXPECT_EQ(ScrollTimerTick(tv(), drag, GroupKey(id, 2, 2)), 0);
}

}  // namespace
}  // namespace jx

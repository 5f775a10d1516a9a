// Whole flows through the measurement view with no window: open a file, click a group node,
// read the grids, change tab, select the totals row, re-group, close with unsaved data.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "analysis/measurement_view.h"
#include "shell/main_window_logic.h"
#include "app/preferences_io.h"
#include "files/file_manager.h"
#include "platform/posix_file_system.h"
#include "support/memory_settings_store.h"
#include "support/scripted_prompts.h"
#include "support/recording_main_window_view.h"
#include "support/test_folder.h"
#include "support/view_fixture_folder.h"
#include "tree/tree_manager.h"

namespace jx::test {
namespace {

namespace fs = std::filesystem;

// Walks a user session through the application logic without a window and checks what ends up in
// the display model and the recording view. Setting up writes a survey into a fresh folder and
// opens it, so a test starts on the Home page with one folder loaded. A test then looks up a group
// node by its text and clicks it, which selects the group and fills the grids. The logic, the
// prompts and the tests share one application state, so each step builds on what the last one
// left. An expected message has to be scripted before the action that raises it.
class NoPictures : public PictureProbe {
public:
    bool CanLoad(const std::string&) override { return false; }
};

class MeasurementViewFlow : public ::testing::Test {
protected:
    // The store is empty, so preferences come from the loader and not from anything saved on the
    // machine. Preferences, catalogue and column lists are filled before the file is opened. A
    // failed open is fatal here, which keeps the test body from running on an empty workspace.
    void SetUp() override {
        MemorySettingsStore store;
        LoadPreferences({store, "Hexamon", "/tmp"}, RunningVersionText(), state.prefs, state.catalogue,
                        state.ColumnLists, state.ExposureLimits);
        state.edition.AppTitle = "Hexamon";
        dir = test::FreshTestFolder("jx-view-flow");
        path = (dir / "survey.cd5").string();
        WriteSurveyFile(path);
        ASSERT_TRUE(OpenLinearFile(state, path).opened());
    }
    // Runs after a failed assertion too, so a scripted message that was not raised is still
    // reported and the folder is still removed.
    void TearDown() override {
        prompts.VerifyAllAsked();
        fs::remove_all(dir);
    }
    // The key of the group node named `name`.
    std::string GroupNode(const std::string& name) {
        // The "E/" prefix test keeps other kinds of node with the same text out; the first match
        // in tree order wins. A miss records a failure but returns an empty key, so the caller
        // carries on.
        for (const TreeNode* n : state.tree.tvTreeView.InTreeOrder())
            if (n->Key.rfind("E/", 0) == 0 && n->Text == name) return n->Key;
        ADD_FAILURE() << "no group node " << name;
        return "";
    }
    void Click(const std::string& key) { NodeClick(state, prompts, logic, key); }
    GridModel& Grid(int tab) { return state.view.Display.gridCalculator[static_cast<std::size_t>(tab)]; }

    // Members are constructed in declaration order, so state, prompts, pictures and view must stay
    // above services and logic, which are built from them.
    AppState state;
    ScriptedPrompts prompts;
    PosixFileSystem files;
    NoPictures pictures;
    ViewServices services{prompts, pictures};
    RecordingView view;
    MainWindowLogic logic{state, services, view};
    fs::path dir;
    std::string path;
};

TEST_F(MeasurementViewFlow, ClickingAGroupShowsItsCalculatorWithTotalsAndColours) {
    EXPECT_TRUE(view.fileCommands);
    EXPECT_EQ(logic.Page(), RightPanePage::Home);
    Click(GroupNode("Smith, J"));
    EXPECT_EQ(logic.Page(), RightPanePage::Measurement);
    EXPECT_EQ(logic.Menus().kind, "E");
    EXPECT_EQ(view.caption, "Hexamon - " + path);

    GridModel& g = Grid(0);
    const int points = g.ColumnOf("Exposure Points");
    ASSERT_GT(points, 0);
    ASSERT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.TextMatrix(1, g.ColumnOf("No")), "1");
    // The three records fall into three different bands. Row 0 is the heading, so record r takes
    // colour r - 1.
    const Rgb colours[] = {kLightGreen, kOrange, kRed};
    int sum = 0;
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(g.CellBackColor(r, points), colours[r - 1]) << g.TextMatrix(r, points);
        // std::stoi stops at a thousands separator, so this sum holds only while each cell stays
        // below 1,000. The total must equal the sum of the points as shown.
        sum += std::stoi(g.TextMatrix(r, points));
    }
    EXPECT_EQ(g.TextMatrix(4, points), std::to_string(sum));
    EXPECT_EQ(g.CellBackColor(4, points), kRed);
    EXPECT_FALSE(g.TextMatrix(4, g.ColumnOf("Ai(8)")).empty());
    EXPECT_EQ(state.view.Display.TabVisible[2], true);
    EXPECT_EQ(state.view.Display.TabVisible[1], false);

    // Another tab, then back to the Calculator and its totals row: the last record is selected.
    logic.TabChosen(2);
    EXPECT_EQ(state.view.Display.SelectedTab, 2);
    logic.TabChosen(0);
    state.view.CurrentViewKind = 20;  // a press on the grid
    // Row 4 is the totals row under three records, so the selection falls back to record 3.
    GridSelectionChanged(state, services, 0, 4, 4);
    EXPECT_EQ(state.workspace.currentMeasurementIndex(), 3);
    EXPECT_NE(state.view.Display.rtfSummary.Text.find("Record: Record 3"), std::string::npos);
    // The selection made on tab 0 also reaches the grid of tab 2, which is not the chosen tab at
    // this moment.
    EXPECT_EQ(state.view.Display.gridCalculator[2].TextMatrix(1, 0), "3");
}

TEST_F(MeasurementViewFlow, WholeBodyGroupHasTheVdvCalculator) {
    Click(GroupNode("Jones, A"));
    EXPECT_TRUE(state.view.Display.TabVisible[1]);
    const GridModel& vdv = Grid(1);
    ASSERT_EQ(vdv.Rows(), 4);  // heading, two records, totals
    const int shift = vdv.ColumnOf("Shift VDV");
    ASSERT_GT(shift, 0);
    EXPECT_FALSE(vdv.TextMatrix(3, shift).empty());
}

TEST_F(MeasurementViewFlow, MachineRecordShowsItsAlarmGrades) {
    Click(GroupNode("Plant room"));
    const auto& v = state.view.Display;
    EXPECT_TRUE(v.TabVisible[6]);
    EXPECT_EQ(v.AlarmCaption, "Machine Alarm");
    EXPECT_EQ(v.gridAlarms.CellBackColor(1, 1), kYellow);  // group 1 rigid at 3.0
    EXPECT_EQ(v.gridAlarms.CellBackColor(2, 1), kOrange);
    EXPECT_EQ(v.gridCumulative[6].TextMatrix(1, 1), "Fa");
}

TEST_F(MeasurementViewFlow, RegroupingRebuildsTheTreeAndKeepsTheViewUsable) {
    Click(GroupNode("Smith, J"));
    Click("I/" + std::to_string(state.workspace.currentFolder()->iTreeID));
    EXPECT_EQ(logic.Menus().kind, "I");
    GroupFolderBy(state, logic, 2);  // Tool
    // Grouping by another field counts as a change to the data, so the file becomes unsaved.
    EXPECT_FALSE(state.workspace.folder(1).File->DataSaved);
    EXPECT_EQ(logic.Page(), RightPanePage::Home);  // the old groups are gone
    // The node is looked up afresh because the tree was rebuilt and keys taken before it may no
    // longer exist.
    Click(GroupNode("Breaker"));
    EXPECT_EQ(Grid(0).Rows(), 3);  // one record and its totals
    EXPECT_NE(state.view.Display.rtfSummary.Text.find("Tool: Breaker"), std::string::npos);
}

TEST_F(MeasurementViewFlow, ClosingWithUnsavedDataAsksAndFollowsEachAnswer) {
    Click(GroupNode("Smith, J"));
    // Cleared by hand to bring up the question without editing a record.
    state.workspace.currentFolder()->File->DataSaved = false;

    prompts.ExpectMsgBox("Your data has not been saved. Do you want to save now?", AnswerCancel);
    // Cancel refuses the close and leaves the folder loaded, which the next step relies on.
    EXPECT_FALSE(MainWindowMayClose(state, prompts, logic, files));
    EXPECT_EQ(state.workspace.FolderCount(), 1);

    prompts.ExpectMsgBox("Your data has not been saved", AnswerYes);
    EXPECT_TRUE(SaveOrClose(state, prompts, logic, files, actClose));
    EXPECT_EQ(state.workspace.FolderCount(), 0);
    EXPECT_EQ(logic.Page(), RightPanePage::Home);
    EXPECT_FALSE(view.fileCommands);
    EXPECT_EQ(view.caption, "Hexamon");

    // Written by the Yes: the file opens again; this time No closes without writing.
    ASSERT_TRUE(OpenLinearFile(state, path).opened());
    Click(GroupNode("Jones, A"));
    state.workspace.currentFolder()->File->DataSaved = false;
    // Read after opening and clicking, so only the close that follows could alter the time.
    const auto written = fs::last_write_time(path);
    prompts.ExpectMsgBox("Your data has not been saved", AnswerNo);
    EXPECT_TRUE(MainWindowMayClose(state, prompts, logic, files));
    EXPECT_EQ(fs::last_write_time(path), written);
    EXPECT_EQ(state.workspace.FolderCount(), 0);
}

}  // namespace
}  // namespace jx::test

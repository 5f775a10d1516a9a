// View > Settings from the main window's logic: a shown group is rebuilt with the new columns.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

#include "app/preferences_io.h"
#include "files/file_manager.h"
#include "shell/main_window_logic.h"
#include "support/memory_settings_store.h"
#include "support/recording_folder_browser.h"
#include "support/scripted_prompts.h"
#include "support/view_fixture_folder.h"
#include "tree/tree_manager.h"
#include "support/recording_main_window_view.h"

namespace jx::test {
namespace {

namespace fs = std::filesystem;


// Refuses every picture, so these tests do not depend on image files or on decoding them.
class NoPictures : public PictureProbe {
public:
    bool CanLoad(const std::string&) override { return false; }
};

// The user's part of the dialog, played by a function.
class ScriptedRunner : public SettingsDialogRunner {
public:
    explicit ScriptedRunner(std::function<void(SettingsDialog&)> play) : play_(std::move(play)) {}
    // The function plays the user's clicks before this returns, so the caller finds the dialog
    // already finished, as after a real modal run.
    void ShowModal(SettingsDialog& d) override {
        ++shown;
        play_(d);
    }
    int shown = 0;

private:
    std::function<void(SettingsDialog&)> play_;
};

class ViewOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        MemorySettingsStore store;
        // Preferences go in before the survey is opened, so that the file is loaded into a state
        // that already has its catalogue and column lists.
        LoadPreferences({store, "Hexamon", "/tmp"}, RunningVersionText(), state.prefs, state.catalogue,
                        state.ColumnLists, state.ExposureLimits);
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("jx-view-options-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        const std::string path = (dir / "survey.cd5").string();
        WriteSurveyFile(path);
        ASSERT_TRUE(OpenLinearFile(state, path).opened());
    }
    void TearDown() override {
        prompts.VerifyAllAsked();
        fs::remove_all(dir);
    }
    void ClickGroup(const std::string& name) {
        // Group nodes are picked by the "E/" key prefix as well as by text, and the first match
        // ends the search. FAIL is reached only when nothing matched, and it leaves this helper,
        // not the calling test.
        for (const TreeNode* n : state.tree.tvTreeView.InTreeOrder())
            if (n->Key.rfind("E/", 0) == 0 && n->Text == name) return NodeClick(state, prompts, logic, n->Key);
        FAIL() << "no group " << name;
    }
    static void RemoveNote(SettingsDialog& d) {
        const auto& items = d.listCurrent.items;
        // The row must be selected before RemoveClicked, and Note must be in the list: when it is
        // missing, the index becomes the item count, one past the last row.
        d.listCurrent.index = static_cast<int>(std::find(items.begin(), items.end(), "Note") - items.begin());
        d.RemoveClicked();
        d.OK();
    }

    // Members are built in declaration order, so the state, prompts, pictures and view have to
    // stay above the services and logic that take them.
    AppState state;
    ScriptedPrompts prompts;
    RecordingFolderBrowser folders;
    NoPictures pictures;
    ViewServices services{prompts, pictures};
    RecordingView view;
    MainWindowLogic logic{state, services, view};
    SettingsServices settings{prompts, folders, "/tmp"};
    fs::path dir;
};

}  // namespace

TEST_F(ViewOptionsTest, AShownGroupIsRebuiltWithTheNewColumns) {
    ClickGroup("Smith, J");
    const GridModel& grid = state.view.Display.gridCalculator[0];
    ASSERT_GE(grid.ColumnOf("Note"), 0);
    const int layouts = view.layouts;
    ScriptedRunner runner(RemoveNote);
    logic.ViewOptions(runner, settings);
    EXPECT_EQ(runner.shown, 1);
    EXPECT_EQ(grid.ColumnOf("Note"), -1);
    // A second column that is still there shows that only Note went, rather than the grid having
    // been emptied.
    EXPECT_GE(grid.ColumnOf("Exposure Points"), 0);
    EXPECT_GT(view.layouts, layouts);
}

TEST_F(ViewOptionsTest, OnTheHomePageNothingIsRebuilt) {
    logic.GoHome();
    // The count is taken after GoHome, so a layout caused by going home is not blamed on the
    // dialog.
    const int layouts = view.layouts;
    ScriptedRunner runner(RemoveNote);
    logic.ViewOptions(runner, settings);
    EXPECT_EQ(view.layouts, layouts);
    EXPECT_EQ(state.view.CurrentViewKind, 9);
}

}  // namespace jx::test

// Copy and paste as a user does it, with no window: open a file, click a group, select two rows
// of its Calculator, copy, click a group of the other folder, paste, save, read the file back.
#include <gtest/gtest.h>

#include <filesystem>

#include "analysis/measurement_view.h"
#include "app/preferences_io.h"
#include "support/memory_settings_store.h"
#include "editing/copy_paste.h"
#include "files/file_manager.h"
#include "platform/posix_file_system.h"
#include "shell/main_window_logic.h"
#include "editing/measurement_editing.h"
#include "support/fake_locale.h"
#include "support/view_fixture_folder.h"
#include "support/scripted_edit_dialogs.h"
#include "support/scripted_prompts.h"
#include "tree/tree_manager.h"
#include "support/recording_main_window_view.h"

namespace jx::test {
namespace {

namespace fs = std::filesystem;


// Says yes to every path without touching the disk, so the outcome does not hang on which image
// files exist.
class AnyPicture : public PictureProbe {
public:
    bool CanLoad(const std::string&) override { return true; }
};

// Groups count from 1, which leaves 0 free to mean that no group has the name. Only the name is
// compared, not the measurement type, and the first match wins, so callers check for a positive
// result before using it as an index.
int GroupNamed(const Folder& f, const std::string& name) {
    for (int g = 1; g <= f.Groups.Count(); ++g)
        if (f.Groups(g).Name == name) return g;
    return 0;
}

TEST(PasteFlow, TwoRowsCopiedIntoANewGroupOfAnotherFolderAreSavedWithTheirNewEmployee) {
    const fs::path from = fs::path(::testing::TempDir()) / "jx-paste-flow-from.cd5";
    const fs::path to = fs::path(::testing::TempDir()) / "jx-paste-flow-to.cd5";
    // Both files hold the same survey, so the target has a "Smith, J" group of its own; the last
    // checks use it to show that the paste went nowhere else.
    WriteSurveyFile(from.string());
    WriteSurveyFile(to.string());

    AppState state;
    ScriptedPrompts prompts;
    AnyPicture pictures;
    ViewServices viewServices{prompts, pictures};
    RecordingView view;
    MainWindowLogic logic{state, viewServices, view};
    FakeLocale locale;
    ScriptedEditDialogs dialogs;
    EditingServices services{prompts, logic, locale, dialogs, pictures};
    PosixFileSystem files;
    MemorySettingsStore store;
    LoadPreferences({store, "Hexamon", "/tmp"}, RunningVersionText(), state.prefs, state.catalogue, state.ColumnLists,
                    state.ExposureLimits);

    ASSERT_TRUE(OpenLinearFile(state, from.string()).opened());
    ASSERT_TRUE(OpenLinearFile(state, to.string()).opened());
    ASSERT_EQ(state.workspace.FolderCount(), 2);
    // Folder numbers start at 1 and follow the order of opening: 1 is the "from" file, 2 the "to"
    // file.
    Folder& source = state.workspace.folder(1);
    Folder& target = state.workspace.folder(2);
    // The grouping word decides which field a pasted record takes from its new group; with
    // "Employee" the group name must end up in Employee.
    ASSERT_EQ(target.GroupBy, "Employee");
    const int g = GroupNamed(source, "Smith, J");
    ASSERT_GT(g, 0);
    const Group& smith = source.Groups(g);
    ASSERT_EQ(smith.Measurements.Count(), 3);
    // The names are copied out now, to be compared with what the saved file gives back. Record 1
    // is left unselected and must not travel.
    const std::string second = smith.Measurements(2).Record, third = smith.Measurements(3).Record;

    // A new hand-arm group in the other folder, from its type node.
    NodeClick(state, prompts, logic, TypeKey(target.iTreeID, smith.iMeasurementType));
    // The answer is queued before NewGroup asks for it; VerifyAllAsked at the end fails if the
    // question never came.
    prompts.ExpectInput("Taylor, K");
    NewGroup(state, services);
    const int taylor = GroupNamed(target, "Taylor, K");
    ASSERT_GT(taylor, 0);

    NodeClick(state, prompts, logic, GroupKey(source.iTreeID, smith.iMeasurementType, g));
    // The user drags over rows 2 and 3 of the Calculator.
    GridSelectionChanged(state, viewServices, 0, 2, 3);
    // Copying works on the node and selection held in the state, so the click and the row drag
    // must come first, and the click on the target group only afterwards.
    CopyMeasurement(state);
    NodeClick(state, prompts, logic, GroupKey(target.iTreeID, smith.iMeasurementType, taylor));
    PasteMeasurement(state, services);
    ASSERT_EQ(target.Groups(taylor).Measurements.Count(), 2);
    // The view shows the pasted rows: heading, two records, totals.
    EXPECT_EQ(state.view.Display.gridCalculator[0].Rows(), 4);
    // Pasting marks only the receiving file as changed; copying leaves the source as saved.
    EXPECT_FALSE(target.File->DataSaved);
    EXPECT_TRUE(source.File->DataSaved);
    ASSERT_TRUE(SaveOrClose(state, prompts, logic, files, actSave));
    EXPECT_TRUE(target.File->DataSaved);

    // A fresh state shares nothing with the first one, so the checks below see what reached the
    // disk.
    AppState reread;
    ASSERT_TRUE(OpenLinearFile(reread, to.string()).opened());
    const Folder& again = reread.workspace.folder(1);
    const int t = GroupNamed(again, "Taylor, K");
    ASSERT_GT(t, 0);
    const auto& copies = again.Groups(t).Measurements;
    ASSERT_EQ(copies.Count(), 2);
    // Pasted records keep the order of the selected rows.
    EXPECT_EQ(copies(1).Record, second);
    EXPECT_EQ(copies(2).Record, third);
    for (const auto& m : copies) EXPECT_EQ(m.Employee, "Taylor, K");
    EXPECT_EQ(again.Groups(GroupNamed(again, "Smith, J")).Measurements.Count(), 3);
    prompts.VerifyAllAsked();
    fs::remove(from);
    fs::remove(to);
}

}  // namespace
}  // namespace jx::test

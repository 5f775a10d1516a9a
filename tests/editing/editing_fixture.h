/*
 * Gives the editing tests a whole application state in memory, with doubles for the prompts,
 * window, locale, edit dialogs and picture check. A test describes its groups as GroupPlan values,
 * AddFolder turns them into records and tree nodes, and Click and SelectRows then set the
 * selection the editing commands work on. Answers must be scripted before the command that asks
 * for them; TearDown fails the test if one was never asked for.
 */
#pragma once
// Folders built record by record, the selection set as a click sets it, and the doubles every
// editing test needs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tree/tree_updater.h"
#include "editing/editing_services.h"
#include "state/app_state.h"
#include "support/fake_locale.h"
#include "support/recording_window.h"
#include "support/scripted_edit_dialogs.h"
#include "support/scripted_prompts.h"
#include "tree/tree_manager.h"

namespace jx::test {

// The type of the record object follows a8, while the other fields are filled the same way for
// both. Dates fall in February 2019, so day is to stay within 1 to 28.
inline std::unique_ptr<MeasurementBase> Rec(const std::string& employee, int type, int day, int hour,
                                               bool a8 = false, const std::string& tool = "Drill") {
    std::unique_ptr<MeasurementBase> m;
    if (a8) m = std::make_unique<A8MeasurementData>();
    else m = std::make_unique<MeasurementData>();
    m->Employee = employee;
    m->Tool = tool;
    m->UserRecord = "Record";
    m->Location = "Location";
    m->iMeasurementType = static_cast<int16_t>(type);
    m->StartDate = {static_cast<int16_t>(day), 2, 19};
    m->StartTime.Hour = hour;
    m->StartTime.Minute = 15;
    m->Include = "Y";
    return m;
}

// Position in the list decides the group's number: the first plan becomes group 1.
struct GroupPlan {
    std::string name;
    int type = 1;
    std::vector<std::string> employees;  // one record each, on 1, 2, 3 ... February at 8, 9, 10 ...
    int integration = 2;
};

// Members are built in the order written, so state, prompts and window come before the tree
// updater that is given them, and the doubles before the services that bundle them.
struct EditingFixture : ::testing::Test {
    AppState state;
    ScriptedPrompts prompts;
    RecordingWindow window;
    TreeUpdater tree{state, prompts, window};
    FakeLocale locale;
    ScriptedEditDialogs dialogs;
    // Every picture loads unless its name says otherwise.
    struct Pictures : PictureProbe {
        bool CanLoad(const std::string& path) override { return path.find("broken") == std::string::npos; }
    } pictures;
    EditingServices services{prompts, window, locale, dialogs, pictures};

    // Builds the folder fully before handing it to the workspace, then builds its tree nodes so
    // that Click can find them. The a8 flag goes to the folder, its file, each group and each
    // record, which keeps the four in agreement.
    Folder& AddFolder(const std::string& name, const std::string& groupBy, const std::vector<GroupPlan>& groups,
                         bool a8 = false) {
        auto f = std::make_unique<Folder>();
        f->Name = name;
        f->GroupBy = groupBy;
        f->IsQuadrix = a8;
        f->File->IsQuadrix = a8;
        // Counts the open folders, so the first one gets "fixture 1" and the second "fixture 2".
        f->File->FileId = "fixture " + std::to_string(state.workspace.FolderCount() + 1);
        f->iTreeID = static_cast<int16_t>(state.workspace.NextTreeId());
        for (const auto& plan : groups) {
            Group& g = f->Groups.Add();
            g.Name = plan.name;
            g.iMeasurementType = static_cast<int16_t>(plan.type);
            g.iIntegration = static_cast<int16_t>(plan.integration);
            g.IsQuadrix = a8;
            g.Number = f->Groups.Count();
            int n = 0;
            for (const auto& e : plan.employees) {
                // n is still the zero-based position here: the first record gets day 1 and hour 8.
                // It is raised on the next line, which numbers that record 1.
                auto r = Rec(e, plan.type, n + 1, 8 + n, a8);
                r->Number = ++n;
                g.Measurements.Add(std::move(r));
            }
        }
        Folder& added = state.workspace.AddFolder(std::move(f));
        // EXPECT and not ASSERT, since a gtest ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(BuildTree(state, prompts, window, added, false));
        return added;
    }
    // The key holds the group's type and its one-based position, so it must be made anew after
    // groups were added, deleted or sorted.
    std::string Key(const Folder& f, int g) { return GroupKey(f.iTreeID, f.Groups(g).iMeasurementType, g); }
    void Click(const std::string& key) { NodeClick(state, prompts, window, key); }
    // The Calculator rows first..last selected, as the grid reports them.
    void SelectRows(int first, int last) {
        // Sets both the grid's range and the workspace's current measurement, as commands may read
        // either. With last below first the range runs upwards, and first is still the current
        // one.
        auto& grid = state.view.Display.gridCalculator[0];
        grid.Row = first;
        grid.RowSel = last;
        state.workspace.SelectMeasurement(first);
    }
    void TearDown() override {
        // Catches a command that skipped a question the test had an answer ready for.
        prompts.VerifyAllAsked();
        dialogs.VerifyAllAsked();
    }
};

}  // namespace jx::test

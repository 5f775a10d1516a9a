/*
 * Carries out the commands of the location and octave edit menus on whatever the workspace has as
 * current. A command returns early when its target is gone, and the deletions also ask first.
 * Changes go to the folder's data, MarkUnsaved flags the file, and then the tree or the pane is
 * rebuilt from that data. The row commands work through the grid: its selected row names the
 * reading, so they need the table view (CurrentViewKind 10). Positions of locations, readings and
 * snapshots count from 1, so a removal shifts later ones down by one, and whatever stores a
 * position has to follow.
 */
#include "shell/chart_view_commands.h"

#include "analysis/octave_view.h"
#include "app/locale_numbers.h"
#include "controls/chart_model.h"
#include "state/app_state.h"
#include "tree/tree_manager.h"

namespace jx {
namespace {

// Column of the location table that reads "Yes" for an included reading; the menu caption and the
// toggle both depend on it.
constexpr int kIncludeColumn = 7;

// Does nothing when there is no current folder or the folder has no file.
void MarkUnsaved(AppState& state) {
    if (state.workspace.currentFolder() && state.workspace.currentFolder()->File) state.workspace.currentFolder()->File->DataSaved = false;
}

// The reading named by the first cell of the table's selected row; 0 when none.
int SelectedReading(AppState& state, const Location& location) {
    const GridModel& grid = state.view.Display.gridCalculator[0];
    // Row 0 holds no reading, so a selection there counts as none.
    if (grid.Row < 1 || grid.Row >= grid.Rows()) return 0;
    const int n = static_cast<int>(Val(grid.TextMatrix(grid.Row, 0)));
    // The cell's number is used as a position in LocationDatas, so it must lie within 1..Count():
    // with 5 readings "5" gives 5, while "6" or a text without a number gives 0.
    return n >= 1 && n <= location.LocationDatas.Count() ? n : 0;
}

// Removes the current location from its folder and selects the folder's "Locations" node, or the
// folder node when no location is left. Positions after it move up, so the folder's nodes are rebuilt.
void RemoveCurrentLocation(AppState& state, Prompts& prompts, MainWindowLogic& window) {
    // The caller must have made sure that a location is current, since the folder pointer is
    // followed unchecked.
    Folder& folder = *state.workspace.currentFolder();
    folder.Locations->Remove(state.workspace.currentGroupIndex());
    MarkUnsaved(state);
    state.workspace.NotifyFolderChanged(folder, FolderChange::GroupsChanged);
    // The parent is looked up only after the rebuild: whether the "Locations" node still exists
    // shows if any location is left.
    const TreeModel& tv = state.tree.tvTreeView;
    std::string parent = LocationsKey(folder.iTreeID);
    if (!tv.Exists(parent)) parent = FolderKey(folder.iTreeID);
    NodeClick(state, prompts, window, parent);
    window.RefreshMenuState();
}

// Rebuilds the whole table from the location's data, which also replaces the grid's rows and
// selection.
void RefillTable(AppState& state, Prompts& prompts, MainWindowLogic& window) {
    window.ShowPane(ShowLocationTable(state, prompts), RightPanePage::LocationTable);
}

}  // namespace

// Reads the state without changing it, so it can run each time the menu opens. The include caption
// offers the opposite of the selected row's state, and stays "Include Measurement" without a valid
// row.
LocationMenuState PrepareLocationMenu(const AppState& state) {
    LocationMenuState m;
    const bool table = state.view.CurrentViewKind == 10;
    m.chartCaption = table ? "Show as Chart" : "Show as Table";
    m.rowCommandsEnabled = table;
    m.includeCaption = "Include Measurement";
    const GridModel& grid = state.view.Display.gridCalculator[0];
    if (table && grid.Row >= 1 && grid.Row < grid.Rows() && grid.TextMatrix(grid.Row, kIncludeColumn) == "Yes")
        m.includeCaption = "Exclude Measurement";
    return m;
}

// Toggles between the two views of a location: kind 10 goes to the chart, any other kind to the
// table.
void LocationShowAsChart(AppState& state, Prompts& prompts, MainWindowLogic& window) {
    if (state.view.CurrentViewKind == 10)
        window.ShowPane(ShowLocationChart(state, prompts), RightPanePage::Chart);
    else
        RefillTable(state, prompts, window);
}

void DeleteLocation(AppState& state, Prompts& prompts, MainWindowLogic& window) {
    const Location* location = CurrentLocation(state);
    if (!location) return;
    // The name is read here, before the removal takes the location away.
    if (prompts.MsgBox("Are you sure you wish to delete '" + location->Name + "'?", MsgOkCancel | MsgQuestion,
                       "Delete Location?") != AnswerOk)
        return;
    RemoveCurrentLocation(state, prompts, window);
}

void DeleteLocationMeasurement(AppState& state, Prompts& prompts, MainWindowLogic& window) {
    Location* location = CurrentLocation(state);
    // Outside the table view the grid's selected row is not what the user is looking at, so it
    // must not pick a reading.
    if (!location || state.view.CurrentViewKind != 10) return;
    const int n = SelectedReading(state, *location);
    if (n == 0) return;
    if (prompts.MsgBox("Are you sure you wish to delete this measurement?", MsgOkCancel | MsgQuestion,
                       "Delete Measurement") != AnswerOk)
        return;
    auto& readings = location->LocationDatas;
    // A location is not kept without readings: deleting its only one removes the location itself,
    // node included.
    if (readings.Count() == 1) {
        RemoveCurrentLocation(state, prompts, window);
        return;
    }
    readings.Remove(n);
    // Keeps Number equal to the position. Deleting reading 2 of 5 moves the old 3, 4 and 5 to
    // positions 2, 3 and 4, and the loop renumbers just those.
    for (int i = n; i <= readings.Count(); ++i) readings(i).Number = static_cast<int16_t>(i);
    MarkUnsaved(state);
    RefillTable(state, prompts, window);
}

void IncludeLocationMeasurement(AppState& state, Prompts& prompts, MainWindowLogic& window) {
    Location* location = CurrentLocation(state);
    if (!location || state.view.CurrentViewKind != 10) return;
    const int n = SelectedReading(state, *location);
    if (n == 0) return;
    const GridModel& grid = state.view.Display.gridCalculator[0];
    // Saved before the refill, because grid refers to the same model that RefillTable fills again.
    const int row = grid.Row;
    // The toggle goes by what the row shows: "Yes" becomes "N", any other text becomes "Y".
    location->LocationDatas(n).Include = grid.TextMatrix(row, kIncludeColumn) == "Yes" ? "N" : "Y";
    MarkUnsaved(state);
    RefillTable(state, prompts, window);
    // The user's row stays selected.
    GridModel& refilled = state.view.Display.gridCalculator[0];
    if (row < refilled.Rows()) refilled.Select(row, 0, row, refilled.Cols() - 1);
}

void EditLocationNote(AppState& state, Prompts& prompts) {
    Location* location = CurrentLocation(state);
    if (!location) return;
    const auto answer =
        prompts.InputBox("Please enter the note text for '" + location->Name + "'.", "Edit Note", location->Note);
    // No answer or an empty one leaves the old note in place.
    if (answer && !answer->empty()) location->Note = *answer;
    MarkUnsaved(state);
}

void EditOctaveNote(AppState& state, Prompts& prompts, MainWindowLogic& window) {
    OctaveSnapshot* octave = state.workspace.currentOctave();
    if (!octave) return;
    const auto answer = prompts.InputBox("Please enter the note text for '" + octave->Name + "'.", "Edit Note", octave->Note);
    if (answer && !answer->empty()) octave->Note = *answer;
    MarkUnsaved(state);
    // Draws the octave page again so that it is built from the current note.
    window.ShowPane(ShowOctave(state), RightPanePage::Chart);
}

// Deletes the current snapshot after a confirmation, then repairs what else refers to snapshots by
// position: a comparison in progress and the tree's nodes. It ends on the home page, as the
// snapshot on screen is gone.
void DeleteOctave(AppState& state, Prompts& prompts, MainWindowLogic& window) {
    if (!state.workspace.currentOctave() || !state.workspace.currentFolder()) return;
    if (prompts.MsgBox("Are you sure you wish to delete '" + CurrentNodeText(state) + "' ?", MsgOkCancel | MsgQuestion,
                       "Delete") != AnswerOk)
        return;
    Folder& folder = *state.workspace.currentFolder();
    const int k = state.workspace.currentGroupIndex();
    // Checked before anything is touched, so a stale position leaves both tree and folder as they
    // were.
    if (k < 1 || k > folder.Octaves->Count()) return;
    RemoveNodeAndLoneParent(state, state.workspace.currentNodeKey());
    folder.Octaves->Remove(k);
    // A comparison waiting for its second snapshot ends with its first one, and otherwise keeps
    // pointing at the same snapshot.
    ViewState& v = state.view;
    // Positions are counted per folder, so a comparison begun in another folder is unaffected.
    if (v.CompareFolderIndex == state.workspace.currentFolderIndex()) {
        if (v.CompareOctaveIndex == k) {
            state.tree.compareSnapshotPending = false;
            v.CompareOctaveIndex = 0;
        } else if (v.CompareOctaveIndex > k) {
            // For example, with the comparison at 5, deleting snapshot 3 moves it to 4.
            --v.CompareOctaveIndex;
        }
    }
    // The current octave is the one just removed, so the workspace must let go of it before the
    // nodes are rebuilt.
    state.workspace.ForgetOctave();
    MarkUnsaved(state);
    // Later snapshots moved up one position: their nodes are named anew.
    state.workspace.NotifyFolderChanged(folder, FolderChange::GroupsChanged);
    window.GoHome();
}

// Only records the first snapshot and sets the pending flag; the comparison comes with a later
// selection. DeleteOctave keeps the stored position in step if snapshots are removed meanwhile.
void CompareWithSnapshot(AppState& state, Prompts& prompts) {
    if (!state.workspace.currentOctave()) return;
    state.view.CompareFolderIndex = state.workspace.currentFolderIndex();
    state.view.CompareOctaveIndex = state.workspace.currentGroupIndex();
    state.view.CompareNodeKey = state.workspace.currentNodeKey();
    state.view.CompareNodeText = CurrentNodeText(state);
    state.tree.compareSnapshotPending = true;
    prompts.MsgBox("Click OK, then select the snapshot you wish to compare with.", MsgOkOnly, "Compare Snapshots");
}

}  // namespace jx

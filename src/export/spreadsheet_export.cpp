/*
 * Chooses the tables to export from the selected node and the kind of view, then writes them. A
 * node whose view has nothing to show falls through to the whole data file, so the list is empty
 * only when no folder is open or the chosen folders hold nothing. Tables are built and written
 * within one call, while the records they may refer to are still in place.
 */
#include "export/spreadsheet_export.h"

#include <exception>

#include "analysis/location_view.h"
#include "analysis/octave_view.h"
#include "export/spreadsheet_file.h"
#include "export/view_sheets.h"
#include "platform/prompts.h"
#include "state/app_state.h"

namespace jx {

std::vector<SheetTable> WholeFileSheets(AppState& state, Prompts& prompts) {
    const Folder* current = state.workspace.currentFolder();
    if (!current) return {};
    // Several open folders can share one data file; they are matched by File and kept in workspace
    // order.
    std::vector<int> folders;
    for (int f = 1; f <= state.workspace.FolderCount(); ++f)
        if (state.workspace.folder(f).File == current->File) folders.push_back(f);
    return FolderSheets(state, prompts, folders);
}

std::vector<SheetTable> CurrentViewSheets(AppState& state, Prompts& prompts) {
    // The view kind outlives its node: after a click on a folder the pane shows no table.
    const std::string& node = state.workspace.currentNodeKind();
    const int kind = node == "E" || node == "R" || node == "S" ? state.view.CurrentViewKind : 0;
    // A case that finds no location or snapshot breaks out instead of returning an empty list. The
    // node is then "E", "R" or "S", so the folder test below fails and the whole file is exported.
    switch (kind) {
        case 20: return {MeasurementTabSheet(state, prompts, state.view.Display.SelectedTab)};
        case 1:
        case 10:
            if (const Location* location = CurrentLocation(state)) return {LocationSheet(state, *location)};
            break;
        case 2:
            if (const OctaveSnapshot* octave = state.workspace.currentOctave())
                return {OctaveSheet({octave}, "Snapshot " + octave->Name)};
            break;
        // A comparison needs both the remembered and the current snapshot.
        case 3:
            if (const OctaveSnapshot* other = RememberedOctave(state); other && state.workspace.currentOctave())
                return {OctaveSheet({state.workspace.currentOctave(), other}, "Comparison")};
            break;
        default: break;
    }
    // A folder's own node: that folder; the home page or any other node: the whole file.
    if (node == "I" && state.workspace.currentFolder())
        return FolderSheets(state, prompts, {state.workspace.currentFolderIndex()});
    return WholeFileSheets(state, prompts);
}

CsvStyle UserCsvStyle(const AppState& state) { return CsvStyleFor(state.edition.DecimalSeparator); }

bool ExportCurrentView(AppState& state, Prompts& prompts, FileSystem& files, const std::string& path) {
    // The tables are built inside the try too, so an unknown tab, or several sheets for a .csv
    // name, ends in the same message box as a failed write.
    try {
        const std::vector<SheetTable> sheets = CurrentViewSheets(state, prompts);
        // Nothing to export is reported by the return value alone, without a message.
        if (sheets.empty()) return false;
        WriteSpreadsheet(files, path, sheets, UserCsvStyle(state));
        return true;
    } catch (const std::exception& e) {
        prompts.MsgBox(std::string("The spreadsheet could not be written: ") + e.what(), MsgOkOnly | MsgCritical, "");
        return false;
    }
}

}  // namespace jx

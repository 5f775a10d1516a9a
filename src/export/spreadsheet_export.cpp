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
    if (!state.currentFolder) return {};
    std::vector<int> folders;
    for (int f = 1; f <= state.folders.Count(); ++f)
        if (state.folders(f).File == state.currentFolder->File) folders.push_back(f);
    return FolderSheets(state, prompts, folders);
}

std::vector<SheetTable> CurrentViewSheets(AppState& state, Prompts& prompts) {
    // The view kind outlives its node: after a click on a folder the pane shows no table.
    const std::string& node = state.currentNodeKind;
    const int kind = node == "E" || node == "R" || node == "S" ? state.view.CurrentViewKind : 0;
    switch (kind) {
        case 20: return {MeasurementTabSheet(state, prompts, state.view.Display.SelectedTab)};
        case 1:
        case 10:
            if (const Location* location = CurrentLocation(state)) return {LocationSheet(state, *location)};
            break;
        case 2:
            if (state.currentOctave) return {OctaveSheet({state.currentOctave}, "Snapshot " + state.currentOctave->Name)};
            break;
        case 3:
            if (const OctaveSnapshot* other = RememberedOctave(state); other && state.currentOctave)
                return {OctaveSheet({state.currentOctave, other}, "Comparison")};
            break;
        default: break;
    }
    return WholeFileSheets(state, prompts);
}

CsvStyle UserCsvStyle(const AppState& state) { return CsvStyleFor(state.edition.DecimalSeparator); }

bool ExportCurrentView(AppState& state, Prompts& prompts, FileSystem& files, const std::string& path) {
    try {
        const std::vector<SheetTable> sheets = CurrentViewSheets(state, prompts);
        if (sheets.empty()) return false;
        WriteSpreadsheet(files, path, sheets, UserCsvStyle(state));
        return true;
    } catch (const std::exception& e) {
        prompts.MsgBox(std::string("The spreadsheet could not be written: ") + e.what(), MsgOkOnly | MsgCritical, "");
        return false;
    }
}

}  // namespace jx

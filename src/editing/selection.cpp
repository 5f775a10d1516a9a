/*
 * Takes node keys such as "E/3/1/2" apart and finds the shown group by its address among the open
 * folders. Positions count from 1, so 0 can mean absent or unreadable. The out parameters of the
 * search are set only when it succeeds.
 */
#include "editing/selection.h"

#include "state/app_state.h"

namespace jx {

std::string NodeKind(const std::string& key) { return key.substr(0, key.find('/')); }

// For "E/3/1/2", k = 2 steps past two slashes and gives 1; k = 0 is the letter, which is no number
// and gives 0.
int KeyElement(const std::string& key, int k) {
    std::size_t start = 0;
    for (int i = 0; i < k; ++i) {
        start = key.find('/', start);
        if (start == std::string::npos) return 0;
        ++start;
    }
    // For the last element find returns npos; the huge count is cut to the rest of the key.
    const std::string element = key.substr(start, key.find('/', start) - start);
    try {
        std::size_t used = 0;
        const int v = std::stoi(element, &used);
        // std::stoi alone would take "3x" as 3.
        return used == element.size() ? v : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

bool LocateShownGroup(const AppState& state, int& folderPosition, int& groupPosition) {
    if (!state.workspace.currentGroup()) return false;
    for (int f = 1; f <= state.workspace.FolderCount(); ++f) {
        const int g = state.workspace.folder(f).Groups.IndexOf(state.workspace.currentGroup());
        if (g > 0) {
            folderPosition = f;
            groupPosition = g;
            return true;
        }
    }
    return false;
}

std::optional<ShownGroup> FindShownGroup(AppState& state) {
    ShownGroup shown;
    if (!LocateShownGroup(state, shown.folderPosition, shown.groupPosition)) return std::nullopt;
    shown.folder = &state.workspace.folder(shown.folderPosition);
    shown.group = &shown.folder->Groups(shown.groupPosition);
    return shown;
}

}  // namespace jx

namespace jx {

void SetGroupingValue(const std::string& groupBy, MeasurementBase& m, const std::string& value) {
    if (groupBy == "Employee") m.Employee = value;
    else if (groupBy == "Location") m.Location = value;
    else if (groupBy == "Record") m.UserRecord = value;
    else if (groupBy == "Tool") m.Tool = value;
}

}  // namespace jx

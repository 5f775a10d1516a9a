#pragma once
// The measurement view of a group: which tabs exist, their grids with totals and exposure-point
// colours, the selected record's row, the summary and the tool picture.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "controls/rgb.h"
#include "platform/picture_probe.h"
#include "platform/prompts.h"
#include "state/preferences.h"

namespace jx {

struct AppState;

struct ViewServices {
    Prompts& prompts;
    PictureProbe& pictures;
};

// keepFlag -1: the selection moved inside a grid; the grids of tabs 0 and 6 keep their content.
void SetupMeasurementDisplay(AppState& state, ViewServices& services, int tabToShow, int keepFlag);

// The selected rows of the Calculator grid as record positions (first, last).
std::pair<int, int> SelectedRecordRange(const AppState& state);
// Removes the records of SelectedRecordRange and renumbers the records after the gap.
void RemoveSelectedRecords(AppState& state);
// The path the full-size picture window shows; nothing when no folder or group is selected.
std::optional<std::string> ShowToolPictureFullSize(const AppState& state);
// Folder of the tool pictures, ending in a separator. An ImagePath beginning with "\" lies under DataPath.
std::string ImageFolder(const Preferences& prefs);

// The background of an "Exposure Points" cell of the current group showing `text`: green below
// 100, orange below 400 (529 for whole-body), red above; nothing when the text is no number.
std::optional<Rgb> PointsCellColour(const AppState& state, const std::string& text);

// A grid of tab 0 or 1 reports that the user moved its selection (current row and the far row).
void GridSelectionChanged(AppState& state, ViewServices& services, int tab, int row, int rowSel);
// The user finished resizing columns of the grid of tab 0 or 1: the widths become the fields'
// screen widths for the rest of the run.
void GridColumnsResized(AppState& state, int tab, const std::vector<int>& widths);
// The tool tip over a column of the grid of tab 0 or 6: the unit text over X, Y and Z columns.
std::string GridColumnToolTip(const AppState& state, int tab, int col);

}  // namespace jx

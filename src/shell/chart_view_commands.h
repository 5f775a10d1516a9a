#pragma once
// The commands of the location and octave edit menus.
#include <string>

#include "reports/clipboard_export.h"  // ChartCopyText
#include "shell/main_window_logic.h"

namespace jx {

struct AppState;
class ChartModel;

// How the location menu reads when it opens.
struct LocationMenuState {
    std::string chartCaption;    // "Show as Chart" in the table view, else "Show as Table"
    std::string includeCaption;  // "Exclude Measurement" when the selected row is included
    bool rowCommandsEnabled = false;  // Include/Exclude and Delete Measurement
};
LocationMenuState PrepareLocationMenu(const AppState& state);

void LocationShowAsChart(AppState& state, Prompts& prompts, MainWindowLogic& window);
void DeleteLocation(AppState& state, Prompts& prompts, MainWindowLogic& window);
void DeleteLocationMeasurement(AppState& state, Prompts& prompts, MainWindowLogic& window);
void IncludeLocationMeasurement(AppState& state, Prompts& prompts, MainWindowLogic& window);
void EditLocationNote(AppState& state, Prompts& prompts);

void EditOctaveNote(AppState& state, Prompts& prompts, MainWindowLogic& window);
void DeleteOctave(AppState& state, Prompts& prompts, MainWindowLogic& window);
// Remembers the current snapshot; the next octave node selected is compared with it.
void CompareWithSnapshot(AppState& state, Prompts& prompts);

}  // namespace jx

#pragma once
// A location's readings as a table (view kind 10) or a chart (view kind 1).
#include <string>

#include "platform/prompts.h"

namespace jx {

struct AppState;
struct Location;

// What a pane command left on screen.
enum class PaneOutcome {
    Shown,      // the view is up to date; the status text is cleared
    Home,       // the node went away: the home page comes to the front
    Unchanged,  // the user said no, or nothing could be shown
};

// The location of the current location node; nullptr when there is none.
Location* CurrentLocation(AppState& state);
// Text of the current tree node, "" when it has none.
std::string CurrentNodeText(const AppState& state);

PaneOutcome ShowLocationTable(AppState& state, Prompts& prompts);
PaneOutcome ShowLocationChart(AppState& state, Prompts& prompts);

// "##0.00" followed by "um", in the user's decimal notation.
std::string LocationValueText(const AppState& state, double value);

// Removes a tree node and its parent too when it was the parent's only child.
void RemoveNodeAndLoneParent(AppState& state, const std::string& key);

}  // namespace jx

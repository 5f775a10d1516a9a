#pragma once
// The Cumulative Data grids: the selected record's per-axis parameters.

namespace jx {

struct AppState;

// Fills the Cumulative Data grids of tabs 2 and 6 alike.
void FillCumulativeGrids(AppState& state);

}  // namespace jx

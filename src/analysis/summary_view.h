#pragma once
// The log-information summary under the measurement grids.

namespace jx {

struct AppState;

// Rewrites the summary rich text for the selected record; line breaks are "\n".
void DisplaySummaryText(AppState& state);

}  // namespace jx

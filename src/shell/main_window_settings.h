#pragma once
#include "state/app_state.h"
#include "app/preferences_io.h"

namespace jx {

// The main window's load: geometry and version from "Settings", then every preference.
void ReadStartupSettings(AppState& state, const PreferenceContext& pc);
// The main window's unload: "Settings" (geometry unless minimized), "Toolbar", then every preference.
void WriteShutdownSettings(const AppState& state, const PreferenceContext& pc, bool minimized);

}  // namespace jx

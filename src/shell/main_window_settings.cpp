/*
 * Copies window settings, preferences, column lists and limits between the program state and the
 * store behind pc.
 */
#include "shell/main_window_settings.h"

namespace jx {

void ReadStartupSettings(AppState& state, const PreferenceContext& pc) {
    // Must come first: LoadPreferences needs the version read here.
    state.window = LoadWindowSettings(pc);
    LoadPreferences(pc, state.window.Version, state.prefs, state.catalogue, state.ColumnLists, state.ExposureLimits);
}

void WriteShutdownSettings(const AppState& state, const PreferenceContext& pc, bool minimized) {
    SaveWindowSettings(pc, state.window, !minimized);
    SavePreferences(pc, state.prefs, state.ColumnLists, state.ExposureLimits);
}

}  // namespace jx

#include "shell/startup.h"

#include "app/string_ids.h"
#include "app/locale_numbers.h"
#include "app/string_table.h"

namespace jx {

void BuildTables(AppState& state) {
    // The name tables are constant; only the edition's home page is looked up here.
    state.edition.HomePageUrl = LoadEditionString(state.edition, string_id::kHomePageAddress);
}

void Main(AppState& state, StartupHost& host) {
    state.edition = MakeEditionContext(host.ProductName());
    ProbeSeparators(host.UserLocale(), state.edition);
    state.edition.AppTitle = state.edition.AppName;
    host.SetApplicationTitle(state.edition.AppTitle);
    // The splash picture is deliberately not put on the clipboard: that would throw away what the user copied.
    host.ShowSplash(ProfileOf(state.edition.edition));
    BuildTables(state);
    state.SettingsMode = 1;
    state.SettingsDataFormat = 0;
    host.LoadMainWindow();
    host.SetMainCaption(state.edition.AppTitle);
    host.RefreshMenuState();
    host.CloseSplash();
    host.ShowMainWindow();
}

}  // namespace jx

#pragma once
#include <string>

#include "state/app_state.h"
#include "app/edition_profile.h"
#include "platform/locale.h"

namespace jx {

// The windows and platform services the start-up sequence drives.
class StartupHost {
public:
    virtual ~StartupHost() = default;
    virtual std::string ProductName() = 0;
    virtual Locale& UserLocale() = 0;
    virtual void SetApplicationTitle(const std::string& title) = 0;
    // Loads the borderless splash window with the edition's picture, shows and paints it.
    virtual void ShowSplash(const EditionProfile& profile) = 0;
    // The main window's load handler reads the geometry and all preferences.
    virtual void LoadMainWindow() = 0;
    virtual void SetMainCaption(const std::string& caption) = 0;
    virtual void RefreshMenuState() = 0;
    virtual void CloseSplash() = 0;
    virtual void ShowMainWindow() = 0;
};

// Fills the start-up tables that depend on the edition (HomePageUrl).
void BuildTables(AppState& state);
// The start-up sequence, in its order.
void Main(AppState& state, StartupHost& host);

}  // namespace jx

#pragma once
// The main window's side of the logic: which page the right-hand pane shows, which file commands
// are enabled, the caption and the Edit menus. The Qt window draws what this decides, so whole
// flows (open, click a node, close) run without a window.
#include <string>

#include "analysis/location_view.h"
#include "analysis/measurement_view.h"
#include "platform/main_window_services.h"
#include "settings/settings_dialog.h"
#include "tree/tree_updater.h"

namespace jx {

struct AppState;

// The location table and the chart area (location chart, octave chart, comparison) have pages
// of their own.
enum class RightPanePage { Home, Measurement, LocationTable, Chart };

// What the logic asks the window to draw.
class MainWindowView {
public:
    virtual ~MainWindowView() = default;
    virtual void ShowPage(RightPanePage page) = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    // Close, Print, Save, Save As and the toolbar's Print and Save.
    virtual void SetFileCommandsEnabled(bool enabled) = 0;
    virtual void ShowEditMenus(const EditMenus& menus) = 0;
    // Redraws the right-hand pane from the models and lays the window out.
    virtual void SizeControls() = 0;
    virtual void UpdateStatusText(const std::string& text) = 0;
};

class MainWindowLogic final : public MainWindowServices {
public:
    MainWindowLogic(AppState& state, ViewServices& services, MainWindowView& view)
        : state_(state), services_(services), view_(view), tree_(state, services.prompts, *this) {}

    void RefreshMenuState() override;
    void GoHome() override;
    void SetCaption(const std::string& caption) override;
    void ShowEditMenus(const EditMenus& menus) override;
    void ShowNodeView(NodeView view) override;

    // The tab strip: another tab chosen.
    void TabChosen(int tab);
    // View > "&Settings" and the home page's settings picture. Whatever the user answered, a
    // shown group is rebuilt afterwards, since its columns, units or limits may have changed.
    void ViewOptions(SettingsDialogRunner& runner, const SettingsServices& settings);
    // A location or octave command finished: show its page, or the home page when its node went.
    void ShowPane(PaneOutcome outcome, RightPanePage page);

    RightPanePage Page() const { return page_; }
    bool FileCommandsEnabled() const { return fileCommands_; }
    const std::string& Caption() const { return caption_; }
    const EditMenus& Menus() const { return menus_; }

private:
    void showPage(RightPanePage page);
    AppState& state_;
    ViewServices& services_;
    MainWindowView& view_;
    RightPanePage page_ = RightPanePage::Home;
    bool fileCommands_ = false;
    std::string caption_;
    EditMenus menus_;
    TreeUpdater tree_;
};

}  // namespace jx

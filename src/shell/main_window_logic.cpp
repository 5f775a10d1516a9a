#include "shell/main_window_logic.h"

#include "state/app_state.h"
#include "tree/tree_manager.h"

namespace jx {

void MainWindowLogic::showPage(RightPanePage page) {
    page_ = page;
    view_.ShowPage(page);
}

void MainWindowLogic::RefreshMenuState() {
    TreeModel& tree = state_.tree.tvTreeView;
    const bool nodes = tree.Count() > 0;
    if (!nodes) {
        tree.Clear();
        SetCaption(state_.edition.AppTitle);
    }
    fileCommands_ = nodes;
    view_.SetFileCommandsEnabled(nodes);
    state_.view.CurrentViewKind = 9;
    const std::string& kind = state_.gCurrentNodeKind;
    // Location and octave nodes have no view in this version: they show the home page.
    if (kind != "E") showPage(RightPanePage::Home);
    jx::ShowEditMenus(state_, *this);
    view_.SizeControls();
}

void MainWindowLogic::GoHome() {
    state_.ClearSelection();
    state_.gCurrentOctave = nullptr;
    state_.gCurrentNodeKey.clear();
    state_.view.CurrentViewKind = 9;
    showPage(RightPanePage::Home);
    jx::ShowEditMenus(state_, *this);
    view_.SizeControls();
    TreeModel& tree = state_.tree.tvTreeView;
    if (const std::string key = tree.SelectedKey(); !key.empty()) tree.SetSelected(key, false);
}

void MainWindowLogic::SetCaption(const std::string& caption) {
    caption_ = caption;
    view_.SetCaption(caption);
}

void MainWindowLogic::ShowEditMenus(const EditMenus& menus) {
    menus_ = menus;
    view_.ShowEditMenus(menus);
}

void MainWindowLogic::ShowNodeView(NodeView view) {
    if (view == NodeView::Measurement) {
        SetupMeasurementDisplay(state_, services_, 0, 0);
        showPage(RightPanePage::Measurement);
    } else {
        showPage(RightPanePage::Home);
    }
    view_.SizeControls();
}

void MainWindowLogic::ViewOptions(SettingsDialogRunner& runner, const SettingsServices& settings) {
    SettingsDialog dialog(state_, settings);
    dialog.Form_Load();
    runner.ShowModal(dialog);
    if (state_.gCurrentFolder && state_.gCurrentGroup && state_.gCurrentMeasurementIndex > 0 &&
        state_.gCurrentNodeKind == "E") {
        SetupMeasurementDisplay(state_, services_, 0, 0);
        view_.SizeControls();
    }
}

void MainWindowLogic::TabChosen(int tab) {
    state_.view.Display.SelectedTab = tab;
    view_.SizeControls();
}

}  // namespace jx

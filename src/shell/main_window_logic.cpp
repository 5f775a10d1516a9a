/*
 * Decides what the right-hand pane, the caption and the menus show, and passes each decision to
 * the view. The logic keeps its own copy of page, caption and menus, so it can be queried without
 * a window. CurrentViewKind in the shared state has to agree with the page, which is why it is set
 * next to the page changes here. SizeControls comes after the page and menus are settled, because
 * it redraws from them.
 */
#include "shell/main_window_logic.h"

#include "analysis/history_view.h"
#include "analysis/octave_view.h"
#include "state/app_state.h"
#include "tree/tree_manager.h"

namespace jx {

// The one place that changes page_, so the stored page and the view stay in step.
void MainWindowLogic::showPage(RightPanePage page) {
    page_ = page;
    view_.ShowPage(page);
}

void MainWindowLogic::RefreshMenuState() {
    TreeModel& tree = state_.tree.tvTreeView;
    const bool nodes = tree.Count() > 0;
    // An empty tree means no open data, so the caption returns to the plain program title.
    if (!nodes) {
        tree.Clear();
        SetCaption(state_.edition.AppTitle);
    }
    fileCommands_ = nodes;
    view_.SetFileCommandsEnabled(nodes);
    // Kept aside because the kind is reset to 9, the home page's value, and restored only if a
    // location or octave page stays up.
    const int16_t shownKind = state_.view.CurrentViewKind;
    state_.view.CurrentViewKind = 9;
    const std::string& kind = state_.workspace.currentNodeKind();
    if (kind != "E" && kind != "R" && kind != "S") showPage(RightPanePage::Home);
    // A location or octave view still on screen keeps its kind, so its menu reads as it shows.
    else if ((page_ == RightPanePage::LocationTable || page_ == RightPanePage::Chart) && shownKind != 20)
        state_.view.CurrentViewKind = shownKind;
    // The jx:: is needed: inside the class the member of the same name would hide the free
    // function.
    jx::ShowEditMenus(state_, *this);
    view_.SizeControls();
}

// The selection, octave and node key are cleared before the menus are worked out, so these no
// longer see the old node.
void MainWindowLogic::GoHome() {
    state_.workspace.ClearSelection();
    state_.workspace.ForgetOctave();
    state_.workspace.SetNodeKey("");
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
    // Every node kind without a view of its own (folder, grouping, type, the Locations and Octave
    // Bands nodes) shows the home page, so no other node's view stays under it.
    const std::string& kind = menus.kind;
    if (kind != "E" && kind != "R" && kind != "S") showPage(RightPanePage::Home);
    view_.ShowEditMenus(menus);
}

void MainWindowLogic::ShowNodeView(NodeView view) {
    Prompts& prompts = services_.prompts;
    switch (view) {
        case NodeView::Measurement:
            SetupMeasurementDisplay(state_, services_, 0, 0);
            showPage(RightPanePage::Measurement);
            break;
        // These cases return at once because ShowPane already calls SizeControls.
        case NodeView::Location: ShowPane(ShowLocationTable(state_, prompts), RightPanePage::LocationTable); return;
        case NodeView::Octave: ShowPane(ShowOctave(state_), RightPanePage::Chart); return;
        case NodeView::SnapshotComparison: ShowPane(CompareOctaves(state_, prompts), RightPanePage::Chart); return;
        case NodeView::None: showPage(RightPanePage::Home); break;
    }
    view_.SizeControls();
}

// An outcome other than Shown or Home leaves page and kind alone and only lays the window out
// again.
void MainWindowLogic::ShowPane(PaneOutcome outcome, RightPanePage page) {
    if (outcome == PaneOutcome::Shown) {
        showPage(page);
        view_.UpdateStatusText(" ");
    } else if (outcome == PaneOutcome::Home) {
        state_.view.CurrentViewKind = 9;
        showPage(RightPanePage::Home);
    }
    view_.SizeControls();
}

void MainWindowLogic::ViewOptions(SettingsDialogRunner& runner, const SettingsServices& settings) {
    SettingsDialog dialog(state_, settings);
    dialog.Load();
    runner.ShowModal(dialog);
    // Only a shown measurement group ("E" node) is rebuilt; other views are left as they are.
    if (state_.workspace.currentFolder() && state_.workspace.currentGroup() && state_.workspace.currentMeasurementIndex() > 0 &&
        state_.workspace.currentNodeKind() == "E") {
        SetupMeasurementDisplay(state_, services_, 0, 0);
        view_.SizeControls();
    }
}

void MainWindowLogic::TabChosen(int tab) {
    // The tab is stored first, then its contents are prepared, and the redraw comes last.
    state_.view.Display.SelectedTab = tab;
    PrepareHistoryTab(state_, services_.prompts, tab);
    view_.SizeControls();
}

}  // namespace jx

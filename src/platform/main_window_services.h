#pragma once
// What the tree and file commands ask of the main window. The window implements it; a program
// without a window (jentrix-cli) uses WindowlessServices.
#include <string>

namespace jx {

// The view a node click asks for.
enum class NodeView {
    None,
    Measurement,  // SetupMeasurementDisplay with tab 0, then the layout pass
    Location,
    Octave,
    SnapshotComparison,  // the two snapshots of Compare with Snapshot
};

// Which "&Edit" menu the menu bar shows, and how its items read.
struct EditMenus {
    std::string kind;              // node kind letter: "R", "S", "E", "T", "I", "H", or "" for none
    std::string newGroupCaption;   // "New " + GroupBy, for the type menu
    bool viewAllModesChecked = false;  // grouping menu
};

class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;
    virtual void RefreshMenuState() = 0;
    // Shows the home page in the right-hand pane.
    virtual void GoHome() = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void ShowEditMenus(const EditMenus& menus) = 0;
    virtual void ShowNodeView(NodeView view) = 0;
};

// For programs that have no window: there is nothing to refresh or show.
class WindowlessServices final : public MainWindowServices {
public:
    void RefreshMenuState() override {}
    void GoHome() override {}
    void SetCaption(const std::string&) override {}
    void ShowEditMenus(const EditMenus&) override {}
    void ShowNodeView(NodeView) override {}
};

}  // namespace jx

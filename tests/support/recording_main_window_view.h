#pragma once
// A main window view double that records what the main-window logic asks it to draw.
#include <string>
#include <vector>

#include "shell/main_window_logic.h"

namespace jx::test {

class RecordingView : public MainWindowView {
public:
    void ShowPage(RightPanePage p) override { pages.push_back(p); }
    void SetCaption(const std::string& c) override { caption = c; }
    void SetFileCommandsEnabled(bool e) override { fileCommands = e; }
    void ShowEditMenus(const EditMenus& m) override { menus = m; }
    void SizeControls() override { ++layouts; }
    void UpdateStatusText(const std::string& t) override { statusTexts.push_back(t); }
    std::vector<RightPanePage> pages;
    std::string caption;
    bool fileCommands = false;
    EditMenus menus;
    int layouts = 0;
    std::vector<std::string> statusTexts;
};

}  // namespace jx::test

#pragma once
// A main window double that records every request the logic makes of it.
#include <string>
#include <vector>

#include "platform/main_window_services.h"

namespace jx::test {

class RecordingWindow : public MainWindowServices {
public:
    void RefreshMenuState() override { ++menuRefreshes; }
    void GoHome() override { ++homes; }
    void SetCaption(const std::string& c) override { captions.push_back(c); }
    void ShowEditMenus(const EditMenus& m) override { editMenus.push_back(m); }
    void ShowNodeView(NodeView v) override { views.push_back(v); }

    int menuRefreshes = 0;
    int homes = 0;
    std::vector<std::string> captions;
    std::vector<EditMenus> editMenus;
    std::vector<NodeView> views;
};

}  // namespace jx::test

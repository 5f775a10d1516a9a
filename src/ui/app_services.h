#pragma once
#include <string>

#include "app/preferences_io.h"
#include "platform/file_system.h"
#include "platform/folder_browser.h"
#include "platform/help_viewer.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/shell.h"

namespace jx {

// The platform services the windows hand to the logic.
struct AppServices {
    SettingsStore& settings;
    Prompts& prompts;
    std::string programFolder;
    FileSystem& files;
    // Left empty, the main window uses the desktop's (tests hand in doubles).
    Shell* shell = nullptr;
    HelpViewer* help = nullptr;
    FolderBrowser* folders = nullptr;
};

}  // namespace jx

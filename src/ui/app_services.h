#pragma once
#include <string>

#include "app/preferences.h"
#include "platform/file_system.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"

namespace jx {

// The platform services the windows hand to the logic.
struct AppServices {
    SettingsStore& settings;
    Prompts& prompts;
    std::string programFolder;
    FileSystem& files;
};

}  // namespace jx

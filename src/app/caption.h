#pragma once
#include <string>

#include "platform/main_window_services.h"
#include "state/app_state.h"

namespace jx {

// The caption for the current folder's file; also handed to the window.
std::string DoCaption(AppState& state, MainWindowServices& window);

}  // namespace jx

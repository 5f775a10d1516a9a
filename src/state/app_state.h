#pragma once
// Everything program-wide, in one object that each test makes afresh.
#include <memory>
#include <string>

#include "state/field_catalogue.h"
#include "state/view_state.h"
#include "state/edition_context.h"
#include "state/preferences.h"
#include "state/download_state.h"
#include "state/file_state.h"
#include "state/paste_state.h"
#include "state/tree_state.h"
#include "state/workspace.h"

namespace jx {

struct AppState {
    EditionContext edition;

    Preferences prefs;
    WindowSettings window;
    FieldCatalogue catalogue;
    ColumnListTable ColumnLists;
    ExposureLimitsTable ExposureLimits{};

    Workspace workspace;

    // The settings dialog's remembered mode and data format.
    int SettingsMode = 1;
    int SettingsDataFormat = 0;

    DownloadState download;
    ViewState view;
    TreeState tree;
    FileState files;
    PasteState paste;
};

// "dd/mm/yy hh:mm:ss" of the current local time.
std::string MakeFileId();

}  // namespace jx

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
#include "model/folder.h"
#include "model/one_based.h"
#include "state/tree_state.h"

namespace jx {

struct AppState {
    EditionContext edition;

    Preferences prefs;
    WindowSettings window;
    FieldCatalogue catalogue;
    ColumnListTable ColumnLists;
    ExposureLimitsTable ExposureLimits{};

    OwnedList<clsFolder> gFolders;
    int gCurrentFolderIndex = 0;
    clsFolder* gCurrentFolder = nullptr;
    int gCurrentGroupIndex = 0;
    clsGroup* gCurrentGroup = nullptr;
    clsOctave* gCurrentOctave = nullptr;
    int gCurrentMeasurementIndex = 0;
    std::string gCurrentNodeKey;
    std::string gCurrentNodeKind;
    int gCurrentMeasurementType = 0;
    int gTreeIdCounter = 0;

    // The settings dialog's remembered mode and data format.
    int SettingsMode = 1;
    int SettingsDataFormat = 0;

    DownloadState download;
    ViewState view;
    TreeState tree;
    FileState files;
    PasteState paste;

    void ClearSelection() {
        gCurrentFolderIndex = 0;
        gCurrentGroupIndex = 0;
        gCurrentMeasurementIndex = 0;
        gCurrentFolder = nullptr;
        gCurrentGroup = nullptr;
        gCurrentNodeKind.clear();
    }
};

// Unique tree ids; the first is 1.
int NextTreeId(AppState& state);
// "dd/mm/yy hh:mm:ss" of the current local time.
std::string MakeFileId();

}  // namespace jx

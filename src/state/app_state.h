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

    OwnedList<Folder> folders;
    int currentFolderIndex = 0;
    Folder* currentFolder = nullptr;
    int currentGroupIndex = 0;
    Group* currentGroup = nullptr;
    OctaveSnapshot* currentOctave = nullptr;
    int currentMeasurementIndex = 0;
    std::string currentNodeKey;
    std::string currentNodeKind;
    int currentMeasurementType = 0;
    int treeIdCounter = 0;

    // The settings dialog's remembered mode and data format.
    int SettingsMode = 1;
    int SettingsDataFormat = 0;

    DownloadState download;
    ViewState view;
    TreeState tree;
    FileState files;
    PasteState paste;

    void ClearSelection() {
        currentFolderIndex = 0;
        currentGroupIndex = 0;
        currentMeasurementIndex = 0;
        currentFolder = nullptr;
        currentGroup = nullptr;
        currentNodeKind.clear();
    }
};

// Unique tree ids; the first is 1.
int NextTreeId(AppState& state);
// "dd/mm/yy hh:mm:ss" of the current local time.
std::string MakeFileId();

}  // namespace jx

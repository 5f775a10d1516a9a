#pragma once
// The group menu (mnuPopupGroup) as it reads when it opens.
#include <string>

namespace jx {

struct AppState;

struct GroupMenuState {
    std::string NewGroup, AddPicture, Rename, Delete, IncExc;
    bool NewGroupEnabled = false, AddPictureEnabled = false, RenameEnabled = false, DeleteEnabled = false,
         DelMeasureEnabled = false, CopyMeasureEnabled = false, PasteMeasureEnabled = false,
         IncExcEnabled = false, EditExposureEnabled = false, EditNoteEnabled = false;
    // Copy To Clipboard, Print Current View and Log Information follow no tab.
    bool CopyEnabled = true, PrintEnabled = true, LogInfoEnabled = true;
};

// frontTab: the measurement view's tab in front.
GroupMenuState OpenGroupMenu(const AppState& state, int frontTab);

}  // namespace jx

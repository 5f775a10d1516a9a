/*
 * Composes the caption from the edition's title and the current file name, storing it in the tree
 * state so both show the same text.
 */
#include "app/caption.h"

namespace jx {

std::string DoCaption(AppState& state, MainWindowServices& window) {
    const std::string& title = state.edition.AppTitle;
    const Folder* f = state.workspace.currentFolder();
    std::string caption =
        (f && !f->File->File_Name.empty()) ? title + " - " + f->File->File_Name : title + " - Untitled";
    state.tree.Caption = caption;
    window.SetCaption(caption);
    return caption;
}

}  // namespace jx

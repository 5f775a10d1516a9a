#pragma once
#include <cstdint>
#include <utility>

namespace jx {

struct clsFolder;
struct clsGroup;

// What Copy Measurement (or a drag from the Calculator grid) remembers for the next paste.
// Positions as the user chose them; the objects they named then, so a paste after the folder was
// closed, re-grouped or edited can tell that the positions now name something else.
struct PasteState {
    int gPasteSourceFolderIndex = 0;
    int gPasteSourceGroupIndex = 0;
    std::pair<int, int> gCopiedRange{0, 0};  // first and last row; 0 and 0 when nothing is remembered
    int gPasteSourceMeasurementIndex = 0;

    // Compared by address and tree id, never dereferenced unless still found in gFolders.
    const clsFolder* SourceFolder = nullptr;
    int16_t SourceFolderTreeId = 0;
    const clsGroup* SourceGroup = nullptr;

    bool HasRange() const { return gCopiedRange.first != 0 && gCopiedRange.second != 0; }
    void Forget() { *this = PasteState{}; }
};

}  // namespace jx

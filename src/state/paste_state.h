#pragma once
#include <cstdint>
#include <utility>

namespace jx {

struct Folder;
struct Group;

// What Copy Measurement (or a drag from the Calculator grid) remembers for the next paste.
// Positions as the user chose them; the objects they named then, so a paste after the folder was
// closed, re-grouped or edited can tell that the positions now name something else.
struct PasteState {
    int sourceFolderIndex = 0;
    int sourceGroupIndex = 0;
    std::pair<int, int> copiedRange{0, 0};  // first and last row; 0 and 0 when nothing is remembered
    int sourceMeasurementIndex = 0;

    // Compared by address and tree id, never dereferenced unless still found in folders.
    const Folder* SourceFolder = nullptr;
    int16_t SourceFolderTreeId = 0;
    const Group* SourceGroup = nullptr;

    bool HasRange() const { return copiedRange.first != 0 && copiedRange.second != 0; }
    void Forget() { *this = PasteState{}; }
};

}  // namespace jx

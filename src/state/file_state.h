#pragma once

namespace jx {

// Program-wide state of the open, save and close commands.
struct FileState {
    int NewFolderCount = 0;  // running number of File > New since start
};

}  // namespace jx

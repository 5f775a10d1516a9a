#pragma once
// Loads libRomwriter by absolute path: the program's own folder, or $JENTRIX_ROMWRITER.
#include <string>

#include "platform/flash_writer.h"

namespace jx {

class QtFlashWriterLoader : public FlashWriterLoader {
public:
    std::unique_ptr<FlashWriter> Load(FlashWriterLoadError& error) override;
    // Where Load looks.
    static std::string LibraryPath();
};

}  // namespace jx

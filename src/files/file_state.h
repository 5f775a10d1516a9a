#pragma once

namespace jx {

// Program-wide state of the open, save and close commands.
struct FileState {};

}  // namespace jx

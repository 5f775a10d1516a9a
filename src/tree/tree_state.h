#pragma once

namespace jx {

// Program-wide state of the folder tree and the editing commands.
struct TreeState {};

}  // namespace jx

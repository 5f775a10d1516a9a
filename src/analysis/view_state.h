#pragma once

namespace jx {

// Program-wide state of what the right-hand pane shows and the running group totals.
struct ViewState {};

}  // namespace jx

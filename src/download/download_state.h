#pragma once

namespace jx {

// Program-wide state of the serial conversation and the remembered download choices.
struct DownloadState {};

}  // namespace jx

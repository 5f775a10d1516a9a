#pragma once
// The two fetches of an update: the version list and the firmware file.
#include <string>

#include "firmware/update_firmware.h"

namespace jx {

struct TransferOutcome {
    enum Kind { Done, Failed, Cancelled } kind = Done;
    std::string message;
};

// Largest version list and firmware file taken; anything bigger is not what the server should send.
inline constexpr std::size_t kMaxVersionListBytes = 1u << 20;
inline constexpr std::size_t kMaxFirmwareFileBytes = 64u << 20;
inline constexpr std::size_t kChunkBytes = 1024;

// The version list's text from the firmware server (status 200 only).
TransferOutcome FetchVersionList(FirmwareServices& s, std::string& body);
// Fetches `location` whole into `file`, showing the share received; only a complete body
// (status 200 or 206, as long as its Content-Length) counts as done.
TransferOutcome DownloadFirmware(FirmwareServices& s, FirmwareUpdateModel& m, const std::string& location,
                                 const std::string& file);

}  // namespace jx

#pragma once
// The flash image to the meter: the flash writer's conversion, then the blocks over the serial link.
#include <string>

#include "firmware/update_firmware.h"

namespace jx {

inline constexpr std::size_t kFirmwareBlockBytes = 136;
inline constexpr const char* kLineSettings = "115200,N,8,1";
inline constexpr const char* kDownloadedFile = "firmware_update";
inline constexpr const char* kImageFile = "NewFile.txt";

struct UploadOutcome {
    UpdateResult result = UpdateResult::Complete;
    // Shown as a warning; empty after a cancel.
    std::string message;
    // Something was sent to the meter: its old firmware may be gone.
    bool meterTouched = false;
};

// Converts `folder`'s "firmware_update" into "NewFile.txt" and streams it. The image is made and
// checked before the meter is told anything, so a file that cannot be used leaves it untouched.
UploadOutcome UploadFirmware(FirmwareServices& s, FirmwareUpdateModel& m, const std::string& folder);

// The share of the image sent once the block at `offset` is through, as the upload bar shows it.
int BlockProgress(std::size_t length, std::size_t offset);

}  // namespace jx

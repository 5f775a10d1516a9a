#pragma once
#include <string>

namespace jx {

// Program-wide state of the serial conversation and the remembered download choices.
struct DownloadState {
    // Identity of the last identified meter (decimal texts; DeviceProduct "*code" or "").
    std::string FirmwareVersion;
    std::string DeviceModel;
    std::string DeviceProduct;
    std::string DeviceSerialNumber;

    bool bCancelDownload = false;
    bool bMeterResponded = false;

    // Download dialog choices, kept for the session only.
    bool bMergeFolders = true;
    bool bCombineLogs = true;

    // A conversation holds the port; no second one may start.
    bool bConversationActive = false;
};

}  // namespace jx

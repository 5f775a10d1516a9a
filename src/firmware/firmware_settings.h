#pragma once
// Where the firmware comes from: the "Settings" values of the settings store.
#include <string>

#include "platform/settings_store.h"

namespace jx {

inline constexpr const char* kDefaultFirmwareServer = "https://firmware.example.com";

struct FirmwareSettings {
    // "FirmwareServer": scheme, host and port of the firmware server.
    std::string server = kDefaultFirmwareServer;
    // "FirmwareCaCertificates": a PEM file of authorities trusted besides the system's (a company's
    // own server); empty for none.
    std::string caCertificates;
};

FirmwareSettings ReadFirmwareSettings(SettingsStore& store, const std::string& appName);

}  // namespace jx

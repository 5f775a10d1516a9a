/*
 * Reads the firmware server and the extra certificate file from the settings store, replacing an
 * empty server value with the default address.
 */
#include "firmware/firmware_settings.h"

namespace jx {

FirmwareSettings ReadFirmwareSettings(SettingsStore& store, const std::string& appName) {
    FirmwareSettings s;
    s.server = store.GetSetting(appName, "Settings", "FirmwareServer", kDefaultFirmwareServer);
    if (s.server.empty()) s.server = kDefaultFirmwareServer;
    s.caCertificates = store.GetSetting(appName, "Settings", "FirmwareCaCertificates", "");
    return s;
}

}  // namespace jx

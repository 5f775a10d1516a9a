/*
 * Builds the device list from the setting's text or, when that is blank, from the ports passed in,
 * then cuts it to kMaxPorts.
 */
#include "platform/port_table.h"

#include <algorithm>

#include "model/text_trim.h"

namespace jx {

namespace {

constexpr std::size_t kMaxPorts = 255;

}  // namespace

PortTable BuildPortTable(const std::string& serialPortsSetting, std::vector<std::string> systemPorts) {
    PortTable table;
    if (!Trim(serialPortsSetting, " \t").empty()) {
        std::size_t start = 0;
        for (;;) {
            const auto end = serialPortsSetting.find(';', start);
            // An empty piece is kept as "" so that later devices keep their numbers: "a;;b" makes
            // b port 3. Without a further semicolon end is npos, and substr takes the whole rest.
            table.push_back(Trim(std::string_view(serialPortsSetting).substr(start, end - start), " \t"));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    } else {
        // The meter hangs on a USB virtual COM port; the built-in ports each cost a silent wait.
        auto usb = [](const std::string& device) {
            const auto slash = device.find_last_of('/');
            const std::string name = slash == std::string::npos ? device : device.substr(slash + 1);
            return name.rfind("ttyUSB", 0) == 0 || name.rfind("ttyACM", 0) == 0;
        };
        std::sort(systemPorts.begin(), systemPorts.end(), [&](const std::string& a, const std::string& b) {
            if (usb(a) != usb(b)) return usb(a);
            // Plain text order, so ttyUSB10 comes before ttyUSB2.
            return a < b;
        });
        table = std::move(systemPorts);
    }
    // Cutting after the sort means USB ports are the last to be dropped.
    if (table.size() > kMaxPorts) table.resize(kMaxPorts);
    return table;
}

PortTable ReadPortTable(SettingsStore& store, const std::string& appName, std::vector<std::string> systemPorts) {
    return BuildPortTable(store.GetSetting(appName, "Settings", "SerialPorts", ""), std::move(systemPorts));
}

}  // namespace jx

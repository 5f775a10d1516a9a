/*
 * Builds the list of serial port names from the user's setting or, when that is blank, from the
 * sorted ports the system reports; ReadPortTable fetches the setting and hands it to
 * BuildPortTable.
 */
#include "download/port_table.h"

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
            // "COM3; COM7" gives two entries. An empty piece between semicolons stays as an empty
            // entry, so later ports keep their positions.
            table.push_back(Trim(std::string_view(serialPortsSetting).substr(start, end - start), " \t"));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    } else {
        std::sort(systemPorts.begin(), systemPorts.end());
        table = std::move(systemPorts);
    }
    if (table.size() > kMaxPorts) table.resize(kMaxPorts);
    return table;
}

PortTable ReadPortTable(SettingsStore& store, const std::string& appName, std::vector<std::string> systemPorts) {
    return BuildPortTable(store.GetSetting(appName, "Settings", "SerialPorts", ""), std::move(systemPorts));
}

}  // namespace jx

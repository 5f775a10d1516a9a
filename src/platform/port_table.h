#pragma once
// Which device each port number 1..255 stands for.
#include <string>
#include <vector>

#include "platform/settings_store.h"

namespace jx {

// Entry k-1 is the device of port k ("" for none); at most 255 entries.
using PortTable = std::vector<std::string>;

// The configured list (device paths separated by ";") wins; otherwise the system's ports, USB serial
// ports (ttyUSB*, ttyACM*) first, each part in name order.
PortTable BuildPortTable(const std::string& serialPortsSetting, std::vector<std::string> systemPorts);
// The "SerialPorts" value of section "Settings".
PortTable ReadPortTable(SettingsStore& store, const std::string& appName, std::vector<std::string> systemPorts);

}  // namespace jx

/*
 * Loads the serial port and HTTP routines from a shared library on first need and gives every
 * caller the same table, whose methods wrap the raw pointers.
 */
#include "qt_platform/link_module.h"

#include "qt_platform/program_module.h"

namespace jx {

std::vector<std::string> LinkModule::SystemSerialPorts() const {
    std::vector<std::string> ports;
    systemPorts(&ports);
    return ports;
}

LinkModule LoadLinkModuleFrom(const std::string& path, std::string* error) {
    const auto r = LoadModuleRoutines(path, "serial port and network",
                                      {"jx_link_serial_port", "jx_link_system_ports", "jx_link_http_client"}, error);
    if (r.empty()) return {};
    LinkModule m;
    // Each index must match the name's place in the list above, since the casts check nothing.
    m.makeSerialPort = reinterpret_cast<decltype(m.makeSerialPort)>(r[0]);
    m.systemPorts = reinterpret_cast<decltype(m.systemPorts)>(r[1]);
    m.makeHttpClient = reinterpret_cast<decltype(m.makeHttpClient)>(r[2]);
    return m;
}

const LinkModule* LoadLinkModule(std::string* error) {
    static const auto loaded = LoadProgramModule(LoadLinkModuleFrom, "libJentrixLink.so");
    if (error) *error = loaded.error;
    // One pointer answers for all three, as LoadLinkModuleFrom returns an empty table when loading
    // fails.
    return loaded.module.makeSerialPort ? &loaded.module : nullptr;
}

}  // namespace jx

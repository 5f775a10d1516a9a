#include "qt_platform/link_module.h"

#include <QDir>
#include <QLibrary>

#include "qt_platform/program_folders.h"

namespace jx {

std::vector<std::string> LinkModule::SystemSerialPorts() const {
    std::vector<std::string> ports;
    systemPorts(&ports);
    return ports;
}

LinkModule LoadLinkModuleFrom(const std::string& path, std::string* error) {
    QLibrary library(QString::fromStdString(path));
    if (!library.load()) {
        *error = "The serial port and network module could not be loaded: " + library.errorString().toStdString();
        return {};
    }
    LinkModule m;
    m.makeSerialPort = reinterpret_cast<decltype(m.makeSerialPort)>(library.resolve("jx_link_serial_port"));
    m.systemPorts = reinterpret_cast<decltype(m.systemPorts)>(library.resolve("jx_link_system_ports"));
    m.makeHttpClient = reinterpret_cast<decltype(m.makeHttpClient)>(library.resolve("jx_link_http_client"));
    if (!m.makeSerialPort || !m.systemPorts || !m.makeHttpClient) {
        *error = "The serial port and network module " + path + " lacks its routines.";
        return {};
    }
    error->clear();
    return m;
}

const LinkModule* LoadLinkModule(std::string* error) {
    struct Loaded {
        LinkModule module;
        std::string error;
    };
    static const Loaded loaded = [] {
        Loaded l;
        const QString path = QDir(QString::fromStdString(ProgramLibraryFolder())).filePath("libJentrixLink.so");
        l.module = LoadLinkModuleFrom(path.toStdString(), &l.error);
        return l;
    }();
    if (error) *error = loaded.error;
    return loaded.module.makeSerialPort ? &loaded.module : nullptr;
}

}  // namespace jx

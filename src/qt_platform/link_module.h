#pragma once
// The serial port and HTTP adapters of the windowed program, in the module libJentrixLink.so: loaded
// from the program's library folder on the first download, firmware update or port scan, so that Qt
// Serial Port and Qt Network are not loaded and bound before the first window. jentrix-cli and the
// tests link the adapters themselves.
#include <memory>
#include <string>
#include <vector>

#include "platform/http_client.h"
#include "qt_platform/link_port.h"

namespace jx {

struct LinkModule {
    LinkPort* (*makeSerialPort)() = nullptr;
    void (*systemPorts)(std::vector<std::string>*) = nullptr;
    HttpClient* (*makeHttpClient)(const std::string* caCertificates) = nullptr;

    std::unique_ptr<LinkPort> SerialPort() const { return std::unique_ptr<LinkPort>(makeSerialPort()); }
    std::vector<std::string> SystemSerialPorts() const;
    std::unique_ptr<HttpClient> Http(const std::string& caCertificates) const {
        return std::unique_ptr<HttpClient>(makeHttpClient(&caCertificates));
    }
};

// The module at `path`; all routines null, and the reason in `error`, when it cannot be loaded.
LinkModule LoadLinkModuleFrom(const std::string& path, std::string* error);
// The one from the program's library folder, loaded once; null when it cannot be, with the reason in
// `error` (the first attempt's reason at every later call).
const LinkModule* LoadLinkModule(std::string* error);

}  // namespace jx

// The routines libJentrixLink.so exports: the serial port and HTTP adapters made for the program, which
// loads the module by link_module.cpp when it first talks to a meter or a server.
#include <string>
#include <vector>

#include "qt_platform/qt_http_client.h"
#include "qt_platform/qt_serial_port.h"

extern "C" {

__attribute__((visibility("default"))) jx::LinkPort* jx_link_serial_port() { return new jx::QtSerialPort(); }

__attribute__((visibility("default"))) void jx_link_system_ports(std::vector<std::string>* ports) {
    *ports = jx::SystemSerialPorts();
}

__attribute__((visibility("default"))) jx::HttpClient* jx_link_http_client(const std::string* caCertificates) {
    return new jx::QtHttpClient(*caCertificates);
}

}

#pragma once
// The serial port as the Qt adapter offers it: the program reaches it through this interface, since
// the adapter lives in the link module (link_module.h).
#include "platform/port_table.h"
#include "platform/serial_port.h"

namespace jx {

class LinkPort : public SerialPort {
public:
    virtual void SetPortTable(PortTable table) = 0;
    virtual const PortTable& portTable() const = 0;
    // For the event pump: true at once when bytes came in since the last call, else waits for new ones;
    // false at once when the line cannot deliver any.
    virtual bool WaitForBytes(int maxWaitMs) = 0;
};

}  // namespace jx

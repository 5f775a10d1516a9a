#pragma once
// What the serial port's event codes mean, and the question an error event asks.
#include <string>

#include "platform/prompts.h"
#include "platform/serial_port.h"

namespace jx {

struct CommEventTexts {
    std::string eventText;  // line events; never shown
    std::string errorText;  // line errors; asked about
};

// Each event starts from empty texts, so one event never colours the next.
CommEventTexts CommEventText(int code);
// Beeps and asks about an error event; Cancel closes the port so a running conversation fails at its next step.
void HandleCommEvent(SerialPort& comm, Prompts& prompts, int code);

}  // namespace jx

/*
 * Sorts serial port codes into line events and line errors, and puts just the errors to the user.
 * The handler looks up both texts, returns at once when the error text is empty, and closes the
 * port on Cancel.
 */
#include "download/comm_events.h"

#include <map>

namespace jx {

CommEventTexts CommEventText(int code) {
    static const std::map<int, std::string> events = {
        {3, "Change in CTS Detected"}, {4, "Change in DSR Detected"}, {5, "Change in CD Detected"},
        {6, "The Phone is Ringing"},   {7, "End of File Detected"},
    };
    static const std::map<int, std::string> errors = {
        {1001, "Break Received"},         {1002, "CTS Timeout"},
        {1003, "DSR Timeout"},            {1004, "Framing Error"},
        {1006, "Overrun Error"},          {1007, "Carrier Detect Timeout"},
        {1008, "Receive Buffer Overflow"}, {1009, "Parity Error"},
        {1010, "Transmit Buffer Full"},   {1011, "Error retrieving DCB"},
    };
    CommEventTexts t;
    // Codes 1 and 2 leave both texts empty, so HandleCommEvent passes over them without a beep.
    if (code == 1 || code == 2) return t;
    if (const auto e = events.find(code); e != events.end()) {
        t.eventText = e->second;
    } else if (const auto r = errors.find(code); r != errors.end()) {
        t.errorText = r->second;
    } else {
        // A code in neither table, such as 1005, counts as an error and is asked about.
        t.errorText = "Unknown error or event";
    }
    return t;
}

void HandleCommEvent(SerialPort& comm, Prompts& prompts, int code) {
    const CommEventTexts t = CommEventText(code);
    if (t.errorText.empty()) return;
    prompts.Beep();
    if (prompts.MsgBox(t.errorText, MsgOkCancel, "Click Cancel to quit, OK to ignore.") == AnswerCancel) {
        try {
            if (comm.PortOpen()) comm.SetPortOpen(false);
        } catch (const SerialPortError&) {
        }
    }
}

}  // namespace jx

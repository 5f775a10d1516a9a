#pragma once
// How a download ended, with the words the user was shown.
#include <string>

namespace jx {

enum class DownloadOutcome {
    Downloaded,  // the chosen logs are filed in a folder (not yet saved)
    Cancelled,   // the user stopped it, or closed the log list without OK
    NoLogs,      // the meter holds none
    NoMeter,     // no meter answered on any port, or its identity could not be read
    Busy,        // another conversation holds the port: nothing was done
    Failed,      // the conversation or the filing failed
};

struct DownloadResult {
    DownloadOutcome outcome = DownloadOutcome::Downloaded;
    std::string message;  // the message box's text; "" when none was shown

    bool downloaded() const { return outcome == DownloadOutcome::Downloaded; }
};

// A link-level text ("" or a text beginning "ERROR") as a phase result: "" goes on, an error fails.
DownloadResult FromLinkText(const std::string& text);

}  // namespace jx

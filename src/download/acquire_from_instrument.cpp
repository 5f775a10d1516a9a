/*
 * Runs one download from start to finish: it refuses a second conversation, shows progress, looks
 * for a meter and hands over to the driver of its family. The driver's result goes back unchanged,
 * while a failed search is turned into a message for the user. Both paths close the progress
 * display.
 */
#include "download/acquire_from_instrument.h"

#include "app/string_ids.h"
#include "download/conversation_guard.h"
#include "state/app_state.h"
#include "app/string_table.h"
#include "download/comm_events.h"
#include "download/quadrix.h"
#include "download/solvane.h"

namespace jx {

DownloadResult AcquireFromInstrument(DownloadServices& s) {
    DownloadState& d = s.state.download;
    // Tested before the guard is made, so a refused call touches neither the port nor the progress
    // display.
    if (d.bConversationActive) return {DownloadOutcome::Busy, ""};
    ConversationGuard guard(s.state, s.host, s.window);

    const std::string identifying = LoadEditionString(s.state.edition, string_id::kIdentifyingInstrument);
    s.progress.SetText(identifying);
    s.progress.Show();
    // Clears a cancel left over from an earlier download.
    d.bCancelDownload = false;

    std::string message;
    if (FindInstrument(s.link, s.state.prefs.UsePort, message, NameEachPortIdentified(s.progress, identifying))) {
        DownloadResult result;
        // A product name that starts with an asterisk selects the Quadrix driver.
        if (d.DeviceProduct.rfind("*", 0) == 0) {
            QuadrixDriver driver(s);
            result = driver.DownloadData();
        } else {
            SolvaneDriver driver(s);
            result = driver.DownloadData();
        }
        if (result.downloaded()) s.host.UpdateStatusText(" ");
        s.progress.Close();
        return result;
    }
    s.progress.Close();
    DownloadResult failed{DownloadOutcome::NoMeter, IdentificationFailureText(s.state, message)};
    s.prompts.MsgBox(failed.message, MsgExclamation, "");
    return failed;
}

std::string IdentificationFailureText(const AppState& state, const std::string& message) {
    if (state.download.bMeterResponded)
        return message.empty() ? "Undefined error.  Could not get meter information" : message;
    return state.edition.AppTitle +
           " failed to connect to your instrument.  Please ensure your download cable is connected and try again.";
}

void InstallCommEventHandler(SerialPort& comm, Prompts& prompts) {
    // Both objects are captured by reference, so prompts must live as long as the handler stays
    // installed.
    comm.SetEventHandler([&comm, &prompts](int code) { HandleCommEvent(comm, prompts, code); });
}

}  // namespace jx

/*
 * Runs a download from the first status text to the closing message, leaving the reading, listing
 * and filing of logs to virtual methods. Errors are caught at two levels: those of the phases
 * become a Failed result that FinishDownload reports, while those outside them are reported here
 * with the driver's own prefix and suffix.
 */
#include "download/download_driver.h"

#include "app/string_ids.h"
#include "state/app_state.h"
#include "app/string_table.h"

namespace jx {

DownloadDriver::DownloadDriver(DownloadServices& services, std::string failurePrefix, std::string failureSuffix)
    : s_(services), failurePrefix_(std::move(failurePrefix)), failureSuffix_(std::move(failureSuffix)) {
    s_.progress.SetText(LoadEditionString(s_.state.edition, string_id::kInitialising));
    s_.progress.Show();
}

DownloadResult DownloadDriver::DownloadData() {
    try {
        s_.host.UpdateStatusText(" ");
        DownloadResult result;
        try {
            result = DownloadLogs();
        } catch (const std::exception& e) {
            result = {DownloadOutcome::Failed, FailureText(e, "ERROR - ")};
        }
        return FinishDownload(s_, result);
    } catch (const std::exception& e) {
        s_.progress.Close();
        try {
            if (s_.link.Comm.PortOpen()) s_.link.Comm.SetPortOpen(false);
        } catch (const SerialPortError&) {
        }
        DownloadResult failed{DownloadOutcome::Failed, FailureText(e, failurePrefix_) + failureSuffix_};
        s_.prompts.MsgBox(failed.message, MsgExclamation, "");
        return failed;
    }
}

DownloadResult DownloadDriver::DownloadLogs() {
    AcquireModel dialog(s_.state);
    DownloadResult result;
    try {
        result = ReadLogs();
        if (result.downloaded() && !s_.state.download.bCancelDownload) {
            ListLogs(dialog);
            // When ChooseLogs returns false the cancel flag is set, so FinishDownload reports a
            // cancel although `result` still says Downloaded.
            if (ChooseLogs(s_, dialog)) FileLogs(dialog);
        }
    } catch (...) {
        dialog.Close();
        throw;
    }
    dialog.Close();
    return result;
}

}  // namespace jx

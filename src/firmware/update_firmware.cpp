/*
 * Runs an instrument update from identification to the final message. UpdateInstrument finds the
 * meter and shows the window modally; Load then checks the version list and enables the button
 * only for newer firmware. The click downloads the file, uploads the image and stores a result,
 * which UpdateInstrument translates into its own outcome once the window has closed. The window,
 * the click and the transfers share the model, while the cancel flag lives in the application's
 * download state.
 */
#include "firmware/update_firmware.h"

#include "app/string_ids.h"
#include "app/string_table.h"
#include "firmware/firmware_transfer.h"
#include "firmware/firmware_upload.h"
#include "firmware/temp_folder.h"
#include "download/acquire_from_instrument.h"
#include "download/conversation_guard.h"
#include "state/app_state.h"

namespace jx {

void FirmwareUpdate::Load() {
    DownloadState& d = s_.state.download;
    model.mainMessageLabel = "Your instrument has firmware version " + d.FirmwareVersion;
    model.step1TitleLabel = "STEP 1 ";
    model.step1ContentLabel = "Ensure instrument battery is fully charged (re-programming may take up to 20 minutes)";
    model.step2TitleLabel = "STEP2";
    model.step2ContentLabel = "Click on 'Update' to begin. If Update is not available please see the green message box.";
    model.firmwareUpdateLabel.clear();
    model.downloadProgressBar = 0;
    model.uploadProgressBar = 0;
    model.cmdGetFirmwareEnabled = false;
    model.Changed();

    std::string list;
    const TransferOutcome fetched = FetchVersionList(s_, list);
    // After a cancel check_ keeps its initial outcome, NotReachable, so newer() is false and the
    // button stays disabled.
    if (fetched.kind == TransferOutcome::Cancelled) return;
    check_ = fetched.kind == TransferOutcome::Failed
                 ? NotReachable(fetched.message)
                 : CheckVersionList(list, DeviceWord(d.DeviceProduct), d.FirmwareVersion, s_.state.edition);
    // The outcome's own words first; why the list was of no use follows for whoever must fix it.
    model.updateNotificationLabel = check_.detail.empty() ? check_.text : check_.text + "\n" + check_.detail;
    model.cmdGetFirmwareEnabled = check_.newer();
    model.Changed();
}

void FirmwareUpdate::cmdGetFirmware_Click() {
    // One window runs at most one update: once a result is stored, whether success, failure or
    // cancel, further clicks do nothing.
    if (!check_.newer() || result_ != UpdateResult::NotRun) return;
    model.cmdGetFirmwareEnabled = false;
    model.downloadProgressBar = 0;
    model.downloadProgressLabel = "Downloaded 0%";
    model.uploadProgressBar = 0;
    model.Changed();

    // Common end of each path below. An empty message shows no box, as after a cancelled upload,
    // and the label for an unfinished update depends on whether the meter was touched.
    const auto finish = [this](UpdateResult result, const std::string& message, bool meterTouched) {
        if (!message.empty()) s_.prompts.MsgBox(message, MsgExclamation, "");
        result_ = result;
        if (result == UpdateResult::Complete) {
            model.firmwareUpdateLabel = kUpdateComplete;
            model.uploadProgressBar = 100;
        } else {
            model.firmwareUpdateLabel = meterTouched ? kUpdateFailedTouched : kUpdateFailedUntouched;
        }
        model.Changed();
    };

    // Removed, with both files, whatever happens below.
    const PrivateFolder folder;
    if (!folder.ok()) return finish(UpdateResult::Failed, folder.error(), false);
    const TransferOutcome downloaded =
        DownloadFirmware(s_, model, check_.chosen.Location, folder.path() + kDownloadedFile);
    // Nothing has been sent to the meter yet, so a failed or cancelled download reports it as
    // untouched and the label says the old firmware is still there.
    if (downloaded.kind != TransferOutcome::Done)
        return finish(downloaded.kind == TransferOutcome::Cancelled ? UpdateResult::Cancelled : UpdateResult::Failed,
                      downloaded.message, false);

    model.firmwareUpdateLabel = "Flash Uploading - Please Wait...";
    model.Changed();
    const UploadOutcome uploaded = UploadFirmware(s_, model, folder.path());
    finish(uploaded.result, uploaded.message, uploaded.meterTouched);
}

void FirmwareUpdate::cmdExit_Click() {
    s_.state.download.bCancelDownload = true;
    model.closed = true;
    model.Changed();
}

FirmwareResult UpdateInstrument(FirmwareServices& s, FirmwareWindowRunner& runner) {
    DownloadState& d = s.state.download;
    // Checked before the guard is constructed, so a refused call leaves the running conversation's
    // state alone.
    if (d.bConversationActive) return {FirmwareOutcome::Busy, ""};
    ConversationGuard guard(s.state, s.host, s.window);

    // Exit sets this flag; without the reset, a cancel from an earlier window would still be
    // standing when this search starts.
    d.bCancelDownload = false;
    // Identification takes seconds per silent port: the progress window lets the user cancel it.
    const std::string identifying = LoadEditionString(s.state.edition, string_id::kIdentifyingInstrument);
    s.progress.SetText(identifying);
    s.progress.Show();
    std::string message;
    const bool found =
        FindInstrument(s.link, s.state.prefs.UsePort, message, NameEachPortIdentified(s.progress, identifying));
    // The progress window may already be gone by now, so it is closed only if still loaded, and
    // before any message box or the update window appears.
    if (s.progress.loaded()) s.progress.Close();
    if (found) {
        // The search can succeed and still leave the port closed; that case is reported as a wrong
        // model, and the update window is not shown.
        if (!s.link.Comm.PortOpen()) {
            FirmwareResult wrong{FirmwareOutcome::WrongMeter, "No instrument or wrong model connected"};
            s.prompts.MsgBox(wrong.message, MsgInformation, "Error");
            return wrong;
        }
        FirmwareUpdate update(s);
        runner.ShowModal(update);
        switch (update.result()) {
            // NotRun means the window closed without a finished update, so the caller gets the
            // text of the version check instead of the update label.
            case UpdateResult::NotRun: return {FirmwareOutcome::Checked, update.check().text};
            case UpdateResult::Complete: return {FirmwareOutcome::Updated, update.model.firmwareUpdateLabel};
            case UpdateResult::Failed: return {FirmwareOutcome::Failed, update.model.firmwareUpdateLabel};
            case UpdateResult::Cancelled: return {FirmwareOutcome::Cancelled, update.model.firmwareUpdateLabel};
        }
    }
    // Reached when the search found no meter; each case of a found meter returns above.
    FirmwareResult failed{FirmwareOutcome::NoMeter, IdentificationFailureText(s.state, message)};
    s.prompts.MsgBox(failed.message, MsgExclamation, "");
    return failed;
}

}  // namespace jx

/*
 * Holds the steps the family drivers share: exchanges with the meter, placing logs in folders and
 * groups, and the closing of a download. The reading functions return "" or an error text, and a
 * cancel also gives "", so callers must look at bCancelDownload to tell it from success. That flag
 * is the common thread: the exchanges stop on it, ChooseLogs sets it, and FinishDownload ranks it
 * above any other outcome. Filing goes from DownloadFolder through PlaceLog to FinishFiling.
 */
#include "download/download_services.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "state/app_state.h"
#include "download/byte_conversions.h"
#include "model/folder.h"
#include "model/string_buffer.h"
#include "model/record_order.h"

namespace jx {

// Finds the number and wording by the exception's dynamic type. Types not tested for get number 5
// with their own what() text, while an out_of_range with prefix "ERROR - " gives "ERROR - 9:
// Subscript out of range".
std::string FailureText(const std::exception& e, const std::string& prefix) {
    int number = 5;
    std::string description = e.what();
    if (const auto* port = dynamic_cast<const SerialPortError*>(&e)) {
        number = port->number;
        description = port->description;
    } else if (dynamic_cast<const std::bad_alloc*>(&e)) {
        number = 7;
        description = "Out of memory";
    } else if (dynamic_cast<const std::out_of_range*>(&e)) {
        number = 9;
        description = "Subscript out of range";
    }
    return prefix + std::to_string(number) + ": " + description;
}

std::string ReadLogCount(DownloadServices& s, int& count) {
    count = 0;
    const std::string reply = SendCommand(s.link, MakeFrame(kCmdLogCount), 8);
    // The cancel is tested before the reply, so whatever came back from a stopped exchange is not
    // reported as an error.
    if (s.state.download.bCancelDownload) return "";
    if (IsErrorReply(reply)) return reply;
    const int32_t n = BytesToLong(ReplyPayload(reply));
    // The count is a 16-bit number on the meter's side.
    if (n > 32767 || n < -32768) return "ERROR - 6: Overflow";
    s.state.download.bMeterResponded = true;
    count = n;
    return "";
}

// Returns true only with a header of exactly `size` bytes. On false `header` is left as it was,
// and an empty `result` means a cancel, a filled one an error.
bool ReadLogHeader(DownloadServices& s, int logIndex, int32_t expected, std::size_t size, std::string& header,
                   std::string& result) {
    const std::string reply = SendCommand(s.link, MakeFrame(kCmdLogHeader, LongToBytes(logIndex)), expected);
    if (s.state.download.bCancelDownload) {
        result.clear();
        return false;
    }
    if (IsErrorReply(reply)) {
        result = reply;
        return false;
    }
    header = std::string(ReplyPayload(reply).substr(0, size));
    header.resize(size, '\0');
    return true;
}

namespace {

// A body cut short is no body.
std::string Abandon(std::string& body, std::string why) {
    body.clear();
    return why;
}

}  // namespace

// Checks the claimed length before anything is reserved or asked for, then fetches the body piece
// by piece. On a cancel or a bad reply the part already received is dropped, so `body` is either
// complete or empty.
std::string ReadLogBody(DownloadServices& s, int logIndex, int32_t reportedLength, int32_t bodyOffset,
                        std::string& body, bool showProgress) {
    body.clear();
    const int logNumber = logIndex + 1;
    // 64 bits: a claimed length near either end of the 32-bit range must neither wrap nor run for ever.
    const int64_t claimed = reportedLength;
    if (claimed > kMaxLogLength)
        return "ERROR Log " + std::to_string(logNumber) + " claims a length of " + std::to_string(claimed) +
               " bytes, more than any meter holds: the line may be noisy. Nothing was saved.";
    // Every log holds at least its header, so a claim this short is no log at all.
    if (claimed <= bodyOffset)
        return "ERROR Log " + std::to_string(logNumber) + " claims a length of " + std::to_string(claimed) +
               " bytes, too short to hold any data: the line may be noisy. Nothing was saved.";
    // The limit is 67108864 bytes for the logs together: after 60000000 claimed bytes, a log of
    // 8000000 is refused although it would fit alone.
    if (s.logBytesClaimed + claimed > kMaxLogLength)
        return "ERROR Log " + std::to_string(logNumber) + " claims a length of " + std::to_string(claimed) +
               " bytes, more than any meter holds beside the " + std::to_string(s.logBytesClaimed) +
               " bytes of the logs before it: the line may be noisy. Nothing was saved.";
    s.logBytesClaimed += claimed;
    int64_t offset = bodyOffset;
    int64_t remaining = std::max<int64_t>(0, claimed - offset);
    // Received into its place once, its length known up front.
    body.reserve(static_cast<std::size_t>(remaining));
    if (showProgress) s.progress.ShowBar(static_cast<int32_t>(remaining));
    while (remaining > 0) {
        // With a claim of 700 and an offset of 132, 568 bytes remain and are fetched as 255, 255
        // and 58 from offsets 132, 387 and 642.
        const int64_t chunk = std::min<int64_t>(255, remaining);
        const std::string reply = SendCommand(
            s.link, MakeFrame(kCmdLogData, LongToBytes(logIndex) + LongToBytes(static_cast<int32_t>(offset))),
            static_cast<int32_t>(chunk + 4));
        if (s.state.download.bCancelDownload) return Abandon(body, "");
        if (IsErrorReply(reply)) return Abandon(body, reply);
        // The reply's frame is waited for by its length alone: anything beyond it is not the log.
        if (static_cast<int64_t>(reply.size()) > chunk + 4)
            return Abandon(body, "ERROR The meter's reply to log " + std::to_string(logNumber) + " at offset " +
                                     std::to_string(offset) +
                                     " was longer than asked for: the line may be noisy. Nothing was saved.");
        body.append(ReplyPayload(reply));
        offset += chunk;
        remaining -= chunk;
        if (showProgress) s.progress.UpdateProgress(static_cast<int32_t>(body.size()));
    }
    if (showProgress) s.progress.HideBar();
    return "";
}

// Turns the phase result into the final one. A Downloaded phase keeps the default result with its
// empty message, so no box appears. The progress window and the port are closed before the message
// box, which would otherwise hold them open until answered.
DownloadResult FinishDownload(DownloadServices& s, DownloadResult phase) {
    DownloadResult result;
    if (s.state.download.bCancelDownload) {
        result = {DownloadOutcome::Cancelled, "Download function aborted"};
    } else if (phase.outcome == DownloadOutcome::Failed) {
        const std::string& text = phase.message;
        // Drops the six characters of "ERROR ", so "ERROR - 6: Overflow" is shown as "- 6:
        // Overflow". The min keeps substr from throwing on a shorter text.
        result = {DownloadOutcome::Failed, "Error Downloading Data:\r\n" + text.substr(std::min<std::size_t>(6, text.size()))};
    } else if (phase.outcome == DownloadOutcome::NoLogs) {
        result = {DownloadOutcome::NoLogs, "No log files exist on this instrument"};
    }
    s.progress.Close();
    try {
        if (s.link.Comm.PortOpen()) s.link.Comm.SetPortOpen(false);
    } catch (const SerialPortError&) {
    }
    if (!result.message.empty()) s.prompts.MsgBox(result.message, MsgExclamation, "");
    return result;
}

DownloadResult FromLinkText(const std::string& text) {
    // The default result has the outcome Downloaded, which lets the caller go on.
    if (text.empty()) return {};
    return {DownloadOutcome::Failed, text};
}

std::string UniqueGroupName(const Folder& folder, const std::string& name) {
    const auto taken = [&](const std::string& n) {
        for (const auto& g : folder.Groups)
            if (g.Name == n) return true;
        return false;
    };
    std::string candidate = name;
    // The counter rises until a name is free: with "Pump" and "Pump (1)" taken, the result is
    // "Pump (2)".
    for (int counter = 1; taken(candidate); ++counter) candidate = name + " (" + std::to_string(counter) + ")";
    return candidate;
}

// Looks for a group to join when `combine` is set, else adds one. `unitsClash` is set here but not
// cleared, so the caller must give it a starting value. The returned pointer refers to a group
// inside `folder`, which keeps owning it.
Placement PlaceLog(Folder& folder, const std::string& groupName, int16_t type, int16_t units,
                   int16_t integration, bool isQuadrix, bool combine, bool& unitsClash) {
    Placement p;
    if (combine) {
        for (auto& g : folder.Groups) {
            if (g.Name != groupName || g.iMeasurementType != type) continue;
            if (g.Units == units) {
                p.group = &g;
                break;
            }
            // The search goes on after a clash, because a later group of the same name and type
            // may have the right units. The flag stays set even then.
            unitsClash = true;
        }
    }
    if (p.group) {
        int32_t highest = 0;
        // Takes the highest number, not the count, so numbers 1, 2 and 5 lead to 6 and no number
        // in use is given twice. A group without records starts at 1.
        for (const auto& m : p.group->Measurements) highest = std::max(highest, m.Number);
        p.number = highest + 1;
        return p;
    }
    auto& g = folder.Groups.Add();
    g.Name = !combine || unitsClash ? UniqueGroupName(folder, groupName) : groupName;
    g.IsQuadrix = isQuadrix;
    g.Number = 1;
    g.iIntegration = integration;
    g.Units = units;
    g.iMeasurementType = type;
    p.group = &g;
    p.number = 1;
    return p;
}

// Reuses the current folder if merging is on and the folder is of the same family or has no
// groups. `merged` reports which way was taken, and FinishFiling needs it to send the right
// notification.
Folder& DownloadFolder(DownloadServices& s, bool quadrix, const std::string& newName, bool& merged) {
    AppState& st = s.state;
    Folder* current = st.workspace.currentFolder();
    if (st.download.bMergeFolders && current && (current->IsQuadrix == quadrix || current->Groups.Count() == 0)) {
        current->IsQuadrix = quadrix;
        // An empty folder (File > New) takes the family of what it receives, and so does its file when no
        // other folder of that file holds groups; otherwise the download could never be saved.
        bool fileEmpty = true;
        for (const auto& f : st.workspace.folders())
            if (f.File == current->File && f.Groups.Count() > 0) fileEmpty = false;
        if (fileEmpty) current->File->IsQuadrix = quadrix;
        merged = true;
        return *current;
    }
    merged = false;
    auto folder = std::make_unique<Folder>();
    folder->IsQuadrix = quadrix;
    folder->iTreeID = static_cast<int16_t>(st.workspace.NextTreeId());
    folder->File->FileId = std::to_string(st.workspace.NextTreeId());
    folder->File->IsQuadrix = quadrix;
    folder->File->File_Name.clear();
    folder->Name = newName;
    folder->GroupBy = st.prefs.GroupBy;
    // Ownership passes to the workspace here, so the caller gets a reference and must not delete
    // the folder.
    return st.workspace.AddFolder(std::move(folder));
}

bool ChooseLogs(DownloadServices& s, AcquireModel& dialog) {
    dialog.captionLabelVisible = true;
    s.progress.Hide();
    // Decided when the dialog appears: the user may have opened or chosen a folder while the logs were read.
    dialog.chkMergeFoldersEnabled = s.state.workspace.currentFolder() != nullptr;
    // Clears the outcome of an earlier showing, so that an old Confirmed cannot count as the
    // answer to this one.
    dialog.Reopen();
    s.dialogRunner.ShowModal(dialog);
    // A dialog that went away without OK was cancelled, however it went.
    if (dialog.outcome() != AcquireModel::Outcome::Confirmed) s.state.download.bCancelDownload = true;
    // Also false after an OK if the cancel flag had already been set.
    return !s.state.download.bCancelDownload;
}

}  // namespace jx

namespace jx {

// Expects the folder to be in the workspace already, since it is selected by its position there.
// Sorting comes before the notification, so whoever redraws on it finds groups and records in
// their final order.
void FinishFiling(DownloadServices& s, AcquireModel& dialog, Folder& folder, bool merged) {
    AppState& st = s.state;
    st.workspace.SelectFolder(st.workspace.PositionOf(&folder));
    SortGroups(folder);
    for (auto& group : folder.Groups) SortMeasurements(group.Measurements);
    folder.bViewAllModes = false;
    folder.File->DataSaved = false;
    st.workspace.NotifyFolderChanged(folder, merged ? FolderChange::GroupsChanged : FolderChange::Opened);
    dialog.Close();
}

}  // namespace jx

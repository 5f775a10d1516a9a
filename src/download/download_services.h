#pragma once
// Everything a download reaches, handed in so a whole download runs without windows.
#include <cstdint>
#include <string>

#include "download/acquire_model.h"
#include "download/download_result.h"
#include "download/download_host.h"
#include "download/progress_model.h"
#include "download/serial_link.h"
#include "platform/prompts.h"
#include "platform/main_window_services.h"

namespace jx {

struct AppState;
struct Folder;
struct Group;

struct DownloadServices {
    AppState& state;
    SerialLink& link;
    Prompts& prompts;
    ProgressModel& progress;
    AcquireDialogRunner& dialogRunner;
    DownloadHost& host;
    MainWindowServices& window;
    // What the logs of this download have claimed so far: together they live in one meter's memory.
    int64_t logBytesClaimed = 0;
};

// Log count exchange: "" with count set (0 or less: the meter holds no log), "" on cancel (count 0),
// or an error reply.
std::string ReadLogCount(DownloadServices& s, int& count);
// Reads the log body from `bodyOffset` to the header's reported length in chunks of at most 255 bytes.
// A length at or below the offset, a length above kMaxLogLength (alone, or with the lengths the
// download's earlier logs claimed), or a reply longer than its chunk fails the log with an error text
// naming it.
std::string ReadLogBody(DownloadServices& s, int logIndex, int32_t reportedLength, int32_t bodyOffset,
                        std::string& body, bool showProgress);
// The whole memory of the largest meter of either family: no log of it can be longer.
inline constexpr int64_t kMaxLogLength = int64_t{64} * 1024 * 1024;
// The header exchange: the payload padded to `size`, or an error/cancel result in `result`.
bool ReadLogHeader(DownloadServices& s, int logIndex, int32_t expected, std::size_t size, std::string& header,
                   std::string& result);

// Ends a driver's DownloadData: names the outcome (a cancel first), shows its message, closes the
// windows and the port.
DownloadResult FinishDownload(DownloadServices& s, DownloadResult phase);
// "ERROR - number: description" of a failure caught inside a download.
std::string FailureText(const std::exception& e, const std::string& prefix);

// Placing a log (Combine Logs, units clash, unique names): returns the group and the record's Number.
struct Placement {
    Group* group = nullptr;
    int32_t number = 1;
};
Placement PlaceLog(Folder& folder, const std::string& groupName, int16_t type, int16_t units,
                   int16_t integration, bool isQuadrix, bool combine, bool& unitsClash);
// A name no group of the folder has: name, "name (1)", "name (2)" ...
std::string UniqueGroupName(const Folder& folder, const std::string& name);

// The folder a download files into: the current one when merging is allowed, else a new one appended.
Folder& DownloadFolder(DownloadServices& s, bool quadrix, const std::string& newName, bool& merged);
// After filing: current folder, sorting, unsaved, tree rebuilt, dialog closed.
void FinishFiling(DownloadServices& s, AcquireModel& dialog, Folder& folder, bool merged);

// Shows the dialog with the drivers' common setup; false when the user cancelled.
bool ChooseLogs(DownloadServices& s, AcquireModel& dialog);

}  // namespace jx

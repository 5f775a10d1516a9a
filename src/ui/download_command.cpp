/*
 * Runs a download from the instrument and reports which folders gained records. Parts owns the
 * serial port, event pump, link and progress window as long as the command lives, and callers
 * borrow the link and progress model by reference. Run refreshes the port table, counts the
 * records of each folder, leaves the work to AcquireFromInstrument and then compares the counts.
 */
#include "ui/download_command.h"

#include <map>

#include "app/string_ids.h"
#include "state/app_state.h"
#include "app/string_table.h"
#include "download/acquire_from_instrument.h"
#include "platform/port_table.h"
#include "ui/acquire_dialog.h"
#include "ui/main_window.h"
#include "ui/progress_window.h"
#include "qt_platform/qt_event_pump.h"
#include "qt_platform/qt_serial_port.h"

namespace jx {
namespace {

int RecordCount(const Folder& folder) {
    int n = 0;
    for (const auto& g : folder.Groups) n += g.Measurements.Count();
    return n;
}

}  // namespace

// Members are built in the order of their declaration, not of the initialiser list. The pump takes
// the port's address, the link uses port and pump, and the progress window uses the progress
// model, so each must stay declared after what it depends on.
struct DownloadCommand::Parts {
    Parts(AppState& s, Prompts& p, SettingsStore& store, MainWindow& w)
        : state(s),
          prompts(p),
          settings(store),
          window(w),
          pump(&port),
          link{port, pump, pump, s.download},
          progress(s.download, LoadEditionString(s.edition, string_id::kDownloadProgressCaption), LoadEditionString(s.edition, string_id::kCancel)),
          progressWindow(progress, &w),
          runner(p, &w) {
        InstallCommEventHandler(port, p);
    }
    AppState& state;
    Prompts& prompts;
    SettingsStore& settings;
    MainWindow& window;
    QtSerialPort port;
    QtEventPump pump;
    SerialLink link;
    ProgressModel progress;
    ProgressWindow progressWindow;
    QtAcquireDialogRunner runner;
};

DownloadCommand::DownloadCommand(AppState& state, Prompts& prompts, SettingsStore& settings, MainWindow& window)
    : parts_(std::make_unique<Parts>(state, prompts, settings, window)) {}

DownloadCommand::~DownloadCommand() = default;

const PortTable& DownloadCommand::portTable() const { return parts_->port.portTable(); }
SerialLink& DownloadCommand::link() { return parts_->link; }
ProgressModel& DownloadCommand::progress() { return parts_->progress; }

void DownloadCommand::RefreshPortTable() {
    Parts& p = *parts_;
    // Read at every start: a port plugged in, or a list edited, while the program runs is found.
    if (!p.state.download.bConversationActive)
        p.port.SetPortTable(ReadPortTable(p.settings, p.state.edition.AppName, SystemSerialPorts()));
}

void DownloadCommand::Run() {
    RefreshPortTable();
    Parts& p = *parts_;
    DownloadServices services{p.state, p.link, p.prompts, p.progress, p.runner, p.window, p.window.logic()};
    // Keyed by address: a folder added by the download is missing here, and the comparison relies
    // on existing folders keeping their place in memory meanwhile.
    std::map<const Folder*, int> before;
    for (const auto& f : p.state.workspace.folders()) before[&f] = RecordCount(f);
    const DownloadResult result = AcquireFromInstrument(services);
    if (!onDownloaded || !result.downloaded()) return;
    std::vector<const Folder*> changed;
    // A folder that went from 3 records to 5 is reported, and so is a new one, even if empty. An
    // equal or lower count is not.
    for (const auto& f : p.state.workspace.folders())
        if (const auto it = before.find(&f); it == before.end() || it->second < RecordCount(f)) changed.push_back(&f);
    if (!changed.empty()) onDownloaded(changed);
}

}  // namespace jx

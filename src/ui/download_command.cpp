/*
 * Fetches records from the instrument over a serial port and reports which folders gained some.
 * Prepare() builds the port and everything tied to it once, in Parts; RefreshPortTable() and Run()
 * call it first and stop when it fails. Run() counts the records of each folder, lets
 * AcquireFromInstrument() do the transfer, then compares the counts.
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
#include "qt_platform/link_module.h"

namespace jx {
namespace {

int RecordCount(const Folder& folder) {
    int n = 0;
    for (const auto& g : folder.Groups) n += g.Measurements.Count();
    return n;
}

}  // namespace

// Members are built in the order declared: pump and link use the port, and progressWindow takes
// progress, so each must stay below what it refers to. The module is held by reference and has to
// outlive this.
struct DownloadCommand::Parts {
    Parts(const LinkModule& m, AppState& s, Prompts& p, MainWindow& w)
        : module(m),
          port(m.SerialPort()),
          pump(port.get()),
          link{*port, pump, pump, s.download},
          progress(s.download, LoadEditionString(s.edition, string_id::kDownloadProgressCaption), LoadEditionString(s.edition, string_id::kCancel)),
          progressWindow(progress, &w),
          runner(p, &w) {
        InstallCommEventHandler(*port, p);
    }
    const LinkModule& module;
    std::unique_ptr<LinkPort> port;
    QtEventPump pump;
    SerialLink link;
    ProgressModel progress;
    ProgressWindow progressWindow;
    QtAcquireDialogRunner runner;
};

DownloadCommand::DownloadCommand(AppState& state, Prompts& prompts, SettingsStore& settings, MainWindow& window)
    : state_(state), prompts_(prompts), settings_(settings), window_(window) {}

DownloadCommand::~DownloadCommand() = default;

bool DownloadCommand::Prepare() {
    // Only success is remembered: after a failed load the next call tries again, and shows the
    // message again if that fails too.
    if (parts_) return true;
    std::string error;
    const LinkModule* module = LoadLinkModule(&error);
    if (!module) {
        prompts_.MsgBox(error, MsgOkOnly | MsgCritical, "");
        return false;
    }
    parts_ = std::make_unique<Parts>(*module, state_, prompts_, window_);
    return true;
}

const PortTable& DownloadCommand::portTable() const {
    static const PortTable none;
    return parts_ ? parts_->port->portTable() : none;
}
SerialLink& DownloadCommand::link() { return parts_->link; }
ProgressModel& DownloadCommand::progress() { return parts_->progress; }

void DownloadCommand::RefreshPortTable() {
    if (!Prepare()) return;
    Parts& p = *parts_;
    // Read at every start: a port plugged in, or a list edited, while the program runs is found.
    if (!state_.download.bConversationActive)
        p.port->SetPortTable(ReadPortTable(settings_, state_.edition.AppName, p.module.SystemSerialPorts()));
}

void DownloadCommand::Run() {
    if (!Prepare()) return;
    RefreshPortTable();
    Parts& p = *parts_;
    DownloadServices services{state_, p.link, prompts_, p.progress, p.runner, window_, window_.logic()};
    std::map<const Folder*, int> before;
    for (const auto& f : state_.workspace.folders()) before[&f] = RecordCount(f);
    const DownloadResult result = AcquireFromInstrument(services);
    if (!onDownloaded || !result.downloaded()) return;
    // A folder that went from 3 records to 5 is listed, as is one missing from the earlier map,
    // even if empty; one with an equal or lower count is not. The end() test must come first,
    // since it->second needs a found entry.
    std::vector<const Folder*> changed;
    for (const auto& f : state_.workspace.folders())
        if (const auto it = before.find(&f); it == before.end() || it->second < RecordCount(f)) changed.push_back(&f);
    if (!changed.empty()) onDownloaded(changed);
}

}  // namespace jx

#include "ui/download_command.h"

#include <QSerialPortInfo>

#include "state/app_state.h"
#include "app/string_table.h"
#include "download/acquire_from_instrument.h"
#include "download/port_table.h"
#include "ui/frm_acquire.h"
#include "ui/frm_main.h"
#include "ui/frm_progress.h"
#include "qt_platform/qt_event_pump.h"
#include "qt_platform/qt_serial_port.h"

namespace jx {

struct DownloadCommand::Parts {
    Parts(AppState& s, Prompts& p, SettingsStore& settings, frmMain& w)
        : state(s),
          prompts(p),
          window(w),
          pump(&port),
          link{port, pump, pump, s.download},
          progress(s.download, LoadEditionString(s.edition, 3001), LoadEditionString(s.edition, 1065)),
          progressWindow(progress, &w),
          runner(p, &w) {
        std::vector<std::string> system;
        for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
            system.push_back(info.systemLocation().toStdString());
        port.SetPortTable(ReadPortTable(settings, s.edition.AppName, system));
        InstallCommEventHandler(port, p);
    }
    AppState& state;
    Prompts& prompts;
    frmMain& window;
    QtSerialPort port;
    QtEventPump pump;
    SerialLink link;
    ProgressModel progress;
    frmProgress progressWindow;
    QtAcquireDialogRunner runner;
};

DownloadCommand::DownloadCommand(AppState& state, Prompts& prompts, SettingsStore& settings, frmMain& window)
    : parts_(std::make_unique<Parts>(state, prompts, settings, window)) {}

DownloadCommand::~DownloadCommand() = default;

SerialLink& DownloadCommand::link() { return parts_->link; }
ProgressModel& DownloadCommand::progress() { return parts_->progress; }

void DownloadCommand::Run() {
    Parts& p = *parts_;
    DownloadServices services{p.state, p.link, p.prompts, p.progress, p.runner, p.window, p.window.logic()};
    AcquireFromInstrument(services);
}

}  // namespace jx

#pragma once
// What download and firmware need to talk to one meter without windows: the Qt event loop, the
// program state of this edition, the serial device named on the command line with its pump and
// link, answers on standard error and the progress texts.
#include <QCoreApplication>
#include <string>

#include "app/edition_profile.h"
#include "app/string_ids.h"
#include "app/string_table.h"
#include "cli/stderr_prompts.h"
#include "download/acquire_from_instrument.h"
#include "download/download_host.h"
#include "download/progress_model.h"
#include "download/serial_link.h"
#include "platform/main_window_services.h"
#include "qt_platform/qt_event_pump.h"
#include "qt_platform/qt_serial_port.h"
#include "state/app_state.h"
#include "tree/tree_updater.h"

namespace jx::cli {

// The download's window requests: nothing to show or switch off.
class WindowlessHost final : public DownloadHost {
public:
    void UpdateStatusText(const std::string&) override {}
    void SetConversationEntryPointsEnabled(bool) override {}
};

class MeterSession {
public:
    explicit MeterSession(const std::string& device)
        : port(PortTable{device}),
          pump(&port),
          link{port, pump, pump, state.download},
          progress(state.download, LoadEditionString(state.edition, string_id::kDownloadProgressCaption), LoadEditionString(state.edition, string_id::kCancel)) {
        // A line-error question is answered OK: the conversation then fails on its own if the line is gone.
        InstallCommEventHandler(port, prompts);
    }

private:
    struct EditionState : AppState {
        EditionState() {
            edition = MakeEditionContext(JENTRIX_PRODUCT_NAME);
            prefs.UsePort = 1;  // the one port of the table: the device named
        }
    };
    int argc_ = 1;
    char name_[12] = "jentrix-cli";
    char* argv_[2] = {name_, nullptr};

public:
    QCoreApplication app{argc_, argv_};
    EditionState state;
    QtSerialPort port;
    QtEventPump pump;
    SerialLink link;
    StderrPrompts prompts;
    ProgressModel progress;
    WindowlessHost host;
    WindowlessServices window;
    TreeUpdater tree{state, prompts, window};
};

}  // namespace jx::cli

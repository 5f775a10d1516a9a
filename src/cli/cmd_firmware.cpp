// jentrix-cli firmware: the Help menu's update without windows, for scripts and for tests.
#include <iostream>

#include "app/edition_profile.h"
#include "app/string_table.h"
#include "cli/cli_commands.h"
#include "cli/stderr_prompts.h"
#include "download/acquire_from_instrument.h"
#include "firmware/firmware_settings.h"
#include "firmware/update_firmware.h"
#include "platform/main_window_services.h"
#include "state/app_state.h"

#ifdef JENTRIX_CLI_HAS_QT
#include <QCoreApplication>

#include "cli/meter_session.h"
#include "qt_platform/qt_flash_writer.h"
#include "qt_platform/qt_http_client.h"
#include "qt_platform/qt_settings_store.h"
#endif

namespace jx::cli {

#ifdef JENTRIX_CLI_HAS_QT
namespace {

// Plays the window: the check, then Update unless only the check was asked for; progress on stdout.
class ConsoleWindow : public FirmwareWindowRunner {
public:
    explicit ConsoleWindow(bool checkOnly) : checkOnly_(checkOnly) {}
    // Runs to the end before it returns. Load comes first because check() is read right after it,
    // and checked and newer stay behind for CmdFirmware to turn into an exit code.
    void ShowModal(FirmwareUpdate& update) override {
        update.Load();
        const VersionCheck& check = update.check();
        // Both "a newer one exists" and "this is the latest" count as a check that worked; every
        // other outcome is a failure.
        checked = check.outcome == VersionOutcome::Newer || check.outcome == VersionOutcome::Latest;
        newer = check.newer();
        // A check that found no firmware is a failure: its words go to stderr.
        std::ostream& out = checked ? std::cout : std::cerr;
        out << (checked ? "" : "jentrix-cli: ") << check.text << "\n";
        if (!check.detail.empty()) out << (checked ? "" : "jentrix-cli: ") << check.detail << "\n";
        out.flush();
        // newer is already stored at this point, so the caller can read it even when nothing is
        // flashed.
        if (checkOnly_ || !newer) return;
        // The callback must be in place before the click, or the progress made during the update
        // would not be printed. It refers to this object and to update, so both must outlive any
        // change the model reports.
        update.model.changed = [this, &update] { Progress(update.model); };
        update.cmdGetFirmware_Click();
        if (update.result() == UpdateResult::Complete)
            std::cout << update.model.firmwareUpdateLabel << "\n";
        else
            std::cerr << "jentrix-cli: " << update.model.firmwareUpdateLabel << "\n";
    }
    bool checked = false, newer = false;

private:
    // Called on each reported change of the model, whichever field it was, so each text is
    // compared with the last one printed. Bar values 10, 10, 11 give two lines, not three.
    void Progress(const FirmwareUpdateModel& m) {
        if (m.downloadProgressLabel != lastDownload_) {
            lastDownload_ = m.downloadProgressLabel;
            std::cout << lastDownload_ << "\n";
        }
        // The bar counts only while the label has exactly this wording. If the label text changes
        // elsewhere, the percentages silently stop.
        if (m.uploadProgressBar != lastUpload_ && m.firmwareUpdateLabel == "Flash Uploading - Please Wait...") {
            lastUpload_ = m.uploadProgressBar;
            std::cout << "Flashed " << lastUpload_ << "%\n";
        }
        std::cout.flush();
    }
    bool checkOnly_;
    std::string lastDownload_;
    // Starts below any percentage, so a first value of 0 is printed as well.
    int lastUpload_ = -1;
};

}  // namespace
#endif

int CmdFirmware(const Args& args) {
#ifndef JENTRIX_CLI_HAS_QT
    (void)args;
    return Fail("firmware needs the serial port and HTTP adapters; this jentrix-cli was built without Qt");
#else
    const std::string device = Option(args, "--port");
    if (device.empty()) return Fail("usage: firmware --port DEVICE [--check] [--server URL] [--ca FILE]");

    // The session holds the QCoreApplication, so it is created before the Qt settings, HTTP and
    // flash objects and, being declared first, is destroyed after them.
    MeterSession session(device);
    AppState& state = session.state;
    QtSettingsStore store;
    // The stored settings serve as defaults and the options replace them in this local copy. That
    // has to happen before http takes the certificates and services takes the server.
    FirmwareSettings settings = ReadFirmwareSettings(store, state.edition.AppName);
    settings.server = Option(args, "--server", settings.server);
    settings.caCertificates = Option(args, "--ca", settings.caCertificates);

    QtHttpClient http(settings.caCertificates);
    QtFlashWriterLoader flashWriter;
    FirmwareServices services{state,           session.link, session.prompts, http,          flashWriter,
                              session.progress, session.host, session.window,  settings.server};

    const bool checkOnly = HasFlag(args, "--check");
    ConsoleWindow console(checkOnly);
    const FirmwareResult result = UpdateInstrument(services, console);
    // The finished transfers' replies go now, while the network stack that made them still runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Every message has been printed already.
    switch (result.outcome) {
        case FirmwareOutcome::Updated: return 0;
        case FirmwareOutcome::Checked:
            // A check that got no answer gives 2. With --check a working check gives 0 whether or
            // not there is something newer; without it, an instrument that already has the latest
            // firmware gives 1, so a script can tell that nothing was flashed.
            if (!console.checked) return 2;
            return checkOnly || console.newer ? 0 : 1;
        default: return 2;
    }
#endif
}

}  // namespace jx::cli

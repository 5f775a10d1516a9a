/*
 * Runs the instrument's firmware update on the serial link and progress model borrowed from the
 * download command. Run() has that command prepare them, reads the settings, makes an HTTP client
 * for this run and hands everything to UpdateInstrument(). The flash writer loader is kept in
 * Parts from one run to the next.
 */
#include "ui/firmware_command.h"

#include "firmware/firmware_settings.h"
#include "firmware/update_firmware.h"
#include "qt_platform/qt_flash_writer.h"
#include "qt_platform/link_module.h"
#include "state/app_state.h"
#include "ui/download_command.h"
#include "ui/main_window.h"
#include "ui/update_firmware_window.h"

namespace jx {

// Apart from the loader these are references, so the objects given to the constructor must outlive
// the command.
struct FirmwareCommand::Parts {
    AppState& state;
    Prompts& prompts;
    SettingsStore& settings;
    MainWindow& window;
    DownloadCommand& download;
    QtFlashWriterLoader flashWriter;
};

FirmwareCommand::FirmwareCommand(AppState& state, Prompts& prompts, SettingsStore& settings, MainWindow& window,
                                 DownloadCommand& download)
    : parts_(std::make_unique<Parts>(Parts{state, prompts, settings, window, download, {}})) {}

FirmwareCommand::~FirmwareCommand() = default;

void FirmwareCommand::Run() {
    Parts& p = *parts_;
    // Has to come first: link() and progress() below reach into what Prepare() makes. On failure
    // it has already told the user.
    if (!p.download.Prepare()) return;
    // Read at each run: a changed server or authority file takes effect without a restart.
    const FirmwareSettings settings = ReadFirmwareSettings(p.settings, p.state.edition.AppName);
    const std::unique_ptr<HttpClient> http = LoadLinkModule(nullptr)->Http(settings.caCertificates);
    p.download.RefreshPortTable();
    FirmwareServices services{p.state,  p.download.link(), p.prompts,      *http, p.flashWriter, p.download.progress(),
                              p.window, p.window.logic(),  settings.server};
    QtFirmwareWindowRunner runner(&p.window);
    UpdateInstrument(services, runner);
}

}  // namespace jx

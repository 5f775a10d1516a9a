#pragma once
// UpdateFirmwareWindow's logic: the version check on load, the Update and Exit buttons, and the Help
// menu entry that identifies the meter and shows the window.
#include <functional>
#include <string>

#include "download/download_host.h"
#include "download/progress_model.h"
#include "download/serial_link.h"
#include "firmware/version_list.h"
#include "platform/flash_writer.h"
#include "platform/http_client.h"
#include "platform/main_window_services.h"
#include "platform/prompts.h"

namespace jx {

struct AppState;

// What the window shows; the Qt window draws it after every change.
struct FirmwareUpdateModel {
    std::string Caption = "Update Instrument";
    std::string mainMessageLabel;
    std::string step1TitleLabel, step1ContentLabel, step2TitleLabel, step2ContentLabel;
    std::string updateNotificationLabel;
    int downloadProgressBar = 0;
    std::string downloadProgressLabel;
    int uploadProgressBar = 0;
    std::string firmwareUpdateLabel;
    bool cmdGetFirmwareEnabled = false;
    // Exit was pressed: the window closes.
    bool closed = false;

    std::function<void()> changed;
    void Changed() const {
        if (changed) changed();
    }
};

struct FirmwareServices {
    AppState& state;
    SerialLink& link;
    Prompts& prompts;
    HttpClient& http;
    FlashWriterLoader& flashWriter;
    ProgressModel& progress;
    DownloadHost& host;
    MainWindowServices& window;
    // The firmware server, "https://host[:port]".
    std::string server;
};

enum class UpdateResult { NotRun, Complete, Failed, Cancelled };

inline constexpr const char* kUpdateComplete = "Firmware update complete. Please restart instrument.";
inline constexpr const char* kUpdateFailedUntouched =
    "Firmware update failed. The instrument still holds its old firmware.";
inline constexpr const char* kUpdateFailedTouched =
    "Firmware update failed. The instrument must be updated again before it is used.";

class FirmwareUpdate {
public:
    explicit FirmwareUpdate(FirmwareServices& services) : s_(services) {}

    // The version check: fetches the list while the window stays responsive.
    void Load();
    void cmdGetFirmware_Click();
    void cmdExit_Click();

    FirmwareUpdateModel model;
    const VersionCheck& check() const { return check_; }
    UpdateResult result() const { return result_; }

private:
    FirmwareServices& s_;
    VersionCheck check_;
    UpdateResult result_ = UpdateResult::NotRun;
};

// Shows the window modally; the window calls Load once it is up.
class FirmwareWindowRunner {
public:
    virtual ~FirmwareWindowRunner() = default;
    virtual void ShowModal(FirmwareUpdate& update) = 0;
};

enum class FirmwareOutcome {
    Busy,        // another conversation holds the port: nothing was done
    NoMeter,     // no meter answered, or its identity could not be read
    WrongMeter,  // a meter answered, but not one this update serves
    Checked,     // the window showed the version check; nothing was flashed
    Updated,
    Failed,
    Cancelled,
};
struct FirmwareResult {
    FirmwareOutcome outcome = FirmwareOutcome::Checked;
    std::string message;  // what the user was told last
};

// Help > "&Update Instrument...". Does nothing while another conversation holds the port.
FirmwareResult UpdateInstrument(FirmwareServices& s, FirmwareWindowRunner& runner);

}  // namespace jx

#pragma once
// Help > Update Instrument: the HTTP client, flash writer and window the update needs, on the
// download command's serial port (the program has one).
#include <memory>

namespace jx {

struct AppState;
class DownloadCommand;
class MainWindow;
class Prompts;
class SettingsStore;

class FirmwareCommand {
public:
    FirmwareCommand(AppState& state, Prompts& prompts, SettingsStore& settings, MainWindow& window,
                    DownloadCommand& download);
    ~FirmwareCommand();
    void Run();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace jx

#pragma once
// The download command of the main window: the serial port, event pump, progress window and
// download dialog it needs, made on first use (with the link module that holds the port) and then
// alive for the whole run.
#include <functional>
#include <memory>
#include <vector>

#include "platform/port_table.h"

namespace jx {

struct AppState;
struct Folder;
struct SerialLink;
class MainWindow;
class ProgressModel;
class Prompts;
class SettingsStore;

class DownloadCommand {
public:
    DownloadCommand(AppState& state, Prompts& prompts, SettingsStore& settings, MainWindow& window);
    ~DownloadCommand();
    // File > Download, the toolbar's "Acquire" and the home page's download picture.
    void Run();
    // Makes the port and windows when first asked; false, the user told why, when the link module
    // cannot be loaded. link() and progress() need it done.
    bool Prepare();
    // Reads "SerialPorts" and the system's ports again (not while a conversation holds the port).
    void RefreshPortTable();
    // The table the last scan used (empty before the first).
    const PortTable& portTable() const;
    // The one serial port and progress window, shared with the firmware update.
    SerialLink& link();
    ProgressModel& progress();
    // After each download: the folders it made or added records to (none when nothing came).
    std::function<void(const std::vector<const Folder*>&)> onDownloaded;

private:
    struct Parts;
    AppState& state_;
    Prompts& prompts_;
    SettingsStore& settings_;
    MainWindow& window_;
    std::unique_ptr<Parts> parts_;
};

}  // namespace jx

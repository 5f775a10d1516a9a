#pragma once
// FileManager: opening and saving data files into and out of folders, and the File menu's
// New, Open, Save, Save As, Close and Close All.
#include <memory>
#include <string>
#include <vector>

#include "state/app_state.h"
#include "files/data_file_io.h"
#include "model/file.h"
#include "model/folder.h"
#include "platform/file_system.h"
#include "platform/prompts.h"
#include "platform/main_window_services.h"

namespace jx {

// Reads a .cd5, .cd3 or .cd8 file into new folders appended to folders and the tree; the last
// becomes current. False for any other name or a read that stopped early (folders read in full
// before the failure stay open). Shows no message.
bool OpenLinearFile(AppState& state, Prompts& prompts, MainWindowServices& window, const std::string& path);
bool OpenA8File(AppState& state, Prompts& prompts, MainWindowServices& window, const std::shared_ptr<DataFile>& file);

// OpenLinearFile in two halves, so that a window can read a large file on a worker thread: the read
// touches no program state; adding gives the file its id and puts its folders into folders and the tree.
struct FileRead {
    std::shared_ptr<DataFile> file;
    FolderReadResult result;
    bool readable = false;  // the name is a data file's and its bytes could be read
    std::string backup;     // read in part, and a save of it cut short left this backup
};
FileRead ReadFileForOpening(const std::string& path);
// A file read in part that has a backup of a save cut short is first offered to be put back.
bool AddFileRead(AppState& state, Prompts& prompts, MainWindowServices& window, FileRead read);

// Writes the folder at folders position `folderIndex` with every folder of its file.
bool SaveLinearFile(AppState& state, Prompts& prompts, FileSystem& files, int folderIndex);
bool SaveA8File(Prompts& prompts, FileSystem& files, const std::vector<Folder*>& folders, DataFile& file,
                const std::string& GroupBy);

// File > New: an empty folder "New n"; not made current.
void FileNew(AppState& state, Prompts& prompts, MainWindowServices& window);
// File > Open.
void OpenDataFile(AppState& state, Prompts& prompts, MainWindowServices& window);

enum SaveOrCloseAction : int { actSave = 1, actSaveAs = 2, actClose = 3, actCloseAll = 4 };
// True when the command completed.
bool SaveOrClose(AppState& state, Prompts& prompts, MainWindowServices& window, FileSystem& files, int action);

// Closing the main window: true when it may close (all saved, or the save offer went through).
bool MainWindowMayClose(AppState& state, Prompts& prompts, MainWindowServices& window, FileSystem& files);

}  // namespace jx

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

enum class OpenOutcome {
    Opened,
    NotADataFile,  // the name is no .cd3, .cd5 or .cd8
    Unreadable,    // the system could not read the bytes
    Incomplete,    // a field was missing or unreadable: the folders read in full before it are open
};
struct OpenResult {
    OpenOutcome outcome = OpenOutcome::Opened;
    std::string message;  // why, for the user; "" when opened
    bool opened() const { return outcome == OpenOutcome::Opened; }
};

// Reads a .cd5, .cd3 or .cd8 file into new folders appended to folders and the tree; the last
// becomes current. Shows no message: the caller says why a file did not open.
OpenResult OpenLinearFile(AppState& state, const std::string& path);
OpenResult OpenA8File(AppState& state, const std::shared_ptr<DataFile>& file);

// OpenLinearFile in two halves, so that a window can read a large file on a worker thread: the read
// touches no program state; adding gives the file its id and puts its folders into folders and the tree.
struct FileRead {
    std::string path;
    std::shared_ptr<DataFile> file;
    FolderReadResult result;
    OpenResult failure;  // NotADataFile or Unreadable; Opened when the bytes were read
    std::string backup;  // read in part, and a save of it cut short left this backup
};
FileRead ReadFileForOpening(const std::string& path);
// A file read in part that has a backup of a save cut short: asks whether to put the backup back,
// and if so gives the file's read after that.
FileRead OfferSaveBackup(Prompts& prompts, FileRead read);
OpenResult AddFileRead(AppState& state, FileRead read);
// The message box of a file that did not open.
void ShowOpenFailure(Prompts& prompts, const OpenResult& result);

enum class SaveOutcome {
    Saved,
    Refused,  // the file's folders cannot be written together (grouping, family): nothing written
    Failed,   // the system refused the write: the earlier file is as it was
};
struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Saved;
    std::string message;  // the message box's text; "" when saved
    bool saved() const { return outcome == SaveOutcome::Saved; }
};

// Writes the folder at folders position `folderIndex` with every folder of its file; a refusal or
// failure is shown.
SaveResult SaveLinearFile(AppState& state, Prompts& prompts, FileSystem& files, int folderIndex);
SaveResult SaveA8File(Prompts& prompts, FileSystem& files, const std::vector<Folder*>& folders, DataFile& file,
                const std::string& GroupBy);

// File > New: an empty folder "New n"; not made current.
void FileNew(AppState& state);
// File > Open.
void OpenDataFile(AppState& state, Prompts& prompts);

enum SaveOrCloseAction : int { actSave = 1, actSaveAs = 2, actClose = 3, actCloseAll = 4 };
// True when the command completed.
bool SaveOrClose(AppState& state, Prompts& prompts, MainWindowServices& window, FileSystem& files, int action);

// Closing the main window: true when it may close (all saved, or the save offer went through).
bool MainWindowMayClose(AppState& state, Prompts& prompts, MainWindowServices& window, FileSystem& files);

}  // namespace jx

#include "files/file_manager.h"

#include <exception>

#include "app/string_table.h"
#include "files/data_file_io.h"
#include "app/caption.h"
#include "model/error_text.h"
#include "tree/tree_manager.h"

namespace jx {
namespace {

// Reading twice within a second gives the same date-and-time id; a second file must not share
// it, or saving one file would write the folders of the other into it.
std::string UniqueFileId(const AppState& state) {
    const std::string base = MakeFileId();
    auto taken = [&](const std::string& id) {
        for (const auto& f : state.folders)
            if (f.File->FileId == id) return true;
        return false;
    };
    std::string id = base;
    for (int n = 2; taken(id); ++n) id = base + " #" + std::to_string(n);
    return id;
}

bool AddReadFolders(AppState& state, Prompts& prompts, MainWindowServices& window, FolderReadResult result) {
    for (auto& folder : result.folders) {
        folder->iTreeID = static_cast<int16_t>(NextTreeId(state));
        folder->bViewAllModes = false;
        folder->File->DataSaved = true;
        Folder& added = state.folders.Add(std::move(folder));
        BuildTree(state, prompts, window, added, false);
        state.currentFolder = &added;
        state.currentFolderIndex = state.folders.Count();
    }
    return result.complete;
}

// The file's bytes read in `layout`; not readable when the bytes cannot be had.
FileRead ReadAs(std::shared_ptr<DataFile> file, DataLayout layout) {
    FileRead read;
    read.file = std::move(file);
    std::shared_ptr<const std::string> bytes;
    try {
        bytes = std::make_shared<const std::string>(ReadFileBytes(read.file->File_Name));
    } catch (const std::exception&) {
        return read;
    }
    read.readable = true;
    read.result = ReadLayout(bytes, read.file, layout);
    return read;
}

// Writes the bytes over the file's name; a failure is shown and leaves the earlier file.
bool WriteShowingErrors(Prompts& prompts, FileSystem& files, const std::vector<Folder*>& folders, DataFile& file,
                        const std::string& bytes) {
    try {
        WriteFileReplacing(files, file.File_Name, bytes);
    } catch (const std::exception& e) {
        prompts.MsgBox(ErrorText(e), MsgCritical, "");
        return false;
    }
    // Folders of one file id were all written, whichever file object they hold.
    file.DataSaved = true;
    for (Folder* f : folders) {
        f->File->DataSaved = true;
        f->File->File_Name = file.File_Name;
    }
    return true;
}

std::vector<const Folder*> Const(const std::vector<Folder*>& folders) {
    return {folders.begin(), folders.end()};
}

std::string SaveFilter(const AppState& state, bool isQuadrix) {
    return state.edition.CompanyWord + (isQuadrix ? " Quadrix Linear Vibration Data Files (*.cd8)|*.cd8"
                                                  : " Linear Vibration Data Files (*.cd5)|*.cd5");
}

}  // namespace

FileRead ReadFileForOpening(const std::string& path) {
    const DataLayout layout = LayoutForReading(path);
    if (layout == DataLayout::None) return {};
    auto file = std::make_shared<DataFile>();
    file->File_Name = path;
    file->DataSaved = true;
    file->IsQuadrix = layout == DataLayout::A8;
    file->IsOldStyle = layout == DataLayout::OldLinear;
    FileRead read = ReadAs(std::move(file), layout);
    if (read.readable && !read.result.complete) read.backup = FindSaveBackup(path);
    return read;
}

bool AddFileRead(AppState& state, Prompts& prompts, MainWindowServices& window, FileRead read) {
    if (!read.readable) return false;
    if (!read.backup.empty()) {
        const std::string path = read.file->File_Name;
        const int answer = prompts.MsgBox(path + " is not a complete data file: a save of it was cut short. Its "
                                          "earlier contents were kept in " + read.backup +
                                          ".\r\n\r\nPut the earlier contents back and open them?",
                                          MsgYesNo | MsgQuestion, "");
        if (answer == AnswerYes) {
            try {
                RestoreSaveBackup(path);
                read = ReadFileForOpening(path);
            } catch (const std::exception& e) {
                prompts.MsgBox(ErrorText(e), MsgCritical, "");
            }
        }
    }
    read.file->FileId = UniqueFileId(state);
    return AddReadFolders(state, prompts, window, std::move(read.result));
}

bool OpenLinearFile(AppState& state, Prompts& prompts, MainWindowServices& window, const std::string& path) {
    return AddFileRead(state, prompts, window, ReadFileForOpening(path));
}

bool OpenA8File(AppState& state, Prompts& prompts, MainWindowServices& window, const std::shared_ptr<DataFile>& file) {
    FileRead read = ReadAs(file, DataLayout::A8);
    return read.readable && AddReadFolders(state, prompts, window, std::move(read.result));
}

bool SaveLinearFile(AppState& state, Prompts& prompts, FileSystem& files, int folderIndex) {
    Folder& folder = state.folders(folderIndex);
    DataFile& file = *folder.File;
    const std::string GroupBy = folder.GroupBy;
    std::vector<Folder*> folders;
    for (auto& f : state.folders)
        if (f.File->FileId == file.FileId) folders.push_back(&f);
    for (const Folder* f : folders)
        if (f->GroupBy != GroupBy) {
            prompts.MsgBox("All other folders in the file must be grouped in the same way as this folder (" + GroupBy + ")",
                           MsgExclamation, "Save error");
            return false;
        }
    // One file holds one family; a writer cannot write the other family's records.
    for (const Folder* f : folders)
        for (const auto& g : f->Groups)
            for (const auto& m : g.Measurements)
                if (m.IsA8() != file.IsQuadrix) {
                    prompts.MsgBox(file.IsQuadrix ? "Some folders of this file hold linear measurements, which an A(8) "
                                                    "data file cannot hold. Nothing was saved."
                                                  : "Some folders of this file hold A(8) measurements, which a linear "
                                                    "data file cannot hold. Nothing was saved.",
                                   MsgExclamation, "Save error");
                    return false;
                }
    if (file.IsQuadrix) return SaveA8File(prompts, files, folders, file, GroupBy);
    const DataLayout layout = LayoutForWriting(file.File_Name, false);
    return WriteShowingErrors(prompts, files, folders, file,
                              WriteLinearLayout(Const(folders), GroupBy, layout == DataLayout::OldLinear));
}

bool SaveA8File(Prompts& prompts, FileSystem& files, const std::vector<Folder*>& folders, DataFile& file,
                const std::string& GroupBy) {
    return WriteShowingErrors(prompts, files, folders, file, WriteA8Layout(Const(folders), file, GroupBy));
}

void FileNew(AppState& state, Prompts& prompts, MainWindowServices& window) {
    const int n = ++state.files.NewFolderCount;
    const std::string name = "New " + std::to_string(n);
    const int id = CreateTree(state, prompts, window, name, state.prefs.GroupBy);
    if (id == -1) return;
    auto folder = std::make_unique<Folder>();
    folder->iTreeID = static_cast<int16_t>(id);
    folder->Name = name;
    folder->GroupBy = state.prefs.GroupBy;
    folder->bViewAllModes = true;
    folder->File = std::make_shared<DataFile>();
    folder->File->DataSaved = false;
    state.folders.Add(std::move(folder));
}

void OpenDataFile(AppState& state, Prompts& prompts, MainWindowServices& window) {
    FileDialogRequest request;
    request.title = LoadEditionString(state.edition, 1034);
    request.filter = state.edition.CompanyWord + " Linear Vibration Data Files (*.cd3,*.cd5, *.cd8)|*.cd3;*.cd5; *.cd8";
    request.initialDir = state.prefs.DataPath;
    request.overwritePrompt = false;
    const auto chosen = prompts.OpenFileDialog(request);
    if (!chosen || chosen->path.empty()) return;
    OpenLinearFile(state, prompts, window, chosen->path);
}

bool SaveOrClose(AppState& state, Prompts& prompts, MainWindowServices& window, FileSystem& files, int action) {
    try {
        if (action != actCloseAll) {
            const std::string selected = state.tree.tvTreeView.SelectedKey();
            if (!selected.empty()) {
                const int position = FolderIndexFromNode(state, selected);
                if (position > 0) {
                    state.currentFolderIndex = position;
                    state.currentFolder = &state.folders(position);
                }
            }
            if (!state.currentFolder) {
                prompts.MsgBox(std::string("Please select a folder to ") + (action == actClose ? "close" : "save"),
                               MsgInformation, "");
                return false;
            }
        }
        std::vector<int> positions;
        if (action == actCloseAll)
            for (int i = 1; i <= state.folders.Count(); ++i) positions.push_back(i);
        else
            positions.push_back(state.currentFolderIndex);

        for (const int position : positions) {
            Folder& folder = state.folders(position);
            DataFile& file = *folder.File;
            bool write = true;
            bool ask = false;
            if (action == actSave) {
                ask = file.File_Name.empty();
            } else if (action == actSaveAs) {
                ask = true;
            } else if (file.DataSaved) {
                write = false;
            } else {
                const int answer = prompts.MsgBox("Your data has not been saved. Do you want to save now?",
                                                  MsgYesNoCancel | MsgQuestion,
                                                  action == actClose ? "Close File" : "Close All Files");
                if (answer == AnswerCancel) return false;
                write = answer == AnswerYes;
                ask = write && file.File_Name.empty();
            }
            if (ask) {
                FileDialogRequest request;
                request.title = LoadEditionString(state.edition, 1036);
                request.filter = SaveFilter(state, folder.IsQuadrix);
                request.initialDir = state.prefs.DataPath;
                request.overwritePrompt = true;
                const auto chosen = prompts.SaveFileDialog(request);
                if (!chosen || chosen->path.empty()) return false;
                const std::string id = file.FileId;
                const std::string name = NameReadableAs(chosen->path, file.IsQuadrix);
                for (auto& f : state.folders)
                    if (f.File->FileId == id) f.File->File_Name = name;
            }
            if (write && !SaveLinearFile(state, prompts, files, position)) return false;
        }

        if (action == actSave || action == actSaveAs) {
            DoCaption(state, window);
        } else if (action == actClose) {
            const int position = state.currentFolderIndex;
            TreeModel& tv = state.tree.tvTreeView;
            std::string key;
            for (int i = 1; i <= tv.Count() && key.empty(); ++i)
                if (FolderIndexFromNode(state, tv.Node(i).Key) == position) key = tv.Node(i).Key;
            if (key.empty()) {
                prompts.MsgBox("Error. System error failed to delete node from tree", MsgOkOnly, "");
                return false;
            }
            tv.Remove(key);
            state.folders.Remove(position);
            state.currentOctave = nullptr;
            if (state.folders.Count() > 0) {
                state.currentFolderIndex = 1;
                state.currentFolder = &state.folders(1);
                state.currentGroupIndex = 0;
                state.currentGroup = nullptr;
                state.currentMeasurementIndex = 0;
            } else {
                state.ClearSelection();
            }
            state.currentNodeKind.clear();
        } else {
            state.folders.Clear();
            state.tree.tvTreeView.Clear();
            state.currentOctave = nullptr;
            state.ClearSelection();
        }
        window.RefreshMenuState();
        return true;
    } catch (const std::exception& e) {
        prompts.MsgBox(ErrorText(e), MsgCritical, "");
        return false;
    }
}

bool MainWindowMayClose(AppState& state, Prompts& prompts, MainWindowServices& window, FileSystem& files) {
    bool saved = true;
    for (const auto& f : state.folders) saved = saved && f.File->DataSaved;
    return saved || SaveOrClose(state, prompts, window, files, actCloseAll);
}

}  // namespace jx

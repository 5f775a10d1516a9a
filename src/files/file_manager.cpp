/*
 * Moves data files between disk and the workspace's folders, and carries out the menu commands
 * built on that. Opening first reads the bytes into a DataFile and folders without touching
 * AppState, then gives the file its id and appends the folders. Saving gathers the folders that
 * share a FileId, checks that they fit together, and writes them as one file. FileId therefore
 * ties folders to a file, while DataSaved decides whether closing asks first. Folder positions
 * count from 1.
 */
#include "files/file_manager.h"

#include <exception>

#include "app/string_ids.h"
#include "app/string_table.h"
#include "files/data_file_io.h"
#include "app/caption.h"
#include "model/error_text.h"

namespace jx {
namespace {

// Reading twice within a second gives the same date-and-time id; a second file must not share
// it, or saving one file would write the folders of the other into it.
std::string UniqueFileId(const AppState& state) {
    const std::string base = MakeFileId();
    auto taken = [&](const std::string& id) {
        for (const auto& f : state.workspace.folders())
            if (f.File->FileId == id) return true;
        return false;
    };
    std::string id = base;
    // The first file keeps the plain id, the next gets " #2", then " #3". The loop ends because
    // the workspace holds finitely many ids.
    for (int n = 2; taken(id); ++n) id = base + " #" + std::to_string(n);
    return id;
}

OpenResult AddReadFolders(AppState& state, const std::string& path,
                          FolderReadResult result) {
    const bool opened = !result.folders.empty();
    for (auto& folder : result.folders) {
        // The tree id is taken before AddFolder and narrowed to 16 bits.
        folder->iTreeID = static_cast<int16_t>(state.workspace.NextTreeId());
        folder->bViewAllModes = false;
        folder->File->DataSaved = true;
        // The pointer is moved away here, so later steps must go through `added`.
        Folder& added = state.workspace.AddFolder(std::move(folder));
        state.workspace.NotifyFolderChanged(added, FolderChange::Opened);
        // Each folder is selected as it arrives, which leaves the last one current.
        state.workspace.SelectFolder(state.workspace.FolderCount());
    }
    if (result.complete) return {};
    // Incomplete makes opened() false even though the folders added above stay in the workspace,
    // so callers must not take a false result to mean that nothing changed.
    return {OpenOutcome::Incomplete, path + " is not a complete data file (" + result.fault + ")." +
                                         (opened ? " The folders before the fault are open." : "")};
}

// The file's bytes read in `layout`; not readable when the bytes cannot be had.
FileRead ReadAs(std::shared_ptr<DataFile> file, DataLayout layout) {
    FileRead read;
    // The path is copied before `file` is moved from, and is still there for messages if reading
    // fails.
    read.path = file->File_Name;
    read.file = std::move(file);
    std::shared_ptr<const std::string> bytes;
    try {
        // Only fetching the bytes is guarded. An exception that escapes ReadLayout goes to the
        // caller and does not become Unreadable.
        bytes = std::make_shared<const std::string>(ReadFileBytes(read.file->File_Name));
    } catch (const std::exception& e) {
        read.failure = {OpenOutcome::Unreadable, "Cannot read " + read.path + ": " + ErrorText(e)};
        return read;
    }
    read.result = ReadLayout(bytes, read.file, layout);
    return read;
}

// Writes the bytes over the file's name; a failure is shown and leaves the earlier file.
SaveResult WriteShowingErrors(Prompts& prompts, FileSystem& files, const std::vector<Folder*>& folders, DataFile& file,
                              const std::string& bytes) {
    try {
        WriteFileReplacing(files, file.File_Name, bytes);
    } catch (const std::exception& e) {
        // DataSaved is still untouched here, so after a failed write an unsaved file stays unsaved
        // and closing asks again.
        SaveResult failed{SaveOutcome::Failed, ErrorText(e)};
        prompts.MsgBox(failed.message, MsgCritical, "");
        return failed;
    }
    // Folders of one file id were all written, whichever file object they hold.
    file.DataSaved = true;
    for (Folder* f : folders) {
        f->File->DataSaved = true;
        // Folders with one FileId may hold separate DataFile objects. Without copying the name, a
        // later save started from another of these folders could go to a different path.
        f->File->File_Name = file.File_Name;
    }
    return {};
}

// A vector of Folder* does not convert to a vector of const Folder*, so the pointers are copied
// one by one; the folders themselves are not.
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
    if (layout == DataLayout::None) {
        FileRead none;
        none.path = path;
        none.failure = {OpenOutcome::NotADataFile, path + " is not a data file: its name must end in .cd3, .cd5 or .cd8."};
        return none;
    }
    auto file = std::make_shared<DataFile>();
    file->File_Name = path;
    file->DataSaved = true;
    // IsQuadrix set here later decides which measurements SaveLinearFile accepts and which writer
    // it uses.
    file->IsQuadrix = layout == DataLayout::A8;
    file->IsOldStyle = layout == DataLayout::OldLinear;
    FileRead read = ReadAs(std::move(file), layout);
    // A backup is looked for only when the bytes were read but the layout broke off. An unreadable
    // file gets no offer.
    if (read.failure.opened() && !read.result.complete) read.backup = FindSaveBackup(path);
    return read;
}

FileRead OfferSaveBackup(Prompts& prompts, FileRead read) {
    if (read.backup.empty()) return read;
    const int answer = prompts.MsgBox(read.path + " is not a complete data file: a save of it was cut short. Its "
                                      "earlier contents were kept in " + read.backup +
                                      ".\r\n\r\nPut the earlier contents back and open them?",
                                      MsgYesNo | MsgQuestion, "");
    // Declining returns the partial read unchanged, so AddFileRead can still open the folders that
    // came before the fault. A failed restore below does the same.
    if (answer != AnswerYes) return read;
    try {
        RestoreSaveBackup(read.path);
    } catch (const std::exception& e) {
        prompts.MsgBox(ErrorText(e), MsgCritical, "");
        return read;
    }
    // `read` still holds the cut-short contents, so the restored file is read afresh. The new read
    // is returned without a second offer.
    return ReadFileForOpening(read.path);
}

OpenResult AddFileRead(AppState& state, FileRead read) {
    // This test must come first: a NotADataFile read has a null `file`.
    if (!read.failure.opened()) return read.failure;
    // The id is chosen here and not during the read, because it must differ from those of the
    // folders open at this moment.
    read.file->FileId = UniqueFileId(state);
    return AddReadFolders(state, read.path, std::move(read.result));
}

void ShowOpenFailure(Prompts& prompts, const OpenResult& result) {
    if (!result.opened()) prompts.MsgBox(result.message, MsgExclamation, "");
}

OpenResult OpenLinearFile(AppState& state, const std::string& path) {
    return AddFileRead(state, ReadFileForOpening(path));
}

// Reads the file named in the caller's DataFile and keeps that object's FileId. It makes no new id
// and looks for no backup.
OpenResult OpenA8File(AppState& state, const std::shared_ptr<DataFile>& file) {
    FileRead read = ReadAs(file, DataLayout::A8);
    if (!read.failure.opened()) return read.failure;
    return AddReadFolders(state, read.path, std::move(read.result));
}

SaveResult SaveLinearFile(AppState& state, Prompts& prompts, FileSystem& files, int folderIndex) {
    Folder& folder = state.workspace.folder(folderIndex);
    DataFile& file = *folder.File;
    const std::string GroupBy = folder.GroupBy;
    std::vector<Folder*> folders;
    // Matches by FileId and not by object, so the list includes the starting folder and any folder
    // of the file that holds its own DataFile.
    for (auto& f : state.workspace.folders())
        if (f.File->FileId == file.FileId) folders.push_back(&f);
    // The writers take a single GroupBy for the whole file, so one differing folder refuses the
    // save. Both checks finish before any byte is written.
    for (const Folder* f : folders)
        if (f->GroupBy != GroupBy) {
            SaveResult refused{SaveOutcome::Refused,
                               "All other folders in the file must be grouped in the same way as this folder (" + GroupBy + ")"};
            prompts.MsgBox(refused.message, MsgExclamation, "Save error");
            return refused;
        }
    // One file holds one family; a writer cannot write the other family's records.
    for (const Folder* f : folders)
        for (const auto& g : f->Groups)
            for (const auto& m : g.Measurements)
                if (m.IsA8() != file.IsQuadrix) {
                    SaveResult refused{SaveOutcome::Refused,
                                       file.IsQuadrix ? "Some folders of this file hold linear measurements, which an A(8) "
                                                        "data file cannot hold. Nothing was saved."
                                                      : "Some folders of this file hold A(8) measurements, which a linear "
                                                        "data file cannot hold. Nothing was saved."};
                    prompts.MsgBox(refused.message, MsgExclamation, "Save error");
                    return refused;
                }
    if (file.IsQuadrix) return SaveA8File(prompts, files, folders, file, GroupBy);
    // For linear files the name picks the layout: an OldLinear result sets the writer's last
    // argument to true, and any other result sets it to false.
    const DataLayout layout = LayoutForWriting(file.File_Name, false);
    return WriteShowingErrors(prompts, files, folders, file,
                              WriteLinearLayout(Const(folders), GroupBy, layout == DataLayout::OldLinear));
}

SaveResult SaveA8File(Prompts& prompts, FileSystem& files, const std::vector<Folder*>& folders, DataFile& file,
                const std::string& GroupBy) {
    return WriteShowingErrors(prompts, files, folders, file, WriteA8Layout(Const(folders), file, GroupBy));
}

void FileNew(AppState& state) {
    // The counter rises even if the folder is turned down below, so after a refused "New 3" the
    // next one is "New 4".
    const int n = ++state.files.NewFolderCount;
    const std::string name = "New " + std::to_string(n);
    auto folder = std::make_unique<Folder>();
    folder->iTreeID = static_cast<int16_t>(state.workspace.NextTreeId());
    folder->Name = name;
    folder->GroupBy = state.prefs.GroupBy;
    folder->bViewAllModes = true;
    folder->File = std::make_shared<DataFile>();
    // Marked unsaved, so closing the new folder asks whether to save it.
    folder->File->DataSaved = false;
    // The notice comes before the folder is added, unlike when opening a file. A false answer
    // drops the folder, and the workspace never holds it.
    if (!state.workspace.NotifyFolderChanged(*folder, FolderChange::Created)) return;
    state.workspace.AddFolder(std::move(folder));
}

void OpenDataFile(AppState& state, Prompts& prompts) {
    FileDialogRequest request;
    request.title = LoadEditionString(state.edition, string_id::kOpenDatafileTitle);
    request.filter = state.edition.CompanyWord + " Linear Vibration Data Files (*.cd3,*.cd5, *.cd8)|*.cd3;*.cd5; *.cd8";
    request.initialDir = state.prefs.DataPath;
    request.overwritePrompt = false;
    const auto chosen = prompts.OpenFileDialog(request);
    // A cancelled dialog ends the command without a message.
    if (!chosen || chosen->path.empty()) return;
    // Runs from the inside out: read, offer the backup, add the folders, then show why the file
    // did not open fully. An incomplete file thus shows its message after its folders are in
    // place.
    ShowOpenFailure(prompts, AddFileRead(state, OfferSaveBackup(prompts, ReadFileForOpening(chosen->path))));
}

// Works in three stages: settle which folders are meant, save them where needed, then update or
// empty the workspace. A false return before the last stage means no folder was removed, though
// files written earlier in the loop stay written.
bool SaveOrClose(AppState& state, Prompts& prompts, MainWindowServices& window, FileSystem& files, int action) {
    try {
        if (action != actCloseAll) {
            const std::string selected = state.tree.tvTreeView.SelectedKey();
            if (!selected.empty()) {
                const int position = FolderIndexFromNode(state.workspace, selected);
                // The node selected in the tree overrides the current folder, so the command acts
                // on what the user sees highlighted. Without a matching folder the current one
                // stays.
                if (position > 0) state.workspace.SelectFolder(position);
            }
            if (!state.workspace.currentFolder()) {
                prompts.MsgBox(std::string("Please select a folder to ") + (action == actClose ? "close" : "save"),
                               MsgInformation, "");
                return false;
            }
        }
        std::vector<int> positions;
        if (action == actCloseAll)
            for (int i = 1; i <= state.workspace.FolderCount(); ++i) positions.push_back(i);
        else
            positions.push_back(state.workspace.currentFolderIndex());

        // Nothing is removed inside this loop, so the positions stay valid. After a successful
        // save the file's other folders have DataSaved set, so Close All does not ask about them
        // again.
        for (const int position : positions) {
            Folder& folder = state.workspace.folder(position);
            DataFile& file = *folder.File;
            // `write` says whether to save and `ask` whether to request a name first. Save asks
            // only for a file without a name, Save As asks regardless, and closing a saved file
            // does neither.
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
                // Cancel stops the whole command, while No skips the write and lets closing go on.
                if (answer == AnswerCancel) return false;
                write = answer == AnswerYes;
                ask = write && file.File_Name.empty();
            }
            if (ask) {
                FileDialogRequest request;
                request.title = LoadEditionString(state.edition, string_id::kSaveDatafileTitle);
                request.filter = SaveFilter(state, folder.IsQuadrix);
                request.initialDir = state.prefs.DataPath;
                request.overwritePrompt = true;
                const auto chosen = prompts.SaveFileDialog(request);
                if (!chosen || chosen->path.empty()) return false;
                const std::string id = file.FileId;
                const std::string name = NameReadableAs(chosen->path, file.IsQuadrix);
                // The name goes to every folder of the file before the write, because
                // SaveLinearFile takes the path from File_Name.
                for (auto& f : state.workspace.folders())
                    if (f.File->FileId == id) f.File->File_Name = name;
            }
            // SaveLinearFile has already shown its refusal or failure, so no second message is
            // needed. Stopping here keeps unsaved folders from being removed below.
            if (write && !SaveLinearFile(state, prompts, files, position).saved()) return false;
        }

        if (action == actSave || action == actSaveAs) {
            DoCaption(state, window);
        } else if (action == actClose) {
            Workspace& ws = state.workspace;
            // Close removes only the current folder; other folders of the same file stay open.
            if (!ws.RemoveFolder(ws.currentFolderIndex())) {
                prompts.MsgBox("Error. System error failed to delete node from tree", MsgOkOnly, "");
                return false;
            }
            ws.ForgetOctave();
            if (ws.FolderCount() > 0) {
                // Positions shift after a removal, so the first remaining folder becomes current.
                // With none left the selection is cleared.
                ws.SelectFolder(1);
                ws.ForgetGroup();
            } else {
                ws.ClearSelection();
            }
            ws.SetNodeKind("");
        } else {
            // Reached only after every folder has passed the save loop, so a Cancel at the last
            // one still leaves all of them open.
            state.workspace.RemoveAllFolders();
            state.workspace.ForgetOctave();
            state.workspace.ClearSelection();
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
    // One unsaved folder is enough to start the offer, and an empty workspace counts as saved. If
    // the offer goes through, Close All has also emptied the workspace; if all was saved already,
    // the folders are left in place.
    for (const auto& f : state.workspace.folders()) saved = saved && f.File->DataSaved;
    return saved || SaveOrClose(state, prompts, window, files, actCloseAll);
}

}  // namespace jx

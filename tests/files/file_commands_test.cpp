// File menu commands: New, Open, Save, Save As, Close, Close All and the caption.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tree/tree_updater.h"
#include "files/data_file_io.h"
#include "app/caption.h"
#include "files/file_manager.h"
#include "platform/posix_file_system.h"
#include "support/failing_file_system.h"
#include "support/folder_fixture.h"
#include "support/recording_window.h"
#include "support/scripted_prompts.h"
#include "support/test_folder.h"
#include "tree/tree_manager.h"

namespace jx {
namespace {

namespace fs = std::filesystem;
using test::RecordingWindow;
using test::ScriptedPrompts;

// Runs the commands against real files in a folder of their own, while questions and captions go
// to doubles: a test queues the answers first, calls the command, then checks the state, what was
// shown and the bytes on disk. GoogleTest builds a new fixture for each test, so no folders or
// answers carry over. `tree` is built from the three members above it and must stay declared after
// them.
struct FileCommands : ::testing::Test {
    AppState state;
    ScriptedPrompts prompts;
    RecordingWindow window;
    TreeUpdater tree{state, prompts, window};
    PosixFileSystem files;
    fs::path dir;

    // The words set here come back in the expected texts: "Ravelle" opens the dialog filters,
    // "Hexamon" the captions, and "Employee" is the grouping a new folder takes.
    void SetUp() override {
        dir = test::FreshTestFolder("jx-files");
        state.edition.CompanyWord = "Ravelle";
        state.edition.AppTitle = "Hexamon";
        state.prefs.GroupBy = "Employee";
        state.prefs.DataPath = dir.string();
    }
    // GoogleTest runs this after a failed ASSERT too, so the folder goes in that case as well. A
    // test that takes write permission from `dir` must give it back first, or an ordinary user
    // could not empty it.
    void TearDown() override {
        prompts.VerifyAllAsked();
        fs::remove_all(dir);
    }
    std::string Path(const std::string& name) { return (dir / name).string(); }

    // A file on disk holding `count` generated folders.
    std::string WriteSample(const std::string& name, int count) {
        auto file = std::make_shared<DataFile>();
        // The name alone picks the kind: "site.cd8" gives A(8) folders, any name without ".cd8"
        // linear ones.
        file->IsQuadrix = name.find(".cd8") != std::string::npos;
        std::vector<std::unique_ptr<Folder>> folders;
        std::vector<const Folder*> list;
        for (int k = 1; k <= count; ++k) {
            folders.push_back(file->IsQuadrix ? test::MakeA8Folder(file, "F" + std::to_string(k))
                                              : test::MakeLinearFolder(file, "F" + std::to_string(k)));
            // The plain pointer stays good while `folders` grows, since growing moves the
            // unique_ptr and not the folder it owns.
            list.push_back(folders.back().get());
        }
        // The whole file is written under the first folder's grouping, so `count` must be at least
        // 1; with 0, front() would be called on an empty list.
        WriteDataFile(Path(name), list, *file, list.front()->GroupBy);
        return Path(name);
    }
    // Reads into a new DataFile and leaves `state` alone, so a check made through it sees what is
    // on disk and not what is in memory.
    FolderReadResult ReadBack(const std::string& path) { return ReadDataFile(path, std::make_shared<DataFile>()); }
    void SaveAnswer(const std::string& path) { prompts.ExpectSave(FileDialogResult{path, 1}); }
};

TEST_F(FileCommands, OpenAddsEveryFolderAndMakesTheLastCurrent) {
    const std::string path = WriteSample("site.cd5", 2);
    EXPECT_TRUE(OpenLinearFile(state, path).opened());
    ASSERT_EQ(state.workspace.FolderCount(), 2);
    // Folders count from 1, so index 2 is the last of the two.
    EXPECT_EQ(state.workspace.currentFolderIndex(), 2);
    EXPECT_EQ(state.workspace.currentFolder(), &state.workspace.folder(2));
    // Compares the pointers: folders read from one file share a single DataFile, so its name and
    // saved flag hold for all of them.
    EXPECT_EQ(state.workspace.folder(1).File, state.workspace.folder(2).File);
    // Bound to the shared DataFile itself, not to a slot in the workspace, so it can still be used
    // after the second open adds a folder.
    const DataFile& file = *state.workspace.folder(1).File;
    EXPECT_EQ(file.File_Name, path);
    EXPECT_TRUE(file.DataSaved);
    EXPECT_FALSE(file.IsQuadrix);
    EXPECT_FALSE(file.FileId.empty());
    // Sharing a file does not mean sharing a tree node: each folder has its own id, from which its
    // node's key is made.
    EXPECT_NE(state.workspace.folder(1).iTreeID, state.workspace.folder(2).iTreeID);
    EXPECT_TRUE(state.tree.tvTreeView.Exists(FolderKey(state.workspace.folder(2).iTreeID)));

    const std::string a8 = WriteSample("site.cd8", 1);
    EXPECT_TRUE(OpenLinearFile(state, a8).opened());
    EXPECT_TRUE(state.workspace.folder(3).File->IsQuadrix);
    EXPECT_NE(state.workspace.folder(3).File->FileId, file.FileId) << "two files read in one second keep apart";

    // Two folders and then one: opening adds to the workspace and does not replace what is there.
    EXPECT_EQ(state.workspace.FolderCount(), 3);
}

TEST_F(FileCommands, AFileThatDoesNotOpenSaysWhy) {
    const std::string whole = ReadFileBytes(WriteSample("whole.cd5", 2));
    // Three quarters of the bytes of a two-folder file end past the first folder, which is why
    // this case expects one folder opened.
    const std::string cut = Path("cut.cd5");
    // Cut inside the second folder: the first stays open.
    std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() * 3 / 4);
    // Line 6 of the sample is a count no integer holds.
    std::string sample = ReadFileBytes(std::string(JENTRIX_TEST_DATA) + "/sample.cd5");
    const std::size_t line6 = [&] {
        std::size_t p = 0;
        for (int k = 1; k < 6; ++k) p = sample.find('\n', p) + 1;
        return p;
    }();
    // Replaces only up to the '\r', so the line end stays and the lines after it keep their
    // numbers. The new value is beyond 2147483647, the most a 32-bit int holds.
    sample.replace(line6, sample.find('\r', line6) - line6, "99999999999");
    const std::string overflow = Path("overflow.cd5");
    std::ofstream(overflow, std::ios::binary) << sample;
    struct Case {
        std::string path;
        OpenOutcome outcome;
        std::string says;
        int opened;
    };
    const Case cases[] = {
        {Path("notes.txt"), OpenOutcome::NotADataFile, "notes.txt is not a data file: its name must end in .cd3, .cd5 or .cd8.", 0},
        {Path("missing.cd5"), OpenOutcome::Unreadable, "No such file or directory", 0},
        {cut, OpenOutcome::Incomplete, "cut.cd5 is not a complete data file (line ", 1},
        {overflow, OpenOutcome::Incomplete, "overflow.cd5 is not a complete data file (line 6: overflow).", 0},
    };
    for (const auto& c : cases) {
        // A new state for each case, so that FolderCount gives the folders of that file alone.
        AppState fresh;
        const OpenResult result = OpenLinearFile(fresh, c.path);
        EXPECT_EQ(result.outcome, c.outcome) << c.path;
        EXPECT_NE(result.message.find(c.says), std::string::npos) << result.message;
        EXPECT_EQ(fresh.workspace.FolderCount(), c.opened) << c.path;
    }
    // An incomplete file can still leave folders in the workspace, and the message has to say so.
    EXPECT_NE(OpenLinearFile(state, cut).message.find("The folders before the fault are open."), std::string::npos);

    // File > Open shows it.
    prompts.ExpectOpen(FileDialogResult{Path("missing.cd5"), 1});
    // OpenLinearFile only returns its message; OpenDataFile, the menu command, is the one that
    // puts it in a box.
    prompts.ExpectMsgBox("Cannot read " + Path("missing.cd5"));
    OpenDataFile(state, prompts);
    EXPECT_EQ(prompts.shown.back().style, MsgExclamation);
}

TEST_F(FileCommands, OpeningAFileASaveLeftIncompleteOffersItsBackup) {
    const std::string path = WriteSample("site.cd8", 3);
    const std::string whole = ReadFileBytes(path);
    // The second name makes the restore prove itself: the earlier contents must be written into
    // the same file, since renaming the backup over `path` would leave other.cd8 cut.
    fs::create_hard_link(path, Path("other.cd8"));
    // Leaves the disk as a save stopped midway would: the full old bytes in the backup, half of
    // them in the file. Opening a stream on an existing file empties it but keeps the file, so
    // other.cd8 is cut as well.
    const auto cutShort = [&] {
        std::ofstream(path + kBackupSuffix, std::ios::binary) << whole;
        std::ofstream(path, std::ios::binary) << whole.substr(0, whole.size() / 2);
    };
    const std::string question = path + " is not a complete data file: a save of it was cut short. Its earlier "
                                        "contents were kept in " + path + kBackupSuffix;
    // Queues only the answer to the Open dialog; any message box has to be queued before this is
    // called.
    const auto open = [&](AppState& into) {
        prompts.ExpectOpen(FileDialogResult{path, 1});
        OpenDataFile(into, prompts);
    };
    // Declined: what could be read opens, as any incomplete file does, and the backup stays for later.
    cutShort();
    // Two boxes in this order: the offer of the backup and, once that is declined, the usual
    // message about an incomplete file.
    prompts.ExpectMsgBox(question, AnswerNo);
    prompts.ExpectMsgBox(path + " is not a complete data file (");
    open(state);
    // Half the bytes cannot hold all three folders; how many do fit depends on the sample, so no
    // exact count is asked for.
    EXPECT_LT(state.workspace.FolderCount(), 3);
    EXPECT_TRUE(fs::exists(path + kBackupSuffix));
    // Accepted: the file is whole again under both names and opens in full.
    AppState fresh;
    // The file is not cut again: declining left both it and its backup as they were. Only the
    // question is queued, as no fault remains to be told after the restore.
    prompts.ExpectMsgBox(question, AnswerYes);
    open(fresh);
    EXPECT_EQ(fresh.workspace.FolderCount(), 3);
    // Read through the other name, which shows that the link between the two outlived the restore.
    EXPECT_EQ(ReadFileBytes(Path("other.cd8")), whole);
    EXPECT_FALSE(fs::exists(path + kBackupSuffix));
    // A complete file is opened without a word, whatever lies beside it.
    std::ofstream(path + kBackupSuffix) << "stale";
    // No box is queued for this open. The backup counts only when the file itself is incomplete,
    // so the stale bytes are neither offered nor put back.
    AppState third;
    open(third);
    EXPECT_EQ(third.workspace.FolderCount(), 3);
}

TEST_F(FileCommands, OpenDialogTexts) {
    // No path stands for a cancelled dialog: the command ends without a message and adds no
    // folder.
    prompts.ExpectOpen(std::nullopt);
    OpenDataFile(state, prompts);
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_EQ(prompts.fileRequests[0].title, "Open Datafile");
    EXPECT_EQ(prompts.fileRequests[0].filter,
              "Ravelle Linear Vibration Data Files (*.cd3,*.cd5, *.cd8)|*.cd3;*.cd5; *.cd8");
    EXPECT_EQ(prompts.fileRequests[0].initialDir, dir.string());
    EXPECT_TRUE(state.workspace.folders().empty());
}

TEST_F(FileCommands, NewFoldersShareOneFile) {
    FileNew(state);
    FileNew(state);
    ASSERT_EQ(state.workspace.FolderCount(), 2);
    EXPECT_EQ(state.workspace.folder(1).Name, "New 1");
    EXPECT_EQ(state.workspace.folder(2).Name, "New 2");
    EXPECT_TRUE(state.workspace.folder(2).bViewAllModes);
    EXPECT_EQ(state.workspace.folder(2).GroupBy, "Employee");
    EXPECT_EQ(state.workspace.currentFolder(), nullptr) << "a new folder is not made current";
    EXPECT_EQ(state.tree.tvTreeView.NodeByKey(FolderKey(state.workspace.folder(2).iTreeID)).Text, "New 2");

    // Neither new folder is current, so Save has nothing to act on and says so instead of choosing
    // one.
    prompts.ExpectMsgBox("Please select a folder to save");
    EXPECT_FALSE(SaveOrClose(state, prompts, window, files, actSave));
    EXPECT_EQ(prompts.shown.back().style, MsgInformation);

    // Clicking the folder's node makes it current. The file has no name yet, so the Save that
    // follows has to ask for one.
    NodeClick(state, prompts, window, FolderKey(state.workspace.folder(2).iTreeID));
    SaveAnswer(Path("new.cd5"));
    EXPECT_TRUE(SaveOrClose(state, prompts, window, files, actSave));
    EXPECT_EQ(prompts.fileRequests.back().title, "Save Datafile");
    EXPECT_EQ(prompts.fileRequests.back().filter, "Ravelle Linear Vibration Data Files (*.cd5)|*.cd5");
    const auto r = ReadBack(Path("new.cd5"));
    // Folder 2 was current, yet both are written, in workspace order: a save covers every folder
    // that shares the file.
    ASSERT_EQ(r.folders.size(), 2u);
    EXPECT_EQ(r.folders[0]->Name, "New 1");
    EXPECT_TRUE(state.workspace.folder(1).File->DataSaved) << "both folders were written";
    EXPECT_EQ(state.workspace.folder(1).File->File_Name, Path("new.cd5"));
    EXPECT_EQ(window.captions.back(), "Hexamon - " + Path("new.cd5"));
}

TEST_F(FileCommands, CloseAnsweredNoClosesWithoutWriting) {
    FileNew(state);
    FileNew(state);
    NodeClick(state, prompts, window, FolderKey(state.workspace.folder(1).iTreeID));
    prompts.ExpectMsgBox("Your data has not been saved. Do you want to save now?", AnswerNo);
    // Close takes only the current folder, although the other one shares its file.
    EXPECT_TRUE(SaveOrClose(state, prompts, window, files, actClose));
    EXPECT_EQ(prompts.shown.back().title, "Close File");
    EXPECT_EQ(prompts.shown.back().style, MsgYesNoCancel | MsgQuestion);
    ASSERT_EQ(state.workspace.FolderCount(), 1);
    // Indexes close up after a removal: "New 2" was folder 2 and is now folder 1, and it becomes
    // the current one.
    EXPECT_EQ(state.workspace.folder(1).Name, "New 2");
    EXPECT_EQ(state.workspace.currentFolder(), &state.workspace.folder(1));
    EXPECT_EQ(state.workspace.currentNodeKind(), "");
    EXPECT_FALSE(state.tree.tvTreeView.Exists("I/1"));
    // Answering No to the question writes nothing, not even a temporary file.
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(FileCommands, CloseAnsweredYesAsksForANameAndCancelKeepsTheFolder) {
    FileNew(state);
    NodeClick(state, prompts, window, FolderKey(state.workspace.folder(1).iTreeID));
    prompts.ExpectMsgBox("Your data has not been saved", AnswerYes);
    // Yes leads on to the Save dialog because the file has no name. Cancelling there cancels the
    // close too, so no work is lost.
    prompts.ExpectSave(std::nullopt);
    EXPECT_FALSE(SaveOrClose(state, prompts, window, files, actClose));
    EXPECT_EQ(state.workspace.FolderCount(), 1);
    // Cancel at the first question ends the command at once; no Save dialog is queued.
    prompts.ExpectMsgBox("Your data has not been saved", AnswerCancel);
    EXPECT_FALSE(SaveOrClose(state, prompts, window, files, actClose));
    EXPECT_EQ(state.workspace.FolderCount(), 1);
}

TEST_F(FileCommands, CloseAllWritesASharedFileOnce) {
    const std::string path = WriteSample("three.cd5", 3);
    ASSERT_TRUE(OpenLinearFile(state, path).opened());
    for (auto& f : state.workspace.folders()) f.Name += " edited";
    // Set through folder 1, but the flag lies in the DataFile that all three share.
    state.workspace.folder(1).File->DataSaved = false;
    FileNew(state);
    // Four folders but two files, so two questions. Yes needs no Save dialog here, because
    // three.cd5 already has a name.
    prompts.ExpectMsgBox("Your data has not been saved", AnswerYes);
    prompts.ExpectMsgBox("Your data has not been saved", AnswerNo);  // the New folder
    EXPECT_TRUE(SaveOrClose(state, prompts, window, files, actCloseAll));
    EXPECT_EQ(prompts.shown[0].title, "Close All Files");
    EXPECT_TRUE(state.workspace.folders().empty());
    EXPECT_EQ(state.tree.tvTreeView.Count(), 0);
    EXPECT_EQ(state.workspace.currentFolder(), nullptr);
    const auto r = ReadBack(path);
    ASSERT_EQ(r.folders.size(), 3u);
    // The edit to the third folder is on disk too, so the single Yes wrote the whole file and not
    // just its first folder.
    EXPECT_EQ(r.folders[2]->Name, "F3 edited");
}

TEST_F(FileCommands, ExitWithUnsavedDataAndCancelKeepsEverything) {
    FileNew(state);
    prompts.ExpectMsgBox("Your data has not been saved", AnswerCancel);
    EXPECT_FALSE(MainWindowMayClose(state, prompts, window, files));
    EXPECT_EQ(state.workspace.FolderCount(), 1);
    // With the flag set there is nothing to ask, so the window may close with no answer queued.
    state.workspace.folder(1).File->DataSaved = true;
    EXPECT_TRUE(MainWindowMayClose(state, prompts, window, files));
}

TEST_F(FileCommands, SaveAsRenamesTheFileOfAllItsFolders) {
    const std::string path = WriteSample("a.cd5", 2);
    ASSERT_TRUE(OpenLinearFile(state, path).opened());
    SaveAnswer(Path("b.cd5"));
    EXPECT_TRUE(SaveOrClose(state, prompts, window, files, actSaveAs));
    // The name lies in the shared DataFile, so one Save As moves both folders to b.cd5.
    EXPECT_EQ(state.workspace.folder(1).File->File_Name, Path("b.cd5"));
    EXPECT_EQ(ReadBack(Path("b.cd5")).folders.size(), 2u);
    state.workspace.folder(1).Name = "changed";
    EXPECT_TRUE(SaveOrClose(state, prompts, window, files, actSave)) << "saved under the new name, no question";
    EXPECT_EQ(ReadBack(Path("b.cd5")).folders[0]->Name, "changed");
    // The first file keeps its old contents: after Save As, later saves go to the new name only.
    EXPECT_EQ(ReadBack(path).folders[0]->Name, "F1");
}

TEST_F(FileCommands, ASavedNameGetsTheExtensionItIsReadBackBy) {
    // `sample` decides the kind of data, `typed` is the answer given in the dialog, `stored` the
    // name the file must end up with.
    struct Case { const char* sample; const char* typed; const char* stored; };
    // The data decides the extension, not the user: linear data typed as "survey.cd8" is stored as
    // "survey.cd5", replaced and not appended. "old.cd3" stays, being a linear extension too.
    const Case cases[] = {
        {"l.cd5", "survey", "survey.cd5"}, {"l.cd5", "survey.cd8", "survey.cd5"}, {"l.cd5", "old.cd3", "old.cd3"},
        {"a.cd8", "survey", "survey.cd8"}, {"a.cd8", "survey.cd5", "survey.cd8"}, {"a.cd8", "x.cd8", "x.cd8"},
    };
    for (const auto& c : cases) {
        AppState fresh;
        // A new AppState has none of what SetUp filled in, so the edition and preferences are
        // copied over.
        fresh.edition = state.edition;
        fresh.prefs = state.prefs;
        ASSERT_TRUE(OpenLinearFile(fresh, WriteSample(c.sample, 1)).opened());
        SaveAnswer(Path(c.typed));
        EXPECT_TRUE(SaveOrClose(fresh, prompts, window, files, actSaveAs)) << c.typed;
        EXPECT_EQ(fresh.workspace.folder(1).File->File_Name, Path(c.stored)) << c.typed;
        EXPECT_EQ(ReadBack(Path(c.stored)).folders.size(), 1u) << c.stored;
    }
}

TEST_F(FileCommands, AFailedSaveKeepsTheEarlierFile) {
    const std::string path = WriteSample("keep.cd5", 1);
    const std::string before = ReadFileBytes(path);
    ASSERT_TRUE(OpenLinearFile(state, path).opened());
    state.workspace.folder(1).Name = "changed";
    state.workspace.folder(1).File->DataSaved = false;
    // The folder cannot take the new file beside the target, and the file cannot be overwritten.
    fs::permissions(path, fs::perms::owner_read);
    // Both ways of saving are now closed: no new file can be made in the folder, and the file
    // itself cannot be written in place.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    const bool writable = ::access(dir.c_str(), W_OK) == 0;  // root ignores permissions
    if (!writable) {
        prompts.ExpectMsgBox("Permission denied: 13");
        EXPECT_FALSE(SaveOrClose(state, prompts, window, files, actSave));
        EXPECT_EQ(prompts.shown.back().style, MsgCritical);
        EXPECT_FALSE(state.workspace.folder(1).File->DataSaved);
    }
    // Needed by the second half, which makes a folder in `dir`, and by TearDown.
    fs::permissions(dir, fs::perms::owner_all);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFileBytes(path), before);
    // A target that is a folder fails the rename; nothing of the save stays behind.
    fs::create_directory(Path("dir.cd5"));
    fs::create_directory(Path("dir.cd5") + "/x");
    // Set directly, so that the save goes straight to this target without a dialog.
    state.workspace.folder(1).File->File_Name = Path("dir.cd5");
    // Matches the "text: number" form of a system error without fixing which error the rename
    // gives.
    prompts.ExpectMsgBox(": ");
    EXPECT_FALSE(SaveOrClose(state, prompts, window, files, actSave));
    EXPECT_FALSE(state.workspace.folder(1).File->DataSaved);
    int entries = 0;
    // Looks at `dir` itself and not below it, so the "x" inside dir.cd5 is not counted. A third
    // entry would be a leftover of the save.
    for (const auto& e : fs::directory_iterator(dir)) entries += e.exists();
    EXPECT_EQ(entries, 2) << "only keep.cd5 and dir.cd5";
}

TEST_F(FileCommands, ASaveStepThatFailsIsShownAndLeavesTheFileUnsaved) {
    const std::string path = WriteSample("steps.cd5", 1);
    const std::string before = ReadFileBytes(path);
    ASSERT_TRUE(OpenLinearFile(state, path).opened());
    state.workspace.folder(1).Name = "changed";
    for (const test::FsStep step : {test::FsStep::Write, test::FsStep::Sync, test::FsStep::Rename}) {
        // Opening the file set this to true; cleared, it shows that a failed save does not set it
        // again.
        state.workspace.folder(1).File->DataSaved = false;
        test::FailingFileSystem failing(step, EIO);
        prompts.ExpectMsgBox("Input/output error: 5");
        EXPECT_FALSE(SaveOrClose(state, prompts, window, failing, actSave));
        EXPECT_EQ(prompts.shown.back().style, MsgCritical);
        EXPECT_FALSE(state.workspace.folder(1).File->DataSaved);
        // All three steps come before the new file takes the old one's place, so a failure at any
        // of them leaves the earlier bytes whole.
        EXPECT_EQ(ReadFileBytes(path), before);
    }
    test::FailingFileSystem failing(test::FsStep::Write, EIO);
    prompts.ExpectMsgBox("Input/output error: 5");
    // Called below the menu command to see the result itself: it carries the same text as the box.
    const SaveResult failed = SaveLinearFile(state, prompts, failing, 1);
    EXPECT_EQ(failed.outcome, SaveOutcome::Failed);
    EXPECT_EQ(failed.message, "Input/output error: 5");
    // The same state saves once the file system works, so the failures before it left nothing that
    // blocks a later save.
    EXPECT_TRUE(SaveOrClose(state, prompts, window, files, actSave));
    EXPECT_TRUE(state.workspace.folder(1).File->DataSaved);
    EXPECT_EQ(ReadBack(path).folders.at(0)->Name, "changed");
}

TEST_F(FileCommands, SaveRefusesFoldersThatOneFileCannotHold) {
    const std::string path = WriteSample("two.cd5", 2);
    ASSERT_TRUE(OpenLinearFile(state, path).opened());
    const std::string before = ReadFileBytes(path);
    state.workspace.folder(2).GroupBy = "Tool";
    // Opening made folder 2 current. The message names the current folder's grouping, so folder 1
    // is chosen to get "Employee" and not "Tool".
    NodeClick(state, prompts, window, FolderKey(state.workspace.folder(1).iTreeID));
    prompts.ExpectMsgBox("All other folders in the file must be grouped in the same way as this folder (Employee)");
    EXPECT_FALSE(SaveOrClose(state, prompts, window, files, actSave));
    EXPECT_EQ(prompts.shown.back().title, "Save error");
    EXPECT_EQ(prompts.shown.back().style, MsgExclamation);
    // Put back so that the next refusal can come only from the A(8) record.
    state.workspace.folder(2).GroupBy = "Employee";

    // An A(8) record pasted into a folder of the linear file.
    state.workspace.folder(2).Groups(1).Measurements.Add(std::make_unique<A8MeasurementData>());
    prompts.ExpectMsgBox("A(8) measurements, which a linear data file cannot hold");
    EXPECT_FALSE(SaveOrClose(state, prompts, window, files, actSave));
    EXPECT_EQ(prompts.shown.back().title, "Save error");
    prompts.ExpectMsgBox("A(8) measurements, which a linear data file cannot hold");
    // Asked for folder 2, which holds the record itself; the save above was refused from folder 1,
    // so the check covers every folder of the file.
    const SaveResult refused = SaveLinearFile(state, prompts, files, 2);
    EXPECT_EQ(refused.outcome, SaveOutcome::Refused);
    EXPECT_EQ(refused.message, prompts.shown.back().prompt);
    // Each refusal came before anything was written.
    EXPECT_EQ(ReadFileBytes(path), before);
}

TEST_F(FileCommands, CaptionNamesTheCurrentFile) {
    EXPECT_EQ(DoCaption(state, window), "Hexamon - Untitled");
    ASSERT_TRUE(OpenLinearFile(state, WriteSample("c.cd5", 1)).opened());
    // The caption is both returned and set on the window, so each is checked.
    EXPECT_EQ(DoCaption(state, window), "Hexamon - " + Path("c.cd5"));
    EXPECT_EQ(window.captions.back(), "Hexamon - " + Path("c.cd5"));
}

}  // namespace
}  // namespace jx

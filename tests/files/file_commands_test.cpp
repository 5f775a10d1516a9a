// File menu commands: New, Open, Save, Save As, Close, Close All and the caption.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/data_file_io.h"
#include "app/caption.h"
#include "files/file_manager.h"
#include "platform/posix_file_system.h"
#include "support/failing_file_system.h"
#include "support/folder_fixture.h"
#include "support/recording_window.h"
#include "support/scripted_prompts.h"
#include "tree/tree_manager.h"

namespace jx {
namespace {

namespace fs = std::filesystem;
using test::RecordingWindow;
using test::ScriptedPrompts;

struct FileCommands : ::testing::Test {
    AppState state;
    ScriptedPrompts prompts;
    RecordingWindow window;
    PosixFileSystem files;
    fs::path dir;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("jx-files-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        state.edition.CompanyWord = "Ravelle";
        state.edition.AppTitle = "Hexamon";
        state.prefs.GroupBy = "Employee";
        state.prefs.DataPath = dir.string();
    }
    void TearDown() override {
        prompts.VerifyAllAsked();
        fs::remove_all(dir);
    }
    std::string Path(const std::string& name) { return (dir / name).string(); }

    // A file on disk holding `count` generated folders.
    std::string WriteSample(const std::string& name, int count) {
        auto file = std::make_shared<DataFile>();
        file->IsQuadrix = name.find(".cd8") != std::string::npos;
        std::vector<std::unique_ptr<Folder>> folders;
        std::vector<const Folder*> list;
        for (int k = 1; k <= count; ++k) {
            folders.push_back(file->IsQuadrix ? test::MakeA8Folder(file, "F" + std::to_string(k))
                                              : test::MakeLinearFolder(file, "F" + std::to_string(k)));
            list.push_back(folders.back().get());
        }
        WriteDataFile(Path(name), list, *file, list.front()->GroupBy);
        return Path(name);
    }
    FolderReadResult ReadBack(const std::string& path) { return ReadDataFile(path, std::make_shared<DataFile>()); }
    void SaveAnswer(const std::string& path) { prompts.ExpectSave(FileDialogResult{path, 1}); }
};

TEST_F(FileCommands, OpenAddsEveryFolderAndMakesTheLastCurrent) {
    const std::string path = WriteSample("site.cd5", 2);
    EXPECT_TRUE(OpenLinearFile(state, prompts, window, path));
    ASSERT_EQ(state.folders.Count(), 2);
    EXPECT_EQ(state.currentFolderIndex, 2);
    EXPECT_EQ(state.currentFolder, &state.folders(2));
    EXPECT_EQ(state.folders(1).File, state.folders(2).File);
    const DataFile& file = *state.folders(1).File;
    EXPECT_EQ(file.File_Name, path);
    EXPECT_TRUE(file.DataSaved);
    EXPECT_FALSE(file.IsQuadrix);
    EXPECT_FALSE(file.FileId.empty());
    EXPECT_NE(state.folders(1).iTreeID, state.folders(2).iTreeID);
    EXPECT_TRUE(state.tree.tvTreeView.Exists(FolderKey(state.folders(2).iTreeID)));

    const std::string a8 = WriteSample("site.cd8", 1);
    EXPECT_TRUE(OpenLinearFile(state, prompts, window, a8));
    EXPECT_TRUE(state.folders(3).File->IsQuadrix);
    EXPECT_NE(state.folders(3).File->FileId, file.FileId) << "two files read in one second keep apart";

    EXPECT_FALSE(OpenLinearFile(state, prompts, window, Path("notes.txt")));
    EXPECT_FALSE(OpenLinearFile(state, prompts, window, Path("missing.cd5")));
    EXPECT_EQ(state.folders.Count(), 3);
}

TEST_F(FileCommands, OpeningAFileASaveLeftIncompleteOffersItsBackup) {
    const std::string path = WriteSample("site.cd8", 3);
    const std::string whole = ReadFileBytes(path);
    fs::create_hard_link(path, Path("other.cd8"));
    const auto cutShort = [&] {
        std::ofstream(path + kBackupSuffix, std::ios::binary) << whole;
        std::ofstream(path, std::ios::binary) << whole.substr(0, whole.size() / 2);
    };
    const std::string question = path + " is not a complete data file: a save of it was cut short. Its earlier "
                                        "contents were kept in " + path + kBackupSuffix;
    // Declined: what could be read opens, and the backup stays for later.
    cutShort();
    prompts.ExpectMsgBox(question, AnswerNo);
    EXPECT_FALSE(OpenLinearFile(state, prompts, window, path));
    EXPECT_LT(state.folders.Count(), 3);
    EXPECT_TRUE(fs::exists(path + kBackupSuffix));
    // Accepted: the file is whole again under both names and opens in full.
    AppState fresh;
    prompts.ExpectMsgBox(question, AnswerYes);
    EXPECT_TRUE(OpenLinearFile(fresh, prompts, window, path));
    EXPECT_EQ(fresh.folders.Count(), 3);
    EXPECT_EQ(ReadFileBytes(Path("other.cd8")), whole);
    EXPECT_FALSE(fs::exists(path + kBackupSuffix));
    // A complete file is opened without a word, whatever lies beside it.
    std::ofstream(path + kBackupSuffix) << "stale";
    AppState third;
    EXPECT_TRUE(OpenLinearFile(third, prompts, window, path));
}

TEST_F(FileCommands, OpenDialogTexts) {
    prompts.ExpectOpen(std::nullopt);
    OpenDataFile(state, prompts, window);
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_EQ(prompts.fileRequests[0].title, "Open Datafile");
    EXPECT_EQ(prompts.fileRequests[0].filter,
              "Ravelle Linear Vibration Data Files (*.cd3,*.cd5, *.cd8)|*.cd3;*.cd5; *.cd8");
    EXPECT_EQ(prompts.fileRequests[0].initialDir, dir.string());
    EXPECT_TRUE(state.folders.empty());
}

TEST_F(FileCommands, NewFoldersShareOneFile) {
    FileNew(state, prompts, window);
    FileNew(state, prompts, window);
    ASSERT_EQ(state.folders.Count(), 2);
    EXPECT_EQ(state.folders(1).Name, "New 1");
    EXPECT_EQ(state.folders(2).Name, "New 2");
    EXPECT_TRUE(state.folders(2).bViewAllModes);
    EXPECT_EQ(state.folders(2).GroupBy, "Employee");
    EXPECT_EQ(state.currentFolder, nullptr) << "a new folder is not made current";
    EXPECT_EQ(state.tree.tvTreeView.NodeByKey(FolderKey(state.folders(2).iTreeID)).Text, "New 2");

    prompts.ExpectMsgBox("Please select a folder to save");
    EXPECT_FALSE(SaveOrClose(state, prompts, window, files, actSave));
    EXPECT_EQ(prompts.shown.back().style, MsgInformation);

    NodeClick(state, prompts, window, FolderKey(state.folders(2).iTreeID));
    SaveAnswer(Path("new.cd5"));
    EXPECT_TRUE(SaveOrClose(state, prompts, window, files, actSave));
    EXPECT_EQ(prompts.fileRequests.back().title, "Save Datafile");
    EXPECT_EQ(prompts.fileRequests.back().filter, "Ravelle Linear Vibration Data Files (*.cd5)|*.cd5");
    const auto r = ReadBack(Path("new.cd5"));
    ASSERT_EQ(r.folders.size(), 2u);
    EXPECT_EQ(r.folders[0]->Name, "New 1");
    EXPECT_TRUE(state.folders(1).File->DataSaved) << "both folders were written";
    EXPECT_EQ(state.folders(1).File->File_Name, Path("new.cd5"));
    EXPECT_EQ(window.captions.back(), "Hexamon - " + Path("new.cd5"));
}

TEST_F(FileCommands, CloseAnsweredNoClosesWithoutWriting) {
    FileNew(state, prompts, window);
    FileNew(state, prompts, window);
    NodeClick(state, prompts, window, FolderKey(state.folders(1).iTreeID));
    prompts.ExpectMsgBox("Your data has not been saved. Do you want to save now?", AnswerNo);
    EXPECT_TRUE(SaveOrClose(state, prompts, window, files, actClose));
    EXPECT_EQ(prompts.shown.back().title, "Close File");
    EXPECT_EQ(prompts.shown.back().style, MsgYesNoCancel | MsgQuestion);
    ASSERT_EQ(state.folders.Count(), 1);
    EXPECT_EQ(state.folders(1).Name, "New 2");
    EXPECT_EQ(state.currentFolder, &state.folders(1));
    EXPECT_EQ(state.currentNodeKind, "");
    EXPECT_FALSE(state.tree.tvTreeView.Exists("I/1"));
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(FileCommands, CloseAnsweredYesAsksForANameAndCancelKeepsTheFolder) {
    FileNew(state, prompts, window);
    NodeClick(state, prompts, window, FolderKey(state.folders(1).iTreeID));
    prompts.ExpectMsgBox("Your data has not been saved", AnswerYes);
    prompts.ExpectSave(std::nullopt);
    EXPECT_FALSE(SaveOrClose(state, prompts, window, files, actClose));
    EXPECT_EQ(state.folders.Count(), 1);
    prompts.ExpectMsgBox("Your data has not been saved", AnswerCancel);
    EXPECT_FALSE(SaveOrClose(state, prompts, window, files, actClose));
    EXPECT_EQ(state.folders.Count(), 1);
}

TEST_F(FileCommands, CloseAllWritesASharedFileOnce) {
    const std::string path = WriteSample("three.cd5", 3);
    ASSERT_TRUE(OpenLinearFile(state, prompts, window, path));
    for (auto& f : state.folders) f.Name += " edited";
    state.folders(1).File->DataSaved = false;
    FileNew(state, prompts, window);
    prompts.ExpectMsgBox("Your data has not been saved", AnswerYes);
    prompts.ExpectMsgBox("Your data has not been saved", AnswerNo);  // the New folder
    EXPECT_TRUE(SaveOrClose(state, prompts, window, files, actCloseAll));
    EXPECT_EQ(prompts.shown[0].title, "Close All Files");
    EXPECT_TRUE(state.folders.empty());
    EXPECT_EQ(state.tree.tvTreeView.Count(), 0);
    EXPECT_EQ(state.currentFolder, nullptr);
    const auto r = ReadBack(path);
    ASSERT_EQ(r.folders.size(), 3u);
    EXPECT_EQ(r.folders[2]->Name, "F3 edited");
}

TEST_F(FileCommands, ExitWithUnsavedDataAndCancelKeepsEverything) {
    FileNew(state, prompts, window);
    prompts.ExpectMsgBox("Your data has not been saved", AnswerCancel);
    EXPECT_FALSE(MainWindowMayClose(state, prompts, window, files));
    EXPECT_EQ(state.folders.Count(), 1);
    state.folders(1).File->DataSaved = true;
    EXPECT_TRUE(MainWindowMayClose(state, prompts, window, files));
}

TEST_F(FileCommands, SaveAsRenamesTheFileOfAllItsFolders) {
    const std::string path = WriteSample("a.cd5", 2);
    ASSERT_TRUE(OpenLinearFile(state, prompts, window, path));
    SaveAnswer(Path("b.cd5"));
    EXPECT_TRUE(SaveOrClose(state, prompts, window, files, actSaveAs));
    EXPECT_EQ(state.folders(1).File->File_Name, Path("b.cd5"));
    EXPECT_EQ(ReadBack(Path("b.cd5")).folders.size(), 2u);
    state.folders(1).Name = "changed";
    EXPECT_TRUE(SaveOrClose(state, prompts, window, files, actSave)) << "saved under the new name, no question";
    EXPECT_EQ(ReadBack(Path("b.cd5")).folders[0]->Name, "changed");
    EXPECT_EQ(ReadBack(path).folders[0]->Name, "F1");
}

TEST_F(FileCommands, ASavedNameGetsTheExtensionItIsReadBackBy) {
    struct Case { const char* sample; const char* typed; const char* stored; };
    const Case cases[] = {
        {"l.cd5", "survey", "survey.cd5"}, {"l.cd5", "survey.cd8", "survey.cd5"}, {"l.cd5", "old.cd3", "old.cd3"},
        {"a.cd8", "survey", "survey.cd8"}, {"a.cd8", "survey.cd5", "survey.cd8"}, {"a.cd8", "x.cd8", "x.cd8"},
    };
    for (const auto& c : cases) {
        AppState fresh;
        fresh.edition = state.edition;
        fresh.prefs = state.prefs;
        ASSERT_TRUE(OpenLinearFile(fresh, prompts, window, WriteSample(c.sample, 1)));
        SaveAnswer(Path(c.typed));
        EXPECT_TRUE(SaveOrClose(fresh, prompts, window, files, actSaveAs)) << c.typed;
        EXPECT_EQ(fresh.folders(1).File->File_Name, Path(c.stored)) << c.typed;
        EXPECT_EQ(ReadBack(Path(c.stored)).folders.size(), 1u) << c.stored;
    }
}

TEST_F(FileCommands, AFailedSaveKeepsTheEarlierFile) {
    const std::string path = WriteSample("keep.cd5", 1);
    const std::string before = ReadFileBytes(path);
    ASSERT_TRUE(OpenLinearFile(state, prompts, window, path));
    state.folders(1).Name = "changed";
    state.folders(1).File->DataSaved = false;
    // The folder cannot take the new file beside the target, and the file cannot be overwritten.
    fs::permissions(path, fs::perms::owner_read);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    const bool writable = ::access(dir.c_str(), W_OK) == 0;  // root ignores permissions
    if (!writable) {
        prompts.ExpectMsgBox("Permission denied: 13");
        EXPECT_FALSE(SaveOrClose(state, prompts, window, files, actSave));
        EXPECT_EQ(prompts.shown.back().style, MsgCritical);
        EXPECT_FALSE(state.folders(1).File->DataSaved);
    }
    fs::permissions(dir, fs::perms::owner_all);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFileBytes(path), before);
    // A target that is a folder fails the rename; nothing of the save stays behind.
    fs::create_directory(Path("dir.cd5"));
    fs::create_directory(Path("dir.cd5") + "/x");
    state.folders(1).File->File_Name = Path("dir.cd5");
    prompts.ExpectMsgBox(": ");
    EXPECT_FALSE(SaveOrClose(state, prompts, window, files, actSave));
    EXPECT_FALSE(state.folders(1).File->DataSaved);
    int entries = 0;
    for (const auto& e : fs::directory_iterator(dir)) entries += e.exists();
    EXPECT_EQ(entries, 2) << "only keep.cd5 and dir.cd5";
}

TEST_F(FileCommands, ASaveStepThatFailsIsShownAndLeavesTheFileUnsaved) {
    const std::string path = WriteSample("steps.cd5", 1);
    const std::string before = ReadFileBytes(path);
    ASSERT_TRUE(OpenLinearFile(state, prompts, window, path));
    state.folders(1).Name = "changed";
    for (const test::FsStep step : {test::FsStep::Write, test::FsStep::Sync, test::FsStep::Rename}) {
        state.folders(1).File->DataSaved = false;
        test::FailingFileSystem failing(step, EIO);
        prompts.ExpectMsgBox("Input/output error: 5");
        EXPECT_FALSE(SaveOrClose(state, prompts, window, failing, actSave));
        EXPECT_EQ(prompts.shown.back().style, MsgCritical);
        EXPECT_FALSE(state.folders(1).File->DataSaved);
        EXPECT_EQ(ReadFileBytes(path), before);
    }
    EXPECT_TRUE(SaveOrClose(state, prompts, window, files, actSave));
    EXPECT_TRUE(state.folders(1).File->DataSaved);
    EXPECT_EQ(ReadBack(path).folders.at(0)->Name, "changed");
}

TEST_F(FileCommands, SaveRefusesFoldersThatOneFileCannotHold) {
    const std::string path = WriteSample("two.cd5", 2);
    ASSERT_TRUE(OpenLinearFile(state, prompts, window, path));
    const std::string before = ReadFileBytes(path);
    state.folders(2).GroupBy = "Tool";
    NodeClick(state, prompts, window, FolderKey(state.folders(1).iTreeID));
    prompts.ExpectMsgBox("All other folders in the file must be grouped in the same way as this folder (Employee)");
    EXPECT_FALSE(SaveOrClose(state, prompts, window, files, actSave));
    EXPECT_EQ(prompts.shown.back().title, "Save error");
    EXPECT_EQ(prompts.shown.back().style, MsgExclamation);
    state.folders(2).GroupBy = "Employee";

    // An A(8) record pasted into a folder of the linear file.
    state.folders(2).Groups(1).Measurements.Add(std::make_unique<A8MeasurementData>());
    prompts.ExpectMsgBox("A(8) measurements, which a linear data file cannot hold");
    EXPECT_FALSE(SaveOrClose(state, prompts, window, files, actSave));
    EXPECT_EQ(prompts.shown.back().title, "Save error");
    EXPECT_EQ(ReadFileBytes(path), before);
}

TEST_F(FileCommands, CaptionNamesTheCurrentFile) {
    EXPECT_EQ(DoCaption(state, window), "Hexamon - Untitled");
    ASSERT_TRUE(OpenLinearFile(state, prompts, window, WriteSample("c.cd5", 1)));
    EXPECT_EQ(DoCaption(state, window), "Hexamon - " + Path("c.cd5"));
    EXPECT_EQ(window.captions.back(), "Hexamon - " + Path("c.cd5"));
}

}  // namespace
}  // namespace jx

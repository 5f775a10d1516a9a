// The save rule: a failed step keeps the earlier file and is reported; links and hard links keep
// naming the saved file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

#include "files/data_file_io.h"
#include "support/failing_file_system.h"
#include "support/ordinary_user.h"
#include "support/test_folder.h"

namespace jx {
namespace {

namespace fs = std::filesystem;
using test::AsOrdinaryUser;
using test::FailingFileSystem;
using test::FsStep;
using test::GiveToOrdinaryUser;

const std::string kOld = "FOLDER,old\r\nGROUP,1\r\n";
const std::string kNew = "FOLDER,new and longer than the old one\r\nGROUP,1\r\nGROUP,2\r\n";

struct SafeSave : ::testing::Test {
    fs::path dir;
    std::string path;

    void SetUp() override {
        dir = test::FreshTestFolder("jx-save");
        path = (dir / "data.cd5").string();
        WriteFileReplacing(path, kOld);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
        return names;
    }
    // The error number the save reported; 0 when it reported none.
    static int SaveError(FileSystem& files, const std::string& target, const std::string& bytes) {
        try {
            WriteFileReplacing(files, target, bytes);
        } catch (const std::system_error& e) {
            return e.code().value();
        }
        return 0;
    }
};

struct FailureCase {
    FsStep step;
    int error;     // injected
    int reported;  // what the user is told
    int passes = 0;  // good calls of the step before it fails
};

TEST_F(SafeSave, EveryFailedStepKeepsTheEarlierFileAndLeavesNothingBehind) {
    const FailureCase cases[] = {
        {FsStep::Resolve, ELOOP, ELOOP},
        {FsStep::Status, EACCES, EACCES},
        {FsStep::Create, ENOSPC, ENOSPC},
        {FsStep::Write, EIO, EIO},
        {FsStep::ShortWrite, ENOSPC, ENOSPC},
        {FsStep::NoProgress, EIO, ENOSPC},
        {FsStep::Sync, EIO, EIO},
        {FsStep::NameTemporary, EIO, EIO},
        {FsStep::Close, EIO, EIO},
        {FsStep::Rename, EXDEV, EXDEV},
    };
    for (const FailureCase& c : cases) {
        FailingFileSystem files(c.step, c.error);
        EXPECT_EQ(SaveError(files, path, kNew), c.reported) << static_cast<int>(c.step);
        EXPECT_EQ(ReadFileBytes(path), kOld) << static_cast<int>(c.step);
        EXPECT_EQ(Entries(), std::set<std::string>{"data.cd5"}) << static_cast<int>(c.step);
    }
}

TEST_F(SafeSave, ASaveReplacesTheFileAndKeepsItsPermissions) {
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    FailingFileSystem files;
    EXPECT_EQ(SaveError(files, path, kNew), 0);
    EXPECT_EQ(ReadFileBytes(path), kNew);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Entries(), std::set<std::string>{"data.cd5"});
    EXPECT_TRUE(files.Called(FsStep::Sync));
    EXPECT_TRUE(files.Called(FsStep::SyncFolder));
}

TEST_F(SafeSave, AFailedFolderSyncIsReportedUnlessTheFolderCannotBeSynced) {
    // After the rename the file holds the new bytes in full, but they may not survive a power
    // cut: the user must not be told they are saved.
    FailingFileSystem broken(FsStep::SyncFolder, EIO);
    EXPECT_EQ(SaveError(broken, path, kNew), EIO);
    EXPECT_EQ(ReadFileBytes(path), kNew);
    EXPECT_EQ(Entries(), std::set<std::string>{"data.cd5"});
    for (const int harmless : {EACCES, EINVAL}) {
        FailingFileSystem files(FsStep::SyncFolder, harmless);
        EXPECT_EQ(SaveError(files, path, kOld), 0) << harmless;
        EXPECT_EQ(ReadFileBytes(path), kOld);
    }
}

TEST_F(SafeSave, AFileWithOtherNamesIsOverwrittenInPlace) {
    const fs::path other = dir / "other.cd5";
    fs::create_hard_link(path, other);
    FailingFileSystem files;
    EXPECT_EQ(SaveError(files, path, kNew), 0);
    EXPECT_TRUE(fs::equivalent(path, other));
    EXPECT_EQ(ReadFileBytes(other.string()), kNew);
    EXPECT_EQ(fs::hard_link_count(path), 2u);
    EXPECT_EQ(Entries(), (std::set<std::string>{"data.cd5", "other.cd5"})) << "the backup is gone once saved";
    // Shorter bytes leave no tail of the longer ones.
    FailingFileSystem again;
    EXPECT_EQ(SaveError(again, other.string(), kOld), 0);
    EXPECT_EQ(ReadFileBytes(path), kOld);
}

TEST_F(SafeSave, AFailedOverwriteInPlacePutsTheOldBytesBack) {
    fs::create_hard_link(path, dir / "other.cd5");
    const FailureCase cases[] = {
        {FsStep::Read, EIO, EIO},
        {FsStep::OpenForOverwrite, EACCES, EACCES},
        // The backup cannot be made: the file is not touched.
        {FsStep::Write, EIO, EIO},
        {FsStep::Sync, EIO, EIO},
        {FsStep::Rename, EIO, EIO},
        {FsStep::DataFolder, EIO, EACCES},  // with a folder that takes no new file (below)
        // The backup is made, then writing the file fails: its old bytes go straight back.
        {FsStep::Write, EIO, EIO, 1},
        {FsStep::ShortWrite, ENOSPC, ENOSPC, 1},
        {FsStep::Truncate, EFBIG, EFBIG},
        {FsStep::Sync, EIO, EIO, 1},
    };
    for (const FailureCase& c : cases) {
        FailingFileSystem files(c.step, c.error, c.passes);
        if (c.step == FsStep::DataFolder) fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        const bool locked = ::access(dir.c_str(), W_OK) != 0;
        if (c.step == FsStep::DataFolder && !locked) continue;  // root writes any folder
        EXPECT_EQ(SaveError(files, path, kNew), c.reported) << static_cast<int>(c.step);
        fs::permissions(dir, fs::perms::owner_all);
        EXPECT_EQ(ReadFileBytes(path), kOld) << static_cast<int>(c.step);
        EXPECT_EQ(fs::hard_link_count(path), 2u);
        EXPECT_EQ(Entries(), (std::set<std::string>{"data.cd5", "other.cd5"}));
    }
}

TEST_F(SafeSave, AFolderThatTakesNoNewFileStillLetsItsFileBeSaved) {
    // Root may write any folder, so the refusal comes from the double.
    FailingFileSystem files(FsStep::Create, EACCES);
    EXPECT_EQ(SaveError(files, path, kNew), 0);
    EXPECT_EQ(ReadFileBytes(path), kNew);
    EXPECT_TRUE(files.Called(FsStep::OpenForOverwrite));

    // A file that cannot be written either: the user hears of the folder's refusal.
    FailingFileSystem neither(FsStep::Create, EACCES);
    fs::permissions(path, fs::perms::owner_read);
    if (::access(path.c_str(), W_OK) != 0) {
        EXPECT_EQ(SaveError(neither, path, kOld), EACCES);
        EXPECT_EQ(ReadFileBytes(path), kNew);
    }
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);

    // No file to overwrite: nothing to fall back on.
    FailingFileSystem fresh(FsStep::Create, EACCES);
    EXPECT_EQ(SaveError(fresh, (dir / "new.cd5").string(), kNew), EACCES);
    EXPECT_FALSE(fs::exists(dir / "new.cd5"));

    // The real refusal, where permissions apply (not to root).
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(dir.c_str(), W_OK) != 0) {
        PosixFileSystem real;
        EXPECT_EQ(SaveError(real, path, kOld), 0);
        EXPECT_EQ(ReadFileBytes(path), kOld);
    }
    fs::permissions(dir, fs::perms::owner_all);
}

TEST_F(SafeSave, ASymbolicLinkIsSavedThroughAndStays) {
    fs::create_directory(dir / "real");
    const fs::path target = dir / "real" / "data.cd5";
    fs::rename(path, target);
    fs::create_symlink("real/data.cd5", dir / "link.cd5");  // relative to the link's folder
    fs::create_symlink(dir / "link.cd5", dir / "chain.cd5");
    PosixFileSystem files;
    EXPECT_EQ(SaveError(files, (dir / "chain.cd5").string(), kNew), 0);
    EXPECT_TRUE(fs::is_symlink(dir / "chain.cd5"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.cd5"));
    EXPECT_EQ(fs::read_symlink(dir / "link.cd5"), fs::path("real/data.cd5"));
    EXPECT_EQ(ReadFileBytes(target.string()), kNew);
    EXPECT_EQ(fs::directory_iterator(dir / "real")->path(), target) << "no temporary left beside the file";

    // A link to a file not yet there makes the file it names.
    fs::create_symlink("real/later.cd5", dir / "dangling.cd5");
    EXPECT_EQ(SaveError(files, (dir / "dangling.cd5").string(), kOld), 0);
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.cd5"));
    EXPECT_EQ(ReadFileBytes((dir / "real" / "later.cd5").string()), kOld);
}

struct stat Stat(const std::string& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st;
}

TEST_F(SafeSave, AReadOnlyFileIsRefusedAndKeptAsItIs) {
    GiveToOrdinaryUser(dir);
    GiveToOrdinaryUser(path);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const uid_t owner = Stat(path).st_uid;
    EXPECT_EQ(AsOrdinaryUser([&] {
                  PosixFileSystem files;
                  return SaveError(files, path, kNew);
              }),
              EACCES);
    EXPECT_EQ(ReadFileBytes(path), kOld);
    EXPECT_EQ(Stat(path).st_uid, owner);
    EXPECT_EQ(Stat(path).st_mode & 07777, 0444u);
    EXPECT_EQ(Entries(), std::set<std::string>{"data.cd5"});
    // Root, whom the system would let write it, is refused as well: the user marked it read-only.
    PosixFileSystem files;
    EXPECT_EQ(SaveError(files, path, kNew), EACCES);
    EXPECT_EQ(ReadFileBytes(path), kOld);
    // A file only its owner may write is still root's to save.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    if (::geteuid() == 0) {
        EXPECT_EQ(SaveError(files, path, kNew), 0);
    }
}

TEST_F(SafeSave, AWritableFileInAFolderTheUserCannotWriteIsOverwrittenInPlace) {
    // The backup goes to the user's data folder, since the file's folder takes none.
    const fs::path data = dir.string() + "-data";
    fs::create_directories(data);
    GiveToOrdinaryUser(data);
    GiveToOrdinaryUser(dir);
    GiveToOrdinaryUser(path);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    const auto save = [&](const fs::path& dataFolder) {
        return AsOrdinaryUser([&] {
            PosixFileSystem files(dataFolder.string());
            return SaveError(files, path, kNew);
        });
    };
    // Nowhere to keep the old bytes: refused, and the file is as it was.
    EXPECT_EQ(save(dir / "locked"), EACCES);
    EXPECT_EQ(ReadFileBytes(path), kOld);
    EXPECT_EQ(save(data), 0);
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(ReadFileBytes(path), kNew);
    EXPECT_EQ(Entries(), std::set<std::string>{"data.cd5"});
    EXPECT_TRUE(fs::is_empty(data)) << "the backup is gone once saved";
    fs::remove_all(data);
}

TEST_F(SafeSave, ASavedFileKeepsItsOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a second user";
    // Root saving the user's file: the file stays the user's.
    GiveToOrdinaryUser(path);
    PosixFileSystem files;
    EXPECT_EQ(SaveError(files, path, kNew), 0);
    EXPECT_EQ(Stat(path).st_uid, 65534u);
    EXPECT_EQ(Stat(path).st_gid, 65534u);
    // The user saving root's file that everyone may write: the system will not hand a new file to
    // root, so the file is written in place and stays root's.
    GiveToOrdinaryUser(dir);
    ASSERT_EQ(::chown(path.c_str(), 0, 0), 0);
    fs::permissions(path, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
    EXPECT_EQ(AsOrdinaryUser([&] {
                  PosixFileSystem real;
                  return SaveError(real, path, kOld);
              }),
              0);
    EXPECT_EQ(ReadFileBytes(path), kOld);
    EXPECT_EQ(Stat(path).st_uid, 0u);
    EXPECT_EQ(Entries(), std::set<std::string>{"data.cd5"});
}

TEST_F(SafeSave, AnOwnerTheSystemWillNotGiveFallsBackToWritingInPlace) {
    const auto inode = Stat(path).st_ino;
    FailingFileSystem files(FsStep::SetOwner, EPERM);
    EXPECT_EQ(SaveError(files, path, kNew), 0);
    EXPECT_EQ(ReadFileBytes(path), kNew);
    EXPECT_EQ(Stat(path).st_ino, inode);
    EXPECT_TRUE(files.Called(FsStep::OpenForOverwrite));
    EXPECT_EQ(Entries(), std::set<std::string>{"data.cd5"});
}

TEST_F(SafeSave, TheNextSaveRemovesWhatAKilledSaveLeft) {
    for (const char* name : {"data.cd5.~123-0", "data.cd5.~9-17", "data.cd5.~x-1", "data.cd5.~12", "other.cd5.~1-1"})
        std::ofstream(dir / name) << "left over";
    PosixFileSystem files;
    EXPECT_EQ(SaveError(files, path, kNew), 0);
    EXPECT_EQ(Entries(), (std::set<std::string>{"data.cd5", "data.cd5.~x-1", "data.cd5.~12", "other.cd5.~1-1"}));
}

TEST_F(SafeSave, KilledSavesLoseNoFile) {
    // Big enough that a kill usually lands inside the write.
    const std::string a(16 << 20, 'a');
    const std::string b(16 << 20, 'b');
    // Replaced by a rename; or overwritten in place behind a backup beside it (a second name), or in
    // the user's data folder (a folder the saving user may not write).
    enum class Kind { Alone, HardLinked, LockedFolder };
    const fs::path data = dir.string() + "-data";
    for (const Kind kind : {Kind::Alone, Kind::HardLinked, Kind::LockedFolder}) {
        SCOPED_TRACE(static_cast<int>(kind));
        WriteFileReplacing(path, a);
        if (kind == Kind::HardLinked) fs::create_hard_link(path, dir / "other.cd5");
        if (kind == Kind::LockedFolder) {
            fs::create_directories(data);
            GiveToOrdinaryUser(data);
            GiveToOrdinaryUser(path);
            fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
        }
        PosixFileSystem files(data.string());
        int restored = 0;
        for (int round = 0; round < 12; ++round) {
            const pid_t child = ::fork();
            if (child == 0) {
                if (kind == Kind::LockedFolder && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                    ::_exit(200);
                for (int i = 0;; ++i) WriteFileReplacing(files, path, i % 2 ? a : b);
            }
            ::usleep(static_cast<useconds_t>(5000 + round * 7000));
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself: " << status;
            std::string bytes = ReadFileBytes(path);
            if (bytes != a && bytes != b) {
                ASSERT_NE(FindSaveBackup(files, path), "") << "round " << round << ": " << bytes.size()
                                                           << " bytes, no backup";
                RestoreSaveBackup(files, path);
                bytes = ReadFileBytes(path);
                ++restored;
            }
            EXPECT_TRUE(bytes == a || bytes == b) << "round " << round << ": " << bytes.size() << " bytes";
            if (kind == Kind::HardLinked) {
                EXPECT_TRUE(fs::equivalent(path, dir / "other.cd5"));
            }
        }
        if (kind == Kind::Alone) {
            EXPECT_EQ(restored, 0) << "a replaced file is never partly written";
        }
        // A save that runs to its end, the same way, leaves no backup (a kill after the new bytes were
        // on the disk may have left one).
        EXPECT_EQ(kind == Kind::LockedFolder ? AsOrdinaryUser([&] { return SaveError(files, path, kNew); })
                                             : SaveError(files, path, kNew),
                  0);
        fs::permissions(dir, fs::perms::owner_all);
        EXPECT_EQ(FindSaveBackup(files, path), "");
        const std::set<std::string> names = kind == Kind::HardLinked ? std::set<std::string>{"data.cd5", "other.cd5"}
                                                                     : std::set<std::string>{"data.cd5"};
        EXPECT_EQ(Entries(), names);
        fs::remove(dir / "other.cd5");
    }
    fs::remove_all(data);
}

}  // namespace
}  // namespace jx

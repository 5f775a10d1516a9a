// The POSIX adapter against the real system: reading, status, links, listing and the write steps,
// each with the system's own error where it refuses.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <utility>

#include "platform/posix_file_system.h"
#include "support/ordinary_user.h"
#include "support/test_folder.h"

namespace jx {
namespace {

namespace fs = std::filesystem;
using test::AsOrdinaryUser;
using test::GiveToOrdinaryUser;

// Each test gets a folder of its own, deleted afterwards. Make writes a file there and At only
// names a path; Read and Entries go through the adapter under test and record a failure without
// stopping the test.
struct PosixFiles : ::testing::Test {
    PosixFileSystem files;
    fs::path dir;

    void SetUp() override { dir = test::FreshTestFolder("jx-posix"); }
    void TearDown() override { fs::remove_all(dir); }

    std::string Make(const std::string& name, const std::string& bytes) {
        const fs::path p = dir / name;
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before its path is returned.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    std::string At(const std::string& name) const { return (dir / name).string(); }
    std::string Read(const std::string& path) {
        std::string bytes;
        EXPECT_EQ(files.ReadWhole(path, bytes), 0) << path;
        return bytes;
    }
    std::set<std::string> Entries() {
        std::vector<std::string> names;
        EXPECT_EQ(files.ListFolder(dir.string(), names), 0);
        // A set, because a folder lists its entries in no fixed order.
        return {names.begin(), names.end()};
    }
};

TEST_F(PosixFiles, ReadingGivesEveryByteOrTheSystemsErrorAndNothingElse) {
    std::string big(200'001, '\0');  // over the read buffer, not a multiple of it
    // The pattern repeats every 251 bytes, a prime, so a block read to the wrong place shows: a
    // shift of 4096 bytes moves it by 4096 % 251 = 80.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 % 251);
    EXPECT_EQ(Read(Make("big", big)), big);
    EXPECT_EQ(Read(Make("empty", "")), "");
    // The system reports no size for these, yet they have bytes.
    EXPECT_NE(Read("/proc/self/stat"), "");

    const struct {
        std::string path;
        int error;
    } refused[] = {
        {At("missing"), ENOENT},
        {dir.string(), EISDIR},
        {At("big") + "/under-a-file", ENOTDIR},
    };
    for (const auto& c : refused) {
        // Filled beforehand so that a failed read which leaves the string alone is caught.
        std::string bytes = "left from before";
        EXPECT_EQ(files.ReadWhole(c.path, bytes), c.error) << c.path;
        EXPECT_EQ(bytes, "") << c.path;
    }

    const std::string secret = Make("secret", "private");
    // No read bit for anyone. It is tried as an ordinary user because root may read whatever the
    // bits say.
    fs::permissions(secret, fs::perms::owner_write);
    EXPECT_EQ(AsOrdinaryUser([&] {
                  std::string bytes;
                  return files.ReadWhole(secret, bytes);
              }),
              EACCES);
}

TEST_F(PosixFiles, StatusFollowsLinksAndCountsNames) {
    const std::string data = Make("data.cd5", "x");
    // Owner read and write (0600) and group read (040) make the 0640 expected below.
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    FileSystem::Status s;
    ASSERT_EQ(files.GetStatus(data, s), 0);
    EXPECT_TRUE(s.exists);
    EXPECT_TRUE(s.regular);
    EXPECT_EQ(s.mode, 0640u);
    EXPECT_EQ(s.links, 1u);
    EXPECT_EQ(s.owner, ::geteuid());
    EXPECT_EQ(s.group, ::getegid());
    EXPECT_EQ(s.writeError, 0);

    fs::create_hard_link(data, At("second name.cd5"));
    // The target is relative and is looked up from the link's own folder, not the working folder.
    fs::create_symlink("data.cd5", At("link.cd5"));
    ASSERT_EQ(files.GetStatus(At("link.cd5"), s), 0);
    EXPECT_TRUE(s.regular) << "the file the link names, not the link";
    EXPECT_EQ(s.mode, 0640u);
    EXPECT_EQ(s.links, 2u) << "a symbolic link is no second name";

    ASSERT_EQ(files.GetStatus(dir.string(), s), 0);
    EXPECT_TRUE(s.exists);
    EXPECT_FALSE(s.regular);

    // Nothing there is an answer, not an error; a path the system cannot look into is an error.
    fs::create_symlink("nowhere.cd5", At("dangling.cd5"));
    for (const std::string& absent : {At("missing.cd5"), At("dangling.cd5")}) {
        // Set to true so that only GetStatus itself can make the check below pass.
        s.exists = true;
        EXPECT_EQ(files.GetStatus(absent, s), 0) << absent;
        EXPECT_FALSE(s.exists) << absent;
    }
    EXPECT_EQ(files.GetStatus(data + "/x", s), ENOTDIR);
    EXPECT_FALSE(s.exists);
}

TEST_F(PosixFiles, TheWriteErrorIsWhatOpeningForWritingMeets) {
    const std::string data = Make("data.cd5", "x");
    // Given to the user the checks run as, so that the owner bits changed below decide.
    GiveToOrdinaryUser(data);
    fs::permissions(data, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // 255 marks a GetStatus that failed outright, which neither expectation below takes for a
    // write error.
    const auto writeError = [&] {
        return AsOrdinaryUser([&] {
            FileSystem::Status s;
            return files.GetStatus(data, s) != 0 ? 255 : s.writeError;
        });
    };
    const auto openError = [&] {
        return AsOrdinaryUser([&] {
            FileSystem::Handle h = -1;
            const int error = files.OpenForOverwrite(data, h);
            if (error == 0) files.Close(h);
            return error;
        });
    };
    EXPECT_EQ(writeError(), EACCES);
    EXPECT_EQ(openError(), EACCES);
    EXPECT_EQ(Read(data), "x");

    fs::permissions(data, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(writeError(), 0);
    EXPECT_EQ(openError(), 0);
}

TEST_F(PosixFiles, LinksResolveToTheNameTheSystemWouldOpen) {
    const std::string data = Make("data.cd5", "x");
    fs::create_directories(dir / "real" / "deep");
    fs::create_symlink("data.cd5", At("relative"));
    // A chain of two links, absolute to relative to data.cd5, which must be followed to its end.
    fs::create_symlink(At("relative"), At("absolute"));
    fs::create_symlink("later.cd5", At("dangling"));
    fs::create_symlink("loop-b", At("loop-a"));
    fs::create_symlink("loop-a", At("loop-b"));
    // A relative link inside a linked folder counts from the folder the link really is in.
    fs::create_symlink("real/deep", At("shortcut"));
    // From real/deep, .. is real, so the file is real/up.cd5; shortening shortcut/.. in the text
    // of the path would wrongly give up.cd5 beside shortcut.
    fs::create_symlink("../up.cd5", dir / "real" / "deep" / "up-link");

    const struct {
        std::string path;
        std::string resolved;
    } cases[] = {
        {data, data},
        {At("new.cd5"), At("new.cd5")},
        {At("relative"), data},
        {At("absolute"), data},
        {At("dangling"), At("later.cd5")},
    };
    for (const auto& c : cases) {
        std::string resolved;
        EXPECT_EQ(files.ResolveLinks(c.path, resolved), 0) << c.path;
        EXPECT_EQ(resolved, c.resolved) << c.path;
    }

    std::string resolved;
    ASSERT_EQ(files.ResolveLinks(At("shortcut/up-link"), resolved), 0);
    // Writing through the result tests where it leads, whatever form the path has.
    std::ofstream(resolved) << "through the shortcut";
    EXPECT_TRUE(fs::exists(dir / "real" / "up.cd5")) << resolved;

    EXPECT_EQ(files.ResolveLinks(At("loop-a"), resolved), ELOOP);
    EXPECT_EQ(files.ResolveLinks(data + "/x", resolved), ENOTDIR);
}

TEST_F(PosixFiles, ANewFileBesideTheTargetIsUnseenUntilNamed) {
    fs::create_directory(dir / "sub");
    const std::string target = (dir / "sub" / "data.cd5").string();

    std::set<std::string> named;
    // The second round finds the first round's file still there, so its name must differ.
    for (int round = 0; round < 2; ++round) {
        FileSystem::Handle h = -1;
        std::string created = "stale";
        ASSERT_EQ(files.CreateBeside(target, h, created), 0);
        // An empty name means the file has no entry yet; the folder then lists 0 files in round 0
        // and 1 in round 1. Otherwise the file was named on creation and this check does not
        // apply.
        if (created.empty()) {
            std::vector<std::string> names;
            ASSERT_EQ(files.ListFolder((dir / "sub").string(), names), 0);
            EXPECT_EQ(names.size(), named.size()) << "an unnamed file has no entry";
        }
        std::size_t written = 0;
        const std::string bytes = "round " + std::to_string(round);
        ASSERT_EQ(files.WriteAt(h, 0, bytes, written), 0);
        EXPECT_EQ(written, bytes.size());
        ASSERT_EQ(files.NameTemporary(h, target, created), 0);
        const std::string first = created;
        ASSERT_EQ(files.NameTemporary(h, target, created), 0);
        EXPECT_EQ(created, first) << "a named file keeps its name";
        // The name starts with the target's full path, which puts it in the same folder; a rename
        // replaces its target in one step only within one file system.
        ASSERT_EQ(created.rfind(target + ".~", 0), 0u) << created;
        EXPECT_TRUE(std::regex_match(created.substr(target.size() + 2), std::regex(R"(\d+-\d+)"))) << created;
        EXPECT_TRUE(named.insert(created).second) << "a second file takes a name of its own";
        EXPECT_EQ(files.Close(h), 0);
        EXPECT_EQ(Read(created), bytes);
    }
    FileSystem::Handle h = -1;
    std::string created;
    EXPECT_EQ(files.CreateBeside(At("no such folder/data.cd5"), h, created), ENOENT);
}

TEST_F(PosixFiles, WritingInPlaceChangesOnlyTheBytesAskedFor) {
    const std::string data = Make("data.cd5", "0123456789");
    FileSystem::Handle h = -1;
    ASSERT_EQ(files.OpenForOverwrite(data, h), 0);
    EXPECT_EQ(Read(data), "0123456789") << "opening keeps the bytes";
    std::size_t written = 0;
    ASSERT_EQ(files.WriteAt(h, 3, "abc", written), 0);
    EXPECT_EQ(written, 3u);
    // The file is 10 bytes long, so writing at 12 leaves bytes 10 and 11 as a gap and makes 13 in
    // all.
    ASSERT_EQ(files.WriteAt(h, 12, "Z", written), 0);
    // The length is given because the text holds zeros, which would end a C string early.
    EXPECT_EQ(Read(data), std::string("012abc6789\0\0Z", 13)) << "a gap past the end reads as zeros";
    ASSERT_EQ(files.Truncate(h, 4), 0);
    ASSERT_EQ(files.SetMode(h, 0604), 0);
    EXPECT_EQ(files.Sync(h), 0);
    EXPECT_EQ(files.Close(h), 0);
    EXPECT_EQ(Read(data), "012a");
    EXPECT_EQ(fs::status(data).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);

    // Keeps the number, since the last opening passes h again. No file may be left open between
    // the closing and these two checks: the system gives out free numbers again, and the write
    // would reach that file.
    const int closed = h;
    EXPECT_EQ(files.Close(closed), EBADF);
    EXPECT_EQ(files.WriteAt(closed, 0, "x", written), EBADF);
    EXPECT_EQ(files.OpenForOverwrite(At("missing.cd5"), h), ENOENT);
    EXPECT_FALSE(fs::exists(At("missing.cd5"))) << "overwriting makes no file";
}

TEST_F(PosixFiles, FolderEntriesListRenameRemoveAndSync) {
    const std::string data = Make("data.cd5", "new");
    Make(".hidden", "");
    Make("old.cd5", "old");
    fs::create_symlink("nowhere", At("dangling"));
    // Hidden files and a link to nowhere are listed; the . and .. entries are not.
    EXPECT_EQ(Entries(), (std::set<std::string>{"data.cd5", ".hidden", "old.cd5", "dangling"}));

    // Renaming onto an existing file replaces it, so old.cd5 now holds the new bytes and data.cd5
    // is gone.
    EXPECT_EQ(files.Rename(data, At("old.cd5")), 0);
    EXPECT_EQ(Read(At("old.cd5")), "new");
    EXPECT_EQ(files.Rename(data, At("again.cd5")), ENOENT);
    EXPECT_EQ(files.Remove(At("dangling")), 0) << "a link is removed, not what it names";
    EXPECT_EQ(files.Remove(At("dangling")), ENOENT);
    EXPECT_EQ(files.Remove(dir.string()), EISDIR);
    EXPECT_EQ(Entries(), (std::set<std::string>{".hidden", "old.cd5"}));

    EXPECT_EQ(files.SyncFolder(dir.string()), 0);
    EXPECT_EQ(files.SyncFolder(At("missing")), ENOENT);
    EXPECT_EQ(files.SyncFolder(At("old.cd5")), ENOTDIR);

    for (const auto& [folder, error] : {std::pair{At("missing"), ENOENT}, std::pair{At("old.cd5"), ENOTDIR}}) {
        // A failed listing must empty the vector, or old names would pass for the folder's
        // entries.
        std::vector<std::string> names{"left from before"};
        EXPECT_EQ(files.ListFolder(folder, names), error) << folder;
        EXPECT_TRUE(names.empty()) << folder;
    }
}

}  // namespace
}  // namespace jx

#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace jx {
namespace {

// Must run before another call can change errno. A failure that left errno at 0 becomes EIO,
// because 0 would read as success.
int Errno() { return errno != 0 ? errno : EIO; }

// A large file read into small pages spends more time faulting them in than copying the bytes; a
// hint, so a refusal changes nothing.
void AskForLargePages(char* data, std::size_t size) {
    // Start is rounded up and end down to 2 MiB, so only whole large pages inside the buffer are
    // hinted. Data at 3 MiB with a size of 4 MiB gives the range 4 to 6 MiB; a buffer without an
    // aligned block is skipped.
    constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kLarge - 1) & ~(kLarge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kLarge - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace

int PosixFileSystem::ReadWhole(const std::string& path, std::string& bytes) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Errno();
    int error = 0;
    struct stat st {};
    if (::fstat(fd, &st) != 0) error = Errno();
    else if (S_ISDIR(st.st_mode)) error = EISDIR;
    // Straight into the string, in large reads, and on to the end rather than trusting the size: a
    // file may grow while it is read. One byte of room past the size: the end comes without growing.
    // The string is grown a piece ahead of each read, so the zeros it fills in are still in the
    // cache when the read overwrites them.
    constexpr std::size_t kPiece = std::size_t{256} << 10;
    std::size_t filled = 0;
    if (error == 0) {
        bytes.reserve(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : std::size_t{1} << 16);
        AskForLargePages(bytes.data(), bytes.capacity());
    }
    while (error == 0) {
        if (filled == bytes.size())
            bytes.resize(filled == bytes.capacity() ? 2 * filled : std::min(bytes.capacity(), filled + kPiece));
        const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (n < 0) {
            if (errno != EINTR) error = Errno();
        } else if (n == 0) {
            break;
        } else {
            filled += static_cast<std::size_t>(n);
        }
    }
    bytes.resize(filled);
    ::close(fd);
    if (error != 0) bytes.clear();
    return error;
}

int PosixFileSystem::ResolveLinks(const std::string& path, std::string& resolved) {
    namespace fs = std::filesystem;
    fs::path current(path);
    // Each turn follows one link. Turn 0 looks at the path itself, so 40 links can be followed; a
    // longer chain, or links in a circle, ends in ELOOP.
    for (int hop = 0; hop <= 40; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno != ENOENT) return Errno();
            resolved = current.string();  // a new file, or the end of a dangling link
            return 0;
        }
        if (!S_ISLNK(st.st_mode)) {
            resolved = current.string();
            return 0;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0) return Errno();
        // readlink cuts a long target without an error, so a completely filled buffer may hold
        // only part of the name.
        if (static_cast<std::size_t>(n) >= target.size()) return ENAMETOOLONG;
        target.resize(static_cast<std::size_t>(n));
        const fs::path next(target);
        // A relative target counts from the link's own folder, not the working folder: /a/link
        // pointing to b/c gives /a/b/c.
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return ELOOP;
}

int PosixFileSystem::GetStatus(const std::string& path, Status& status) {
    status = Status{};
    struct stat st {};
    // Only ENOENT counts as a missing file; a path that runs through a plain file fails with
    // ENOTDIR, which is returned.
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : Errno();
    status.exists = true;
    status.regular = S_ISREG(st.st_mode);
    status.mode = static_cast<unsigned>(st.st_mode & 07777);
    status.links = static_cast<std::uint64_t>(st.st_nlink);
    status.owner = static_cast<unsigned>(st.st_uid);
    status.group = static_cast<unsigned>(st.st_gid);
    // The check a plain open for writing would make, in the same words.
    status.writeError = ::access(path.c_str(), W_OK) == 0 ? 0 : Errno();
    // The system lets root write anything; a file with no write bit was still marked read-only by its user.
    if (status.writeError == 0 && ::geteuid() == 0 && (st.st_mode & 0222) == 0) status.writeError = EACCES;
    return 0;
}

namespace {

// The process id separates programs running at once, the attempt number the files of one program:
// "a.txt", process 812 and attempt 0 give "a.txt.~812-0".
std::string TemporaryName(const std::string& target, int attempt) {
    return target + ".~" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
}

// A bare file name has no parent path, and opening an empty path would fail, so "." stands for the
// working folder.
std::string FolderOf(const std::string& target) {
    const std::filesystem::path t(target);
    return t.has_parent_path() ? t.parent_path().string() : std::string(".");
}

}  // namespace

int PosixFileSystem::CreateBeside(const std::string& target, Handle& handle, std::string& created) {
    created.clear();
    // An unnamed file disappears with the process that made it, whenever that is killed.
    const int unnamed = ::open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    // Any failure of the unnamed open, for instance on a file system without O_TMPFILE, leads on
    // to a named file, whose own open then reports the error.
    if (unnamed >= 0) {
        handle = unnamed;
        return 0;
    }
    for (int attempt = 0;; ++attempt) {
        const std::string candidate = TemporaryName(target, attempt);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            handle = fd;
            created = candidate;
            return 0;
        }
        // Only a taken name is worth another number; attempts 0 to 101 are made before EEXIST is
        // returned.
        if (errno != EEXIST || attempt > 100) return Errno();
    }
}

int PosixFileSystem::NameTemporary(Handle handle, const std::string& target, std::string& created) {
    if (!created.empty()) return 0;
    // The /proc form needs no capability, unlike AT_EMPTY_PATH on older kernels.
    const std::string self = "/proc/self/fd/" + std::to_string(handle);
    for (int attempt = 0;; ++attempt) {
        const std::string candidate = TemporaryName(target, attempt);
        // linkat refuses a taken name with EEXIST, where a rename would replace that file.
        // AT_SYMLINK_FOLLOW makes it link the open file itself, not the /proc entry.
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            created = candidate;
            return 0;
        }
        if (errno != EEXIST || attempt > 100) return Errno();
    }
}

int PosixFileSystem::ListFolder(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    std::error_code error;
    // The error_code forms report failures without throwing; one part-way ends the loop, and the
    // incomplete list is dropped.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    if (error) names.clear();
    return error ? error.value() : 0;
}

int PosixFileSystem::OpenForOverwrite(const std::string& path, Handle& handle) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return Errno();
    handle = fd;
    return 0;
}

int PosixFileSystem::SetMode(Handle handle, unsigned mode) {
    return ::fchmod(handle, static_cast<mode_t>(mode)) == 0 ? 0 : Errno();
}

// Changing the owner can clear the set-user-ID and set-group-ID bits, so a mode that includes them
// has to be set afterwards.
int PosixFileSystem::SetOwner(Handle handle, unsigned owner, unsigned group) {
    return ::fchown(handle, static_cast<uid_t>(owner), static_cast<gid_t>(group)) == 0 ? 0 : Errno();
}

int PosixFileSystem::WriteAt(Handle handle, std::uint64_t offset, std::string_view bytes, std::size_t& written) {
    written = 0;
    for (;;) {
        // pwrite ignores the descriptor's position, so after a short write the caller goes on by
        // adding `written` to its offset.
        const ssize_t n = ::pwrite(handle, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n >= 0) {
            written = static_cast<std::size_t>(n);
            return 0;
        }
        if (errno != EINTR) return Errno();
    }
}

int PosixFileSystem::Truncate(Handle handle, std::uint64_t size) {
    while (::ftruncate(handle, static_cast<off_t>(size)) != 0)
        if (errno != EINTR) return Errno();
    return 0;
}

int PosixFileSystem::Sync(Handle handle) { return ::fsync(handle) == 0 ? 0 : Errno(); }

int PosixFileSystem::Close(Handle handle) { return ::close(handle) == 0 ? 0 : Errno(); }

// An existing `to` is replaced in one step: whoever opens it gets the old file or the new one.
// Both names must be on the same file system.
int PosixFileSystem::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : Errno();
}

int PosixFileSystem::Remove(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : Errno(); }

int PosixFileSystem::SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Errno();
    // The error number is taken before close, which could overwrite errno.
    const int error = ::fsync(fd) == 0 ? 0 : Errno();
    ::close(fd);
    return error;
}

int PosixFileSystem::UserDataFolder(std::string& folder, bool make) {
    namespace fs = std::filesystem;
    fs::path base;
    // A folder given to the constructor wins over the environment. An XDG_DATA_HOME that is not an
    // absolute path is passed over in favour of HOME.
    if (!dataFolder_.empty()) {
        base = dataFolder_;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        base = fs::path(xdg) / "jentrix";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = fs::path(home) / ".local" / "share" / "jentrix";
    } else {
        return ENOENT;
    }
    std::error_code error;
    // Without `make` the error stays clear, so the returned folder may not exist yet.
    if (make) fs::create_directories(base, error);
    if (error) return error.value();
    folder = base.string();
    return 0;
}

}  // namespace jx

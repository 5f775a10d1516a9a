/*
 * Implements FileSystem on plain file descriptors: a Handle is the descriptor itself, so whoever
 * gets one from CreateBeside or OpenForOverwrite has to pass it to Close. The object's only state
 * is dataFolder_; steps of a save are tied together by the handle and names the caller passes
 * along.
 */
#pragma once
// The file system of a POSIX system, by its system calls.
#include <string>
#include <utility>

#include "platform/file_system.h"

namespace jx {

class PosixFileSystem final : public FileSystem {
public:
    // An empty `dataFolder` is taken from XDG_DATA_HOME (else ~/.local/share) when asked for.
    explicit PosixFileSystem(std::string dataFolder = "") : dataFolder_(std::move(dataFolder)) {}

    int ReadWhole(const std::string& path, std::string& bytes) override;
    int ResolveLinks(const std::string& path, std::string& resolved) override;
    int GetStatus(const std::string& path, Status& status) override;
    int CreateBeside(const std::string& target, Handle& handle, std::string& created) override;
    // `created` is also read: when it is not empty the call does nothing, so pass on the string
    // CreateBeside filled.
    int NameTemporary(Handle handle, const std::string& target, std::string& created) override;
    int ListFolder(const std::string& folder, std::vector<std::string>& names) override;
    int OpenForOverwrite(const std::string& path, Handle& handle) override;
    int SetMode(Handle handle, unsigned mode) override;
    int SetOwner(Handle handle, unsigned owner, unsigned group) override;
    int WriteAt(Handle handle, std::uint64_t offset, std::string_view bytes, std::size_t& written) override;
    int Truncate(Handle handle, std::uint64_t size) override;
    int Sync(Handle handle) override;
    int Close(Handle handle) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Remove(const std::string& path) override;
    int SyncFolder(const std::string& folder) override;
    int UserDataFolder(std::string& folder, bool make) override;

private:
    // Used as it stands, with no "jentrix" subfolder added, unlike the folders taken from the
    // environment.
    std::string dataFolder_;
};

}  // namespace jx

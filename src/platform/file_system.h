#pragma once
// The checked steps of a save. Every step returns the system's error number, 0 on success, so a
// failed save is reported in the system's own words.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jx {

class FileSystem {
public:
    // An open file, meaningful only to the implementation that opened it.
    using Handle = int;

    struct Status {
        bool exists = false;
        bool regular = false;
        unsigned mode = 0;        // permission bits
        std::uint64_t links = 0;  // names (hard links) of the file
        unsigned owner = 0, group = 0;
        int writeError = 0;       // what writing the file would meet: 0, or e.g. EACCES, EROFS
    };

    virtual ~FileSystem() = default;

    virtual int ReadWhole(const std::string& path, std::string& bytes) = 0;
    // The name a chain of symbolic links ends at (`path` itself when it is no link), even when
    // nothing exists there yet.
    virtual int ResolveLinks(const std::string& path, std::string& resolved) = 0;
    // Follows links. A missing file is `exists` false, not an error.
    virtual int GetStatus(const std::string& path, Status& status) = 0;
    // A new empty file in the folder of `target`. Where the system can, it has no name yet (`created`
    // empty), so a save killed part-way leaves nothing behind; otherwise `created` is a name no file
    // had, of the form `target` + ".~" + digits + "-" + digits.
    virtual int CreateBeside(const std::string& target, Handle& handle, std::string& created) = 0;
    // Gives an unnamed new file a name of that form beside `target`; a named one keeps its name.
    virtual int NameTemporary(Handle handle, const std::string& target, std::string& created) = 0;
    // The names in a folder (no "." or "..").
    virtual int ListFolder(const std::string& folder, std::vector<std::string>& names) = 0;
    // An existing file opened for writing, its bytes left as they are.
    virtual int OpenForOverwrite(const std::string& path, Handle& handle) = 0;
    virtual int SetMode(Handle handle, unsigned mode) = 0;
    virtual int SetOwner(Handle handle, unsigned owner, unsigned group) = 0;
    // May write fewer bytes than given, as the system may; `written` says how many.
    virtual int WriteAt(Handle handle, std::uint64_t offset, std::string_view bytes, std::size_t& written) = 0;
    virtual int Truncate(Handle handle, std::uint64_t size) = 0;
    // The file's bytes reach the disk.
    virtual int Sync(Handle handle) = 0;
    virtual int Close(Handle handle) = 0;
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    virtual int Remove(const std::string& path) = 0;
    // The folder's entries (a rename into it) reach the disk.
    virtual int SyncFolder(const std::string& folder) = 0;
    // The user's own folder for what the program keeps for itself; made when missing if `make`.
    virtual int UserDataFolder(std::string& folder, bool make) = 0;
};

}  // namespace jx

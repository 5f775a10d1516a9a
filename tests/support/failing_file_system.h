#pragma once
// The real file system with one chosen step failing, to show what a save does when the disk,
// the folder or the system lets it down part-way.
#include <cerrno>
#include <string>
#include <vector>

#include "platform/posix_file_system.h"

namespace jx::test {

enum class FsStep {
    None, Read, Resolve, Status, Create, NameTemporary, List, OpenForOverwrite, SetMode, SetOwner, Write, Truncate,
    Sync, Close, Rename, Remove, SyncFolder, DataFolder,
    ShortWrite,  // a write takes half its bytes, the next write fails with the error
    NoProgress,  // a write takes nothing and reports no error
};

class FailingFileSystem final : public FileSystem {
public:
    // The step's call after `passes` good ones fails once; every later call goes through, so
    // putting the old bytes back can succeed.
    explicit FailingFileSystem(FsStep step = FsStep::None, int error = EIO, int passes = 0,
                               const std::string& dataFolder = "")
        : real_(dataFolder), step_(step), error_(error), passes_(passes) {}

    std::vector<FsStep> calls;  // every step asked for, in order
    bool Called(FsStep step) const {
        for (FsStep s : calls)
            if (s == step) return true;
        return false;
    }

    int ReadWhole(const std::string& path, std::string& bytes) override {
        return Fails(FsStep::Read) ? error_ : real_.ReadWhole(path, bytes);
    }
    int ResolveLinks(const std::string& path, std::string& resolved) override {
        return Fails(FsStep::Resolve) ? error_ : real_.ResolveLinks(path, resolved);
    }
    int GetStatus(const std::string& path, Status& status) override {
        return Fails(FsStep::Status) ? error_ : real_.GetStatus(path, status);
    }
    int CreateBeside(const std::string& target, Handle& handle, std::string& created) override {
        return Fails(FsStep::Create) ? error_ : real_.CreateBeside(target, handle, created);
    }
    int NameTemporary(Handle handle, const std::string& target, std::string& created) override {
        return Fails(FsStep::NameTemporary) ? error_ : real_.NameTemporary(handle, target, created);
    }
    int ListFolder(const std::string& folder, std::vector<std::string>& names) override {
        return Fails(FsStep::List) ? error_ : real_.ListFolder(folder, names);
    }
    int SetOwner(Handle handle, unsigned owner, unsigned group) override {
        return Fails(FsStep::SetOwner) ? error_ : real_.SetOwner(handle, owner, group);
    }
    int OpenForOverwrite(const std::string& path, Handle& handle) override {
        return Fails(FsStep::OpenForOverwrite) ? error_ : real_.OpenForOverwrite(path, handle);
    }
    int SetMode(Handle handle, unsigned mode) override {
        return Fails(FsStep::SetMode) ? error_ : real_.SetMode(handle, mode);
    }
    int WriteAt(Handle handle, std::uint64_t offset, std::string_view bytes, std::size_t& written) override {
        written = 0;
        if (failNextWrite_) {
            failNextWrite_ = false;
            calls.push_back(FsStep::Write);
            return error_;
        }
        const FsStep kind = step_ == FsStep::ShortWrite || step_ == FsStep::NoProgress ? step_ : FsStep::Write;
        if (!Fails(kind)) return real_.WriteAt(handle, offset, bytes, written);
        if (kind == FsStep::NoProgress) return 0;
        if (kind == FsStep::Write) return error_;
        failNextWrite_ = true;
        return real_.WriteAt(handle, offset, bytes.substr(0, bytes.size() / 2), written);
    }
    int Truncate(Handle handle, std::uint64_t size) override {
        return Fails(FsStep::Truncate) ? error_ : real_.Truncate(handle, size);
    }
    int Sync(Handle handle) override { return Fails(FsStep::Sync) ? error_ : real_.Sync(handle); }
    int Close(Handle handle) override {
        // The descriptor is gone even when close reports an error.
        const int error = real_.Close(handle);
        return Fails(FsStep::Close) ? error_ : error;
    }
    int Rename(const std::string& from, const std::string& to) override {
        return Fails(FsStep::Rename) ? error_ : real_.Rename(from, to);
    }
    int Remove(const std::string& path) override { return Fails(FsStep::Remove) ? error_ : real_.Remove(path); }
    int SyncFolder(const std::string& folder) override {
        return Fails(FsStep::SyncFolder) ? error_ : real_.SyncFolder(folder);
    }
    int UserDataFolder(std::string& folder, bool make) override {
        return Fails(FsStep::DataFolder) ? error_ : real_.UserDataFolder(folder, make);
    }

private:
    bool Fails(FsStep step) {
        // Both kinds of short write are writes.
        calls.push_back(step == FsStep::ShortWrite || step == FsStep::NoProgress ? FsStep::Write : step);
        if (step != step_ || failed_) return false;
        if (passes_ > 0) {
            --passes_;
            return false;
        }
        failed_ = true;
        return true;
    }

    PosixFileSystem real_;
    FsStep step_;
    int error_;
    int passes_;
    bool failed_ = false;
    bool failNextWrite_ = false;
};

}  // namespace jx::test

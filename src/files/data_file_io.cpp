#include "files/data_file_io.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/posix_file_system.h"

namespace jx {
namespace {

bool Has(const std::string& name, const char* ext) { return name.find(ext) != std::string::npos; }

[[noreturn]] void Fail(int error, const std::string& path) { throw std::system_error(error, std::generic_category(), path); }
void Check(int error, const std::string& path) {
    if (error != 0) Fail(error, path);
}
bool Is(int error, std::errc e) { return error == static_cast<int>(e); }

int WriteAll(FileSystem& files, FileSystem::Handle handle, std::string_view bytes) {
    // In pieces: one call of a whole large file was measured ten times slower than the same bytes in 1 MiB calls.
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    for (std::size_t done = 0; done < bytes.size();) {
        std::size_t written = 0;
        if (const int error = files.WriteAt(handle, done, bytes.substr(done, kPiece), written)) return error;
        // A write that takes nothing would be retried for ever: the disk is full.
        if (written == 0) return static_cast<int>(std::errc::no_space_on_device);
        done += written;
    }
    return 0;
}

// Closes the file and removes the unfinished new file on every way out.
struct OpenFile {
    FileSystem& files;
    FileSystem::Handle handle = -1;
    bool open = false;
    std::string removeOnExit;
    explicit OpenFile(FileSystem& fileSystem) : files(fileSystem) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (open) files.Close(handle);
        if (!removeOnExit.empty()) files.Remove(removeOnExit);
    }
    int Close() {
        open = false;
        return files.Close(handle);
    }
};

// Not atomic, so the old bytes are kept to put back when the new ones cannot all be written.
// `openError`, when set, is reported instead of the file's own refusal to open.
void OverwriteInPlace(FileSystem& files, const std::string& target, std::string_view bytes, const std::string& path,
                      int openError) {
    std::string old;
    Check(files.ReadWhole(target, old), path);
    OpenFile file(files);
    if (const int error = files.OpenForOverwrite(target, file.handle)) Fail(openError != 0 ? openError : error, path);
    file.open = true;
    int error = WriteAll(files, file.handle, bytes);
    if (error == 0) error = files.Truncate(file.handle, bytes.size());
    if (error == 0) error = files.Sync(file.handle);
    if (error != 0) {
        if (WriteAll(files, file.handle, old) == 0 && files.Truncate(file.handle, old.size()) == 0)
            files.Sync(file.handle);
        Fail(error, path);
    }
    Check(file.Close(), path);
}

}  // namespace

DataLayout LayoutForReading(const std::string& fileName) {
    if (Has(fileName, ".cd8")) return DataLayout::A8;
    if (Has(fileName, ".cd5")) return DataLayout::Linear;
    if (Has(fileName, ".cd3")) return DataLayout::OldLinear;
    return DataLayout::None;
}

std::string NameReadableAs(const std::string& path, bool isQuadrix) {
    const DataLayout read = LayoutForReading(path);
    if (isQuadrix ? read == DataLayout::A8 : (read == DataLayout::Linear || read == DataLayout::OldLinear)) return path;
    std::string stem = path;
    for (const char* ext : {".cd8", ".cd5", ".cd3"})
        if (stem.size() >= 4 && stem.compare(stem.size() - 4, 4, ext) == 0) stem.resize(stem.size() - 4);
    const std::string named = stem + (isQuadrix ? ".cd8" : ".cd5");
    // A ".cd8" elsewhere in a linear file's path would still send the reader to the A(8) layout.
    return LayoutForReading(named) == (isQuadrix ? DataLayout::A8 : DataLayout::Linear) ? named : path;
}

DataLayout LayoutForWriting(const std::string& fileName, bool isQuadrix) {
    if (isQuadrix) return DataLayout::A8;
    if (Has(fileName, ".cd3") && !Has(fileName, ".cd8") && !Has(fileName, ".cd5")) return DataLayout::OldLinear;
    return DataLayout::Linear;
}

std::string ReadFileBytes(FileSystem& files, const std::string& path) {
    std::string bytes;
    Check(files.ReadWhole(path, bytes), path);
    return bytes;
}

std::string ReadFileBytes(const std::string& path) {
    PosixFileSystem files;
    return ReadFileBytes(files, path);
}

bool IsLeftoverOf(const std::string& name, const std::string& targetName) {
    // targetName + ".~" + digits + "-" + digits, as CreateBeside and NameTemporary make them.
    const std::string prefix = targetName + ".~";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    const auto dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return false;
    for (std::size_t i = 0; i < rest.size(); ++i)
        if (i != dash && (rest[i] < '0' || rest[i] > '9')) return false;
    return true;
}

void WriteFileReplacing(FileSystem& files, const std::string& path, std::string_view bytes) {
    namespace fs = std::filesystem;
    if (fs::path(path).filename().empty()) Fail(static_cast<int>(std::errc::is_a_directory), path);
    // A symbolic link stays a link: the file it names takes the new bytes.
    std::string target;
    Check(files.ResolveLinks(path, target), path);
    FileSystem::Status status;
    Check(files.GetStatus(target, status), path);
    const bool existing = status.exists && status.regular;
    // A file the user may not write is not replaced behind its back, whatever its folder allows.
    if (existing && status.writeError != 0) Fail(status.writeError, path);
    // A rename would part the file from its other names, which would go on showing the old bytes.
    if (existing && status.links > 1) return OverwriteInPlace(files, target, bytes, path, 0);

    const fs::path t(target);
    const std::string folder = t.has_parent_path() ? t.parent_path().string() : std::string(".");
    // A save killed between naming its new file and the rename left that file here.
    std::vector<std::string> names;
    if (files.ListFolder(folder, names) == 0)
        for (const auto& name : names)
            if (IsLeftoverOf(name, t.filename().string())) files.Remove((fs::path(folder) / name).string());

    OpenFile tmp(files);
    if (const int error = files.CreateBeside(target, tmp.handle, tmp.removeOnExit)) {
        // A folder that takes no new file may still hold a file the user may write.
        if (existing && (Is(error, std::errc::permission_denied) || Is(error, std::errc::operation_not_permitted)))
            return OverwriteInPlace(files, target, bytes, path, error);
        Fail(error, path);
    }
    tmp.open = true;
    if (existing) {
        // The file keeps its owner. Where only the system may hand a file to another user, it is
        // written in place, as the owner's own program would.
        if (files.SetOwner(tmp.handle, status.owner, status.group) != 0) {
            tmp.Close();
            if (!tmp.removeOnExit.empty()) files.Remove(tmp.removeOnExit);
            tmp.removeOnExit.clear();
            return OverwriteInPlace(files, target, bytes, path, 0);
        }
        // A file saved again keeps its permissions.
        files.SetMode(tmp.handle, status.mode);
    }
    Check(WriteAll(files, tmp.handle, bytes), path);
    Check(files.Sync(tmp.handle), path);
    Check(files.NameTemporary(tmp.handle, target, tmp.removeOnExit), path);
    Check(tmp.Close(), path);
    Check(files.Rename(tmp.removeOnExit, target), path);
    tmp.removeOnExit.clear();
    // The rename reaches the disk with the folder's entry. A folder we may not open, or a file
    // system that cannot sync folders, leaves nothing more to do.
    const int error = files.SyncFolder(folder);
    if (error != 0 && !Is(error, std::errc::permission_denied) && !Is(error, std::errc::invalid_argument))
        Fail(error, path);
}

void WriteFileReplacing(const std::string& path, std::string_view bytes) {
    PosixFileSystem files;
    WriteFileReplacing(files, path, bytes);
}

std::string ReadFaultText(std::string_view bytes, std::size_t position, const std::string& why) {
    const std::string_view before = bytes.substr(0, std::min(position, bytes.size()));
    const auto line = std::count(before.begin(), before.end(), '\n') + 1;
    return "line " + std::to_string(line) + ": " + why;
}

FolderReadResult ReadDataFile(const std::string& path, const std::shared_ptr<DataFile>& file) {
    const DataLayout layout = LayoutForReading(path);
    if (layout == DataLayout::None) return {};
    return ReadLayout(std::make_shared<const std::string>(ReadFileBytes(path)), file, layout);
}

FolderReadResult ReadLayout(const std::shared_ptr<const std::string>& bytes, const std::shared_ptr<DataFile>& file,
                            DataLayout layout) {
    if (layout == DataLayout::A8) return ReadA8Layout(bytes, file);
    if (layout == DataLayout::None) return {};
    return ReadLinearLayout(*bytes, file, layout == DataLayout::OldLinear);
}

void WriteDataFile(FileSystem& files, const std::string& path, const std::vector<const Folder*>& folders,
                   const DataFile& file, const std::string& GroupBy) {
    const DataLayout layout = LayoutForWriting(path, file.IsQuadrix);
    const std::string bytes = layout == DataLayout::A8 ? WriteA8Layout(folders, file, GroupBy)
                                                       : WriteLinearLayout(folders, GroupBy, layout == DataLayout::OldLinear);
    WriteFileReplacing(files, path, bytes);
}

void WriteDataFile(const std::string& path, const std::vector<const Folder*>& folders, const DataFile& file,
                   const std::string& GroupBy) {
    PosixFileSystem files;
    WriteDataFile(files, path, folders, file, GroupBy);
}

}  // namespace jx

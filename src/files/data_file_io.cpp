#include "files/data_file_io.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <system_error>

#include "platform/posix_file_system.h"
#include "platform/posix_mapped_file.h"

namespace jx {
namespace {

bool Has(const std::string& name, const char* ext) { return name.find(ext) != std::string::npos; }

[[noreturn]] void Fail(int error, const std::string& path) { throw std::system_error(error, std::generic_category(), path); }
void Check(int error, const std::string& path) {
    if (error != 0) Fail(error, path);
}
bool Is(int error, std::errc e) { return error == static_cast<int>(e); }

// A write the system refused, carried out of the producer that was writing.
struct WriteStopped {
    int error;
};

// The producer's bytes one after another from the file's start.
int WriteAll(FileSystem& files, FileSystem::Handle handle, const ByteSource& produce) {
    std::uint64_t offset = 0;
    try {
        produce([&](std::string_view piece) {
            // In pieces: one call of a whole large file was measured ten times slower than the same bytes in 1 MiB calls.
            constexpr std::size_t kPiece = std::size_t{1} << 20;
            for (std::size_t done = 0; done < piece.size();) {
                std::size_t written = 0;
                if (const int error = files.WriteAt(handle, offset, piece.substr(done, kPiece), written))
                    throw WriteStopped{error};
                // A write that takes nothing would be retried for ever: the disk is full.
                if (written == 0) throw WriteStopped{static_cast<int>(std::errc::no_space_on_device)};
                done += written;
                offset += written;
            }
        });
    } catch (const WriteStopped& stopped) {
        return stopped.error;
    }
    return 0;
}

int WriteAll(FileSystem& files, FileSystem::Handle handle, std::string_view bytes) {
    return WriteAll(files, handle, [bytes](const FieldWriter::Sink& write) { write(bytes); });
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

std::string FolderOf(const std::string& target) {
    const std::filesystem::path t(target);
    return t.has_parent_path() ? t.parent_path().string() : std::string(".");
}

// How far writing a new file and renaming it over its target got.
enum class Stage { Done, Create, Owner, Write };
struct Outcome {
    Stage stage = Stage::Done;
    int error = 0;
};

// The target's name only ever holds complete bytes: they are written and synced under another
// name first. `keep`, when given, is the owner and permissions the new file takes over.
Outcome ReplaceByRename(FileSystem& files, const std::string& target, const ByteSource& bytes,
                        const FileSystem::Status* keep) {
    OpenFile tmp(files);
    if (const int error = files.CreateBeside(target, tmp.handle, tmp.removeOnExit)) return {Stage::Create, error};
    tmp.open = true;
    if (keep) {
        if (files.SetOwner(tmp.handle, keep->owner, keep->group) != 0) return {Stage::Owner, 0};
        files.SetMode(tmp.handle, keep->mode);
    }
    int error = WriteAll(files, tmp.handle, bytes);
    if (error == 0) error = files.Sync(tmp.handle);
    if (error == 0) error = files.NameTemporary(tmp.handle, target, tmp.removeOnExit);
    if (error == 0) error = tmp.Close();
    if (error == 0) error = files.Rename(tmp.removeOnExit, target);
    if (error != 0) return {Stage::Write, error};
    tmp.removeOnExit.clear();
    // The rename reaches the disk with the folder's entry. A folder we may not open, or a file
    // system that cannot sync folders, leaves nothing more to do.
    error = files.SyncFolder(FolderOf(target));
    if (error != 0 && !Is(error, std::errc::permission_denied) && !Is(error, std::errc::invalid_argument))
        return {Stage::Write, error};
    return {};
}

bool Refused(int error) {
    return Is(error, std::errc::permission_denied) || Is(error, std::errc::operation_not_permitted) ||
           Is(error, std::errc::read_only_file_system);
}

// A short, stable tag of the whole path, so that backups of equally named files do not meet.
std::string PathTag(const std::string& path) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const unsigned char c : path) hash = (hash ^ c) * 1099511628211ull;
    static const char digits[] = "0123456789abcdef";
    std::string tag(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4) tag[static_cast<std::size_t>(i)] = digits[hash & 15];
    return tag;
}

std::string BackupInDataFolder(const std::string& dataFolder, const std::string& target) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    const fs::path absolute = fs::absolute(fs::path(target), ignored).lexically_normal();
    return (fs::path(dataFolder) / (absolute.filename().string() + "." + PathTag(absolute.string()) + kBackupSuffix))
        .string();
}

// The old bytes, complete and on the disk, before the file is touched: beside it, or in the
// user's data folder where its folder takes no new file. Returns the backup's name.
std::string WriteBackup(FileSystem& files, const std::string& target, std::string_view old, const std::string& path) {
    const std::string beside = target + kBackupSuffix;
    const ByteSource oldBytes = [old](const FieldWriter::Sink& write) { write(old); };
    const Outcome here = ReplaceByRename(files, beside, oldBytes, nullptr);
    if (here.stage == Stage::Done) return beside;
    if (here.stage != Stage::Create || !Refused(here.error)) Fail(here.error, path);
    std::string dataFolder;
    // Nowhere to keep the old bytes: the file is not touched, and the user hears why.
    if (files.UserDataFolder(dataFolder, true) != 0) Fail(here.error, path);
    const std::string kept = BackupInDataFolder(dataFolder, target);
    const Outcome there = ReplaceByRename(files, kept, oldBytes, nullptr);
    if (there.stage != Stage::Done) Fail(there.error, path);
    return kept;
}

// Not atomic: a backup of the old bytes stays on the disk until the new ones are, and the old
// bytes are put back at once when the new ones cannot all be written. `openError`, when set, is
// reported instead of the file's own refusal to open.
void OverwriteInPlace(FileSystem& files, const std::string& target, const ByteSource& bytes, const std::string& path,
                      int openError) {
    std::string old;
    Check(files.ReadWhole(target, old), path);
    OpenFile file(files);
    if (const int error = files.OpenForOverwrite(target, file.handle)) Fail(openError != 0 ? openError : error, path);
    file.open = true;
    const std::string backup = WriteBackup(files, target, old, path);
    // Emptied first: a save killed part-way leaves a beginning of the new bytes, which no reader
    // takes for a whole file, never new bytes running on into old ones.
    int error = files.Truncate(file.handle, 0);
    // What the producer throws part-way puts the old bytes back as a failed write does.
    std::exception_ptr thrown;
    if (error == 0) try {
            error = WriteAll(files, file.handle, bytes);
        } catch (...) {
            thrown = std::current_exception();
        }
    if (error == 0 && !thrown) error = files.Sync(file.handle);
    if (error != 0 || thrown) {
        if (WriteAll(files, file.handle, old) == 0 && files.Truncate(file.handle, old.size()) == 0 &&
            files.Sync(file.handle) == 0)
            files.Remove(backup);
        if (thrown) std::rethrow_exception(thrown);
        Fail(error, path);
    }
    Check(file.Close(), path);
    files.Remove(backup);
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
    WriteFileReplacing(files, path, [bytes](const FieldWriter::Sink& write) { write(bytes); });
}

void WriteFileReplacing(FileSystem& files, const std::string& path, const ByteSource& bytes) {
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
    const std::string folder = FolderOf(target);
    // A save killed between naming its new file and the rename left that file here.
    std::vector<std::string> names;
    if (files.ListFolder(folder, names) == 0)
        for (const auto& name : names)
            if (IsLeftoverOf(name, t.filename().string())) files.Remove((fs::path(folder) / name).string());

    const Outcome outcome = ReplaceByRename(files, target, bytes, existing ? &status : nullptr);
    switch (outcome.stage) {
    case Stage::Done:
        return;
    case Stage::Create:
        // A folder that takes no new file may still hold a file the user may write.
        if (existing && (Is(outcome.error, std::errc::permission_denied) ||
                         Is(outcome.error, std::errc::operation_not_permitted)))
            return OverwriteInPlace(files, target, bytes, path, outcome.error);
        break;
    case Stage::Owner:
        // The file keeps its owner. Where only the system may hand a file to another user, it is
        // written in place, as the owner's own program would.
        return OverwriteInPlace(files, target, bytes, path, 0);
    case Stage::Write:
        break;
    }
    Fail(outcome.error, path);
}

std::string FindSaveBackup(FileSystem& files, const std::string& path) {
    std::string target;
    if (files.ResolveLinks(path, target) != 0) return "";
    FileSystem::Status status;
    const std::string beside = target + kBackupSuffix;
    if (files.GetStatus(beside, status) == 0 && status.exists && status.regular) return beside;
    std::string dataFolder;
    if (files.UserDataFolder(dataFolder, false) != 0) return "";
    const std::string kept = BackupInDataFolder(dataFolder, target);
    if (files.GetStatus(kept, status) == 0 && status.exists && status.regular) return kept;
    return "";
}

std::string FindSaveBackup(const std::string& path) {
    PosixFileSystem files;
    return FindSaveBackup(files, path);
}

void RestoreSaveBackup(FileSystem& files, const std::string& path) {
    const std::string backup = FindSaveBackup(files, path);
    if (backup.empty()) Fail(static_cast<int>(std::errc::no_such_file_or_directory), path + kBackupSuffix);
    std::string target;
    Check(files.ResolveLinks(path, target), path);
    std::string old;
    Check(files.ReadWhole(backup, old), backup);
    // In place, so that every name of the file shows the old bytes again; the backup goes only
    // once they are on the disk, so a restore killed part-way can be run again.
    OpenFile file(files);
    Check(files.OpenForOverwrite(target, file.handle), path);
    file.open = true;
    Check(files.Truncate(file.handle, 0), path);
    Check(WriteAll(files, file.handle, old), path);
    Check(files.Sync(file.handle), path);
    Check(file.Close(), path);
    Check(files.Remove(backup), backup);
}

void RestoreSaveBackup(const std::string& path) {
    PosixFileSystem files;
    RestoreSaveBackup(files, path);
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

FolderReadResult ListDataFile(const std::string& path, const std::shared_ptr<DataFile>& file) {
    const DataLayout layout = LayoutForReading(path);
    if (layout == DataLayout::None) return {};
    // Looked at where the system holds the file: a copy of a hundred megabytes costs more than the look.
    MappedFile mapped;
    std::string read;
    std::string_view bytes;
    if (mapped.Open(path) == 0) {
        bytes = mapped.Bytes();
    } else {
        read = ReadFileBytes(path);
        bytes = read;
    }
    if (layout == DataLayout::A8) return ListA8Layout(bytes, file);
    return ReadLinearLayout(bytes, file, layout == DataLayout::OldLinear);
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
    if (layout == DataLayout::A8)
        return WriteFileReplacing(files, path, [&](const FieldWriter::Sink& write) {
            WriteA8Layout(folders, file, GroupBy, write);
        });
    WriteFileReplacing(files, path, WriteLinearLayout(folders, GroupBy, layout == DataLayout::OldLinear));
}

void WriteDataFile(const std::string& path, const std::vector<const Folder*>& folders, const DataFile& file,
                   const std::string& GroupBy) {
    PosixFileSystem files;
    WriteDataFile(files, path, folders, file, GroupBy);
}

}  // namespace jx

#pragma once
// The .cd5/.cd3 (linear) and .cd8 (A(8)) data-file layouts on folder lists, apart from folders
// and the tree. Bytes are Windows-1252 with CR LF; model texts are UTF-8.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/field_writer.h"
#include "model/file.h"
#include "model/folder.h"
#include "platform/file_system.h"

namespace jx {

enum class DataLayout { None, Linear, OldLinear, A8 };

// The layout a file name is read in: ".cd8" A(8), ".cd5" linear, ".cd3" legacy linear.
DataLayout LayoutForReading(const std::string& fileName);
// A chosen save name that would not be read back in the family's layout (no extension, or the
// other family's) gets the family's extension: ".cd8" for A(8) data, ".cd5" for linear data.
std::string NameReadableAs(const std::string& path, bool isQuadrix);
// The layout SaveLinearFile writes: A(8) for an A(8) file, the legacy layout when the name
// contains ".cd3" and neither ".cd8" nor ".cd5", else linear.
DataLayout LayoutForWriting(const std::string& fileName, bool isQuadrix);

// The complete file's bytes.
std::string WriteLinearLayout(const std::vector<const Folder*>& folders, const std::string& GroupBy,
                              bool IsOldStyle);
// The file's DataSaved and File_Name are part of the layout.
std::string WriteA8Layout(const std::vector<const Folder*>& folders, const DataFile& file,
                          const std::string& GroupBy);
// The same bytes handed to `sink` in pieces as they are made, never held whole.
void WriteA8Layout(const std::vector<const Folder*>& folders, const DataFile& file, const std::string& GroupBy,
                   const FieldWriter::Sink& sink);

struct FolderReadResult {
    // Folders read in full, groups' measurements sorted; their File is the given file. They have no
    // tree ids and are not in folders.
    std::vector<std::unique_ptr<Folder>> folders;
    bool complete = false;  // false: a field was missing or unreadable; the folder at fault is dropped
    std::string fault;      // when not complete: where and why the read stopped ("line 12: missing field")
};

// "line N: why" for a read that stopped at byte `position` of `bytes`.
std::string ReadFaultText(std::string_view bytes, std::size_t position, const std::string& why);

FolderReadResult ReadLinearLayout(std::string_view bytes, const std::shared_ptr<DataFile>& file, bool IsOldStyle);
FolderReadResult ReadA8Layout(std::string_view bytes, const std::shared_ptr<DataFile>& file);
// The same, the histories keeping their lines in `bytes` until first used (see A8Samples).
FolderReadResult ReadA8Layout(const std::shared_ptr<const std::string>& bytes, const std::shared_ptr<DataFile>& file);
// The same checks, the histories' lines judged but not kept: the folders, groups and records of a
// listing, never to be saved (their histories are empty).
FolderReadResult ListA8Layout(std::string_view bytes, const std::shared_ptr<DataFile>& file);

// Whole-file helpers. They throw std::system_error when the file cannot be read or written; the
// forms without a FileSystem use the system's own.
std::string ReadFileBytes(FileSystem& files, const std::string& path);
std::string ReadFileBytes(const std::string& path);
// Writes beside the target, flushes, syncs and renames over it: the earlier file survives a failure.
// A symbolic link is saved through to the file it names. A file with other hard links, or in a
// folder that takes no new file, is overwritten in place, its old bytes put back if that fails.
// A file the user may not write is refused in the system's words. A save killed part-way leaves no
// file where the system offers unnamed files, else one that the next save of that file removes.
void WriteFileReplacing(FileSystem& files, const std::string& path, std::string_view bytes);
// The same for bytes made while they are written: `produce` hands them to its argument in order.
// It is called at most once, once the file may be written; what it throws fails the save as a failed
// write does, the earlier file kept.
using ByteSource = std::function<void(const FieldWriter::Sink& write)>;
void WriteFileReplacing(FileSystem& files, const std::string& path, const ByteSource& produce);
// Before a file is overwritten in place its old bytes are kept, complete and synced, in a backup
// named the file's name and this suffix, beside it (or, where its folder takes no new file, in the
// user's data folder under the name and a tag of its path); the backup goes once the new bytes are
// on the disk. A backup that is still there means the save was cut short.
inline constexpr const char* kBackupSuffix = ".~backup";
// The backup a cut-short save of `path` left, or "".
std::string FindSaveBackup(FileSystem& files, const std::string& path);
std::string FindSaveBackup(const std::string& path);
// Puts the backup's bytes back into the file (in place, for every name it has) and removes it.
void RestoreSaveBackup(FileSystem& files, const std::string& path);
void RestoreSaveBackup(const std::string& path);
// A new file a save of `targetName` (a bare name) left behind.
bool IsLeftoverOf(const std::string& name, const std::string& targetName);
void WriteFileReplacing(const std::string& path, std::string_view bytes);
// The bytes read in `layout` (None gives no folders and complete false).
FolderReadResult ReadLayout(const std::shared_ptr<const std::string>& bytes, const std::shared_ptr<DataFile>& file,
                            DataLayout layout);
// Reads by the name's layout; a name of no layout gives no folders and complete false.
FolderReadResult ReadDataFile(const std::string& path, const std::shared_ptr<DataFile>& file);
// The same checks for a listing of the folders, groups and records: A(8) histories are judged, not
// kept, so the folders are never to be saved.
FolderReadResult ListDataFile(const std::string& path, const std::shared_ptr<DataFile>& file);
// Writes the folders in the layout the name and family call for (see LayoutForWriting).
void WriteDataFile(FileSystem& files, const std::string& path, const std::vector<const Folder*>& folders,
                   const DataFile& file, const std::string& GroupBy);
void WriteDataFile(const std::string& path, const std::vector<const Folder*>& folders, const DataFile& file,
                   const std::string& GroupBy);

}  // namespace jx

#pragma once
// Adding surveys to the register. A measurement is known by its identity (serial, record name,
// start, type): importing it again updates the row when anything changed and counts "updated",
// else "unchanged"; nothing is ever duplicated, also with several importers at once.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/database.h"
#include "register/register_record.h"

namespace jx {

struct Folder;

struct FileFailure {
    std::string path;
    std::string reason;
};

struct ImportSummary {
    int added = 0, updated = 0, unchanged = 0;
    int files = 0;  // files whose measurements are in the register
    std::vector<FileFailure> failed;
    // The database could not be reached or written: the import stopped. What was committed before
    // stays; a rerun completes it.
    std::string databaseError;

    bool ok() const { return failed.empty() && databaseError.empty(); }
};

// "n new, m updated, k unchanged, f files failed"
std::string ImportSummaryText(const ImportSummary& summary);

// One file's measurements, ready to be written.
struct PreparedFile {
    std::string path;
    std::vector<StoredMeasurement> rows;
};

// The rows of the given folders, with the file's path and the hash of its bytes ("" when unsaved).
PreparedFile PrepareFolders(const std::string& path, const std::string& fileHash,
                            const std::vector<const Folder*>& folders);
// The open folders as files: folders that share a DataFile go together, named by its path ("" while
// never saved) with the hash of its bytes on disk (the open folders are what is written).
std::vector<PreparedFile> PrepareOpenFolders(const std::vector<const Folder*>& folders);
// Reads a data file; false with the reason when it cannot be read.
bool PrepareDataFile(const std::string& path, PreparedFile& out, std::string& reason);

// Every .cd3/.cd5/.cd8 under the arguments (folders recurse), in name order; other names are
// passed through so their import fails with a reason.
std::vector<std::string> CollectDataFiles(const std::vector<std::string>& arguments);

class RegisterImporter {
public:
    // `who`: the user name kept with each row.
    RegisterImporter(Database& db, std::string who);

    // Writes the files in one transaction, retrying it when another importer won a race. Adds the
    // counts to `summary`; false (with summary.databaseError set) when the database failed.
    bool Write(std::vector<PreparedFile>& files, ImportSummary& summary);

private:
    Database& db_;
    std::string who_;
};

// Imports data files in batches of bounded size; `progress` (may be empty) sees each file name
// before it is read and may return false to stop.
ImportSummary ImportDataFiles(Database& db, const std::vector<std::string>& paths, const std::string& who,
                              const std::function<bool(int done, int total, const std::string& path)>& progress = {});

// The same for files already prepared (the open files of the window).
ImportSummary ImportPreparedFiles(Database& db, std::vector<PreparedFile> files, const std::string& who,
                                  const std::function<bool(int done, int total, const std::string& path)>& progress = {});

// The login name of the user running the program.
std::string CurrentUserName();

}  // namespace jx

#pragma once
// One register row: a measurement's identity, what the exposure figures need, the log
// information and where it came from. Time histories and octave data are not kept.
#include <cstdint>
#include <memory>
#include <string>

#include "model/measurement_data.h"
#include "platform/database.h"

namespace jx {

struct Folder;
struct Group;

struct StoredMeasurement {
    // Identity.
    std::string serial, recordName, startAt;  // startAt "yyyy-mm-dd hh:mm:ss"
    int64_t type = 0;
    std::string day;  // "yyyy-mm-dd"
    // Figures.
    bool a8 = false;
    std::string instrument;
    int64_t metric = 0, units = 0;
    std::string include;
    int64_t enableVectorSum = 0, enableVdv = 0;
    int64_t exposureSeconds = 0, measuredSeconds = 0;
    double rms[3] = {0, 0, 0}, vdv[3] = {0, 0, 0};
    double vectorSum = 0, dominantAxis = 0, vdvDominantAxis = 0;
    // Log information ("" where the record left the placeholder word).
    std::string employee, tool, location, note;
    // Provenance.
    std::string filePath, fileHash, folderName, groupName;
    int64_t recordNumber = 0;
    std::string importedAt, importedBy;

    // The one key of the row: serial, record name, start and type.
    std::string Ident() const;
    // Changes whenever anything but the import's time, user and the file's hash changes.
    std::string RowHash() const;
};

StoredMeasurement StoreMeasurement(const MeasurementBase& record, const Folder& folder, const Group& group,
                                   int recordNumber);

// A record the exposure calculations can rate exactly as they rate the one that was imported.
std::unique_ptr<MeasurementBase> RestoreMeasurement(const StoredMeasurement& stored);

// The columns in the order of StoredValues and ReadStored.
const std::string& StoredColumns();
int StoredColumnCount();
void AppendStoredValues(const StoredMeasurement& m, std::vector<DbValue>& values);
StoredMeasurement ReadStored(const DbRow& row, std::size_t first = 0);

// FNV-1a, 64 bits, as 16 hex digits.
std::string ContentHash(std::string_view bytes);

// A double's text as printf's "%.17g" gives it in the C locale, exact when read back, whatever
// locale the GUI toolkit set.
std::string ExactNumberText(double v);

}  // namespace jx

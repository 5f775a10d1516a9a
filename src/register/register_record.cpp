/*
 * Turns a meter's measurement into one flat register row and back, and gives that row its identity
 * and change hash. StoreMeasurement flattens both record kinds, A8 and linear, into the same
 * fields, with times as seconds and default names as empty text; RestoreMeasurement rebuilds a
 * record of the right kind from them. The column list, AppendStoredValues and ReadStored share one
 * column order, matched by position alone, so a change to one must be made in all three. RowHash
 * runs over the same appended values, so a new column or another order also changes the hash of
 * rows already stored.
 */
#include "register/register_record.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "model/folder.h"
#include "model/group.h"

namespace jx {
namespace {

// Trims spaces at both ends and NULs at the end, then turns the placeholder into "": "Tool  " with
// placeholder "Tool" gives "", as an empty name does. With placeholder "" it just trims.
std::string Named(const std::string& value, const char* placeholder) {
    std::string v = value;
    while (!v.empty() && (v.back() == ' ' || v.back() == '\0')) v.pop_back();
    while (!v.empty() && v.front() == ' ') v.erase(v.begin());
    return v == placeholder ? std::string() : v;
}

// Zero padding makes the text order of days their date order, which day ranges and sorting by text
// rely on.
std::string DateText(const MeterDate& d) {
    const CalendarDate c = d.ToDate();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", c.year, c.month, c.day);
    return buf;
}

// Hours are not wrapped at 24: 3725 s gives 1:02:05 and 90000 s gives 25:00:00.
MeterTime Hms(int64_t seconds) {
    MeterTime t;
    t.Hour = static_cast<int32_t>(seconds / 3600);
    t.Minute = static_cast<int16_t>(seconds / 60 % 60);
    t.Second = static_cast<int16_t>(seconds % 60);
    return t;
}

}  // namespace

// Folds each byte in by XOR and a multiplication that wraps at 64 bits, then prints 16 hex digits
// with leading zeros. The importer compares stored hashes with new ones, so other constants would
// make every known row count as changed.
std::string ContentHash(std::string_view bytes) {
    uint64_t h = 1469598103934665603ull;
    // Taken as unsigned, since a negative char would be sign-extended and flip the upper bits of
    // the hash too.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// 17 significant digits tell any two different finite doubles apart, and to_chars ignores the
// locale, so a value hashes alike on every machine: 0.1 gives 0.10000000000000001.
std::string ExactNumberText(double v) {
    char buf[40];
    return {buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17).ptr};
}

std::string StoredMeasurement::Ident() const {
    // A unit separator cannot occur in the meters' names.
    return serial + '\x1f' + recordName + '\x1f' + startAt + '\x1f' + std::to_string(type);
}

// File path, folder, group and record number are hashed too, so the same measurement imported from
// a moved file counts as updated. The row hash's own column is still "" here and adds the same to
// every row.
std::string StoredMeasurement::RowHash() const {
    std::vector<DbValue> values;
    AppendStoredValues(*this, values);
    std::string joined;
    // The last three columns (the file's hash, when and by whom) are no change of the measurement.
    for (std::size_t i = 0; i + 3 < values.size(); ++i) {
        if (const auto* d = std::get_if<double>(&values[i])) {
            joined += ExactNumberText(*d);
        } else {
            joined += DbText(values[i]);
        }
        // Ends each value, so that "ab","c" and "a","bc" do not join to the same text.
        joined += '\x1e';
    }
    return ContentHash(joined);
}

// Leaves fileHash, importedAt and importedBy to the caller; PrepareFolders also sets the path
// again.
StoredMeasurement StoreMeasurement(const MeasurementBase& record, const Folder& folder, const Group& group,
                                   int recordNumber) {
    StoredMeasurement m;
    m.recordName = record.Record;
    const TimeOfDay t = record.StartTime.ToDateTime();
    m.day = DateText(record.StartDate);
    char buf[32];
    // Day and time in fixed width, such as "2024-03-05 07:08:09", so starts sort as text. It is
    // part of the identity: another format would make known measurements come in as new rows.
    std::snprintf(buf, sizeof buf, "%s %02d:%02d:%02d", m.day.c_str(), t.hour, t.minute, t.second);
    m.startAt = buf;
    m.type = record.iMeasurementType;
    m.instrument = record.Instrument;
    m.metric = record.Metric;
    m.units = record.Units;
    m.include = record.Include;
    m.employee = Named(record.Employee, "Employee");
    m.tool = Named(record.Tool, "Tool");
    m.location = Named(record.Location, "Location");
    m.note = record.Note;
    if (const auto* a8 = AsA8(&record)) {
        m.a8 = true;
        m.serial = std::to_string(a8->SerialNumber);
        m.enableVectorSum = a8->EnableVectorSum;
        m.enableVdv = a8->EnableVDV;
        m.exposureSeconds = a8->ExposureTime;
        m.measuredSeconds = a8->ElapsedTime;
        for (int k = 0; k < 3; ++k) {
            m.rms[k] = a8->AEq[static_cast<std::size_t>(k)];
            m.vdv[k] = a8->VDV[static_cast<std::size_t>(k)];
        }
        m.vectorSum = a8->VectorSum;
        m.dominantAxis = a8->DominantAxis;
        m.vdvDominantAxis = a8->VDVDominantAxis;
    } else {
        const auto& r = *AsLinear(&record);
        m.serial = Named(r.SerialNumber, "");
        // A linear record without its own serial number takes the folder's, as the serial is part
        // of the identity.
        if (m.serial.empty()) m.serial = folder.InsSerial;
        m.enableVdv = r.EnableVDV;
        // Exposure of a linear record counts in hours and minutes, 1 h 30 min giving 5400 s; the
        // measured period keeps its seconds as well.
        m.exposureSeconds = r.ExpTime.Hour * 3600LL + r.ExpTime.Minute * 60LL;
        m.measuredSeconds = r.MeasurePeriod.Hour * 3600LL + r.MeasurePeriod.Minute * 60LL + r.MeasurePeriod.Second;
        m.rms[0] = r.ValueX, m.rms[1] = r.ValueY, m.rms[2] = r.ValueZ;
        m.vdv[0] = r.ValueX175, m.vdv[1] = r.ValueY175, m.vdv[2] = r.ValueZ175;
    }
    m.folderName = folder.Name;
    m.groupName = group.Name;
    m.recordNumber = recordNumber;
    if (folder.File) m.filePath = folder.File->File_Name;
    return m;
}

// Start date and time, folder and group are not put back, so the result serves calculations but
// would not give the same identity if stored again. Names that were placeholders stay empty.
std::unique_ptr<MeasurementBase> RestoreMeasurement(const StoredMeasurement& m) {
    std::unique_ptr<MeasurementBase> out;
    if (m.a8) {
        auto a8 = std::make_unique<A8MeasurementData>();
        a8->EnableVectorSum = static_cast<int32_t>(m.enableVectorSum);
        a8->EnableVDV = static_cast<int32_t>(m.enableVdv);
        a8->ExposureTime = static_cast<int32_t>(m.exposureSeconds);
        a8->ElapsedTime = static_cast<int32_t>(m.measuredSeconds);
        for (std::size_t k = 0; k < 3; ++k) a8->AEq[k] = m.rms[k], a8->VDV[k] = m.vdv[k];
        a8->VectorSum = m.vectorSum;
        a8->DominantAxis = m.dominantAxis;
        a8->VDVDominantAxis = m.vdvDominantAxis;
        out = std::move(a8);
    } else {
        auto r = std::make_unique<MeasurementData>();
        r->SerialNumber = m.serial;
        r->EnableVDV = static_cast<int16_t>(m.enableVdv);
        const MeterTime exp = Hms(m.exposureSeconds);
        r->ExpTime.Hour = exp.Hour;
        r->ExpTime.Minute = exp.Minute;
        r->MeasurePeriod = Hms(m.measuredSeconds);
        r->ValueX = m.rms[0], r->ValueY = m.rms[1], r->ValueZ = m.rms[2];
        r->ValueX175 = m.vdv[0], r->ValueY175 = m.vdv[1], r->ValueZ175 = m.vdv[2];
        out = std::move(r);
    }
    out->Record = m.recordName;
    out->iMeasurementType = static_cast<int16_t>(m.type);
    out->Instrument = m.instrument;
    out->Metric = static_cast<int16_t>(m.metric);
    out->Units = static_cast<int32_t>(m.units);
    out->Include = m.include;
    out->Employee = m.employee;
    out->Tool = m.tool;
    out->Location = m.location;
    out->Note = m.note;
    return out;
}

// The importer's UpdateStatement splits this text at ", " and drops the first column, so ident
// must stay first and the separator exact.
const std::string& StoredColumns() {
    static const std::string columns =
        "ident, serial, record_name, start_at, mtype, day, a8, instrument, metric, units, include_flag, "
        "enable_vector_sum, enable_vdv, exposure_s, measured_s, rms_x, rms_y, rms_z, vdv_x, vdv_y, vdv_z, "
        "vector_sum, dominant_axis, vdv_dominant_axis, employee, tool, location, note, file_path, folder_name, "
        "group_name, record_number, row_hash, file_hash, imported_at, imported_by";
    return columns;
}

// Must equal the number of names in StoredColumns: the importer makes its placeholders for each
// inserted row from it.
int StoredColumnCount() { return 36; }

// Appends behind whatever v holds. The importer then fills in the row hash as the fourth value
// from the end, so the last four columns must keep their places.
void AppendStoredValues(const StoredMeasurement& m, std::vector<DbValue>& v) {
    // The row hash is column 32; while it is being computed it stands in as "".
    v.insert(v.end(), {m.Ident(), m.serial, m.recordName, m.startAt, m.type, m.day, int64_t{m.a8}, m.instrument,
                       m.metric, m.units, m.include, m.enableVectorSum, m.enableVdv, m.exposureSeconds,
                       m.measuredSeconds, m.rms[0], m.rms[1], m.rms[2], m.vdv[0], m.vdv[1], m.vdv[2], m.vectorSum,
                       m.dominantAxis, m.vdvDominantAxis, m.employee, m.tool, m.location, m.note, m.filePath,
                       m.folderName, m.groupName, m.recordNumber, std::string(), m.fileHash, m.importedAt,
                       m.importedBy});
}

// `f` is the position of ident in the row, so the stored columns may follow others. Columns 0 and
// 32 are skipped: Ident() makes the identity from the fields, and the row hash has no member here.
StoredMeasurement ReadStored(const DbRow& r, std::size_t f) {
    StoredMeasurement m;
    auto text = [&](std::size_t i) { return DbText(r.at(f + i)); };
    auto integer = [&](std::size_t i) { return DbInt(r.at(f + i)); };
    auto real = [&](std::size_t i) { return DbDouble(r.at(f + i)); };
    m.serial = text(1), m.recordName = text(2), m.startAt = text(3), m.type = integer(4), m.day = text(5);
    m.a8 = integer(6) != 0, m.instrument = text(7), m.metric = integer(8), m.units = integer(9);
    m.include = text(10), m.enableVectorSum = integer(11), m.enableVdv = integer(12);
    m.exposureSeconds = integer(13), m.measuredSeconds = integer(14);
    // The axes lie together by quantity: for k = 2 rms comes from column 17 and vdv from column
    // 20.
    for (std::size_t k = 0; k < 3; ++k) m.rms[k] = real(15 + k), m.vdv[k] = real(18 + k);
    m.vectorSum = real(21), m.dominantAxis = real(22), m.vdvDominantAxis = real(23);
    m.employee = text(24), m.tool = text(25), m.location = text(26), m.note = text(27);
    m.filePath = text(28), m.folderName = text(29), m.groupName = text(30), m.recordNumber = integer(31);
    m.fileHash = text(33), m.importedAt = text(34), m.importedBy = text(35);
    return m;
}

}  // namespace jx

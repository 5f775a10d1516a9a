// The linear data file (.cd5, and the legacy .cd3 without the second part of each record).
#include <array>
#include <charconv>
#include <limits>
#include <vector>

#include "files/data_file_io.h"
#include "files/field_reader.h"
#include "files/field_writer.h"
#include "files/shared_blocks.h"
#include "model/record_order.h"

namespace jx {
namespace {

using HistoryMember = float HistorySample::*;
// The nine history lines of a record follow this order, and WriteHistory and ReadHistory both walk
// the array. Moving an entry would swap axes or quantities in files already saved, without a read
// error to show it.
constexpr std::array<HistoryMember, 9> kHistoryLines = {
    &HistorySample::AEqAverageX, &HistorySample::AEqAverageY, &HistorySample::AEqAverageZ,
    &HistorySample::AmaxX,       &HistorySample::AmaxY,       &HistorySample::AmaxZ,
    &HistorySample::PmaxX,       &HistorySample::PmaxY,       &HistorySample::PmaxZ};

// Type codes of the group block: "1" hand-arm, "2" whole-body, "4" single, "5" custom.
const char* TypeCode(int type) {
    // Types 1 to 4 in memory become the codes 1, 2, 4 and 5, so type 3 goes out as "4". A type
    // outside that range is written as "1".
    switch (type) {
        case 2: return "2";
        case 3: return "4";
        case 4: return "5";
        default: return "1";
    }
}

// Undoes TypeCode: 4 gives 3 and 5 gives 4. Code 3, which TypeCode does not write, is taken as
// type 2, and other values, fractions included, become 1.
int16_t TypeFromCode(double code) {
    if (code == 2 || code == 3) return 2;
    if (code == 4) return 3;
    if (code == 5) return 4;
    return 1;
}

// The parts are joined without separators, so ReadPeriod can tell hours, minutes and seconds apart
// only by their position.
std::string PeriodText(const MeterTime& t) {
    return TwoDigits(t.Hour) + TwoDigits(t.Minute) + TwoDigits(t.Second);
}

// hhmmss. A period of 100 hours or more is written with more hour digits; it is read back from them
// rather than dropped, so a long measurement keeps its duration.
void ReadPeriod(std::string_view period, MeterTime& t) {
    // The usual form: "012530" is 1 hour, 25 minutes, 30 seconds. Each pair goes through
    // NumberRule, without the digit check that the longer form gets below.
    if (period.size() == 6) {
        t.Hour = FieldReader::ToInt<int32_t>(NumberRule(period.substr(0, 2)));
        t.Minute = FieldReader::ToInt<int16_t>(NumberRule(period.substr(2, 2)));
        t.Second = FieldReader::ToInt<int16_t>(NumberRule(period.substr(4, 2)));
        return;
    }
    // At most 14 characters leave at most ten hour digits, which fit into 64 bits, so from_chars
    // cannot overflow. A text refused here leaves `t` as it was.
    if (period.size() < 6 || period.size() > 14 || period.find_first_not_of("0123456789") != std::string_view::npos)
        return;
    int64_t hours = 0;
    std::from_chars(period.data(), period.data() + period.size() - 4, hours);
    // Ten digits can still exceed 32 bits, so the range is tested before the cast and before a
    // field of `t` is changed.
    if (hours > std::numeric_limits<int32_t>::max()) return;
    t.Hour = static_cast<int32_t>(hours);
    // Minutes and seconds are counted from the right end: "1234530" has seven digits and gives 123
    // hours, 45 minutes, 30 seconds.
    t.Minute = static_cast<int16_t>((period[period.size() - 4] - '0') * 10 + (period[period.size() - 3] - '0'));
    t.Second = static_cast<int16_t>((period[period.size() - 2] - '0') * 10 + (period[period.size() - 1] - '0'));
}

void WriteHistory(FieldWriter& w, const MeasurementData& m) {
    w.Int(m.TimeHistory.Count());
    if (m.TimeHistory.empty()) {
        // Placeholders keep the number of fields the same with and without samples; ReadHistory
        // skips exactly nine items when the count is 0.
        for (int k = 0; k < 9; ++k) w.Raw("TBA");
        return;
    }
    for (const HistoryMember member : kHistoryLines) {
        std::string& out = w.Open();
        bool first = true;
        for (const auto& s : m.TimeHistory) {
            // The slash goes between samples only. A line with one sample therefore has none, and
            // ReadHistory then splits it as a comma-separated line.
            if (!first) out += '/';
            first = false;
            AppendR4(out, s.*member);
        }
        w.EndLine();
    }
}

// A line of N values; older files carry one more part in front, which is skipped.
void ReadHistory(FieldReader& r, MeasurementData& m) {
    const int n = r.Count();
    if (n == 0) {
        r.SkipItems(9);
        return;
    }
    // The parts are views into `line`. They are cleared and rebuilt for each of the nine lines,
    // and must not be used once `line` is assigned again.
    std::vector<std::string_view> parts;
    std::string line;
    for (std::size_t k = 0; k < kHistoryLines.size(); ++k) {
        line = r.RawLine();
        parts.clear();
        char sep = ',';
        // A slash anywhere means that slashes separate the values and commas are decimal marks:
        // "1,5/2,25" gives 1.5 and 2.25. Without a slash the commas separate: "1.5,2.25" gives the
        // same two values. The commas are replaced before the views are taken.
        if (line.find('/') != std::string::npos) {
            for (char& c : line)
                if (c == ',') c = '.';
            sep = '/';
        }
        std::string_view rest(line);
        while (true) {
            const auto p = rest.find(sep);
            parts.push_back(rest.substr(0, p));
            if (p == std::string_view::npos) break;
            rest.remove_prefix(p + 1);
        }
        // The count is checked against the line before any sample is made.
        if (parts.size() < static_cast<std::size_t>(n)) throw FieldReadError("time history shorter than its count");
        // With n = 3, a line of three parts is used from its first part and a line of four from
        // its second. Further parts at the end are ignored.
        const std::size_t first = parts.size() == static_cast<std::size_t>(n) ? 0 : 1;
        // The samples are made on the first of the nine lines; the other eight fill further
        // members of the same samples.
        if (k == 0)
            for (int s = 0; s < n; ++s) m.TimeHistory.Add();
        // TimeHistory is indexed from 1, `parts` from 0.
        for (int s = 0; s < n; ++s) m.TimeHistory(s + 1).*kHistoryLines[k] = static_cast<float>(NumberRule(parts[first + s]));
    }
}

// Fields carry no names in the file, only their position. A field added, moved or dropped here
// needs the same change in ReadMeasurement, or everything after it is read into the wrong member.
void WriteMeasurement(FieldWriter& w, const MeasurementData& m, bool oldStyle) {
    w.Item(m.Include);
    w.Int(m.Number);
    WriteStamp(w, m.StartDate, m.StartTime, StampOrder::TimeFirst);
    w.Real(m.ValueX);
    w.Item(m.OverX);
    w.Real(m.ValueY);
    w.Item(m.OverY);
    w.Real(m.ValueZ);
    w.Item(m.OverZ);
    w.Int(m.ExpTime.Hour);
    w.Int(m.ExpTime.Minute);
    w.Item(PeriodText(m.MeasurePeriod));
    w.Printed(m.HistoryLength);
    {
        // The three values share one field, joined by slashes, and ReadMeasurement takes them
        // apart again.
        std::string& out = w.Open();
        AppendReal(out, m.ValueX175);
        out += '/';
        AppendReal(out, m.ValueY175);
        out += '/';
        AppendReal(out, m.ValueZ175);
        w.EndLine();
    }
    w.Line(m.Note);
    // A legacy record ends after the note. ReadMeasurement returns at the same point, so the next
    // record starts where the reader stands.
    if (oldStyle) return;
    w.Item(m.SerialNumber);
    w.Item(m.CalibrationDue);
    w.Item(m.Record);
    WriteLogInformation(w, m);
    w.Int(m.Range);
    w.Int(m.Units);
    w.Int(m.Metric);
    for (auto f : m.Filter) w.Int(f);
    for (auto f : m.Weighting) w.Int(f);
    w.Int(m.Accelerometer);
    // WriteStamp carries hour and minute only, so the seconds and hundredths of the start time
    // follow here on their own.
    w.Int(m.StartTime.Second);
    w.Int(m.StartTime.Hundredths);
    w.Int(m.EndTime.Hour);
    w.Int(m.EndTime.Minute);
    w.Int(m.EndTime.Second);
    w.Int(m.EndTime.Hundredths);
    w.Int(m.EndDate.Day);
    w.Int(m.EndDate.Month);
    w.Int(m.EndDate.Year);
    w.Int(m.HistoryIntervalEnabled);
    w.Int(m.HistoryInterval);
    w.Int(m.HistoryTruncated);
    for (double v : m.Pmax) w.Real(v);
    for (double v : m.AEQAverage) w.Real(v);
    for (double v : m.Amax) w.Real(v);
    WriteHistory(w, m);
    w.Item(m.VersionNumber);
    w.Item(m.Instrument);
    w.Printed(m.EnableVDV);
    w.Item(m.Image);
    w.Real(m.CrestFactor);
    w.Item(m.Mode);
    // Four filler items close the record; ReadMeasurement passes over them with SkipItems(4).
    for (int k = 0; k < 4; ++k) w.Raw("TBA");
}

// Takes one record in the order WriteMeasurement wrote it. Number and iMeasurementType are left
// for ReadFolder to set, as both depend on the group. A FieldReadError passes through to
// ReadLinearLayout, and the unfinished record is freed on the way.
std::unique_ptr<MeasurementData> ReadMeasurement(FieldReader& r, Group& group, bool oldStyle) {
    auto m = std::make_unique<MeasurementData>();
    m->Include = r.Item();
    r.SkipItems(1);  // the stored number; records are numbered in file order
    ReadStamp(r, m->StartDate, m->StartTime, StampOrder::TimeFirst);
    m->ValueX = r.Real();
    m->OverX = r.Item();
    m->ValueY = r.Real();
    m->OverY = r.Item();
    m->ValueZ = r.Real();
    m->OverZ = r.Item();
    m->ExpTime.Hour = r.Int<int32_t>();
    m->ExpTime.Minute = r.Int<int16_t>();
    ReadPeriod(r.RawItem(), m->MeasurePeriod);
    m->HistoryLength = r.Int<int32_t>();
    {
        const std::string_view vdv = r.RawItem();
        std::vector<std::string_view> parts;
        for (std::string_view rest = vdv;;) {
            const auto p = rest.find('/');
            parts.push_back(rest.substr(0, p));
            if (p == std::string_view::npos) break;
            rest.remove_prefix(p + 1);
        }
        // With fewer than three parts the values keep what the new record started with.
        if (parts.size() >= 3) {
            // The first part decides for all three: if it is not numeric, the other two are set to
            // 0 as well, whatever they hold.
            const bool numeric = IsNumericText(parts[0]);
            m->ValueX175 = numeric ? NumberRule(parts[0]) : 0;
            m->ValueY175 = numeric ? NumberRule(parts[1]) : 0;
            m->ValueZ175 = numeric ? NumberRule(parts[2]) : 0;
        }
    }
    m->Note = r.Line();
    // Set ahead of the legacy return, because legacy records store neither value. The newer layout
    // overwrites both further down.
    m->Units = 2;
    m->Metric = 0;
    if (oldStyle) {
        // The legacy layout stores no log information: the records are unnamed.
        m->UserRecord = "Record";
        m->Employee = "Employee";
        m->Tool = "Tool";
        m->Location = "Location";
        return m;
    }
    m->SerialNumber = r.Item();
    m->CalibrationDue = r.Item();
    m->Record = r.Item();
    ReadLogInformation(r, *m);
    m->Range = r.Int<int16_t>();  // 16 bits in this family; 32 in the A(8) one
    m->Units = r.Int<int32_t>();
    m->Metric = r.Int<int16_t>();
    // Each record overwrites the group's value, so the group ends with that of its last record in
    // the file. Legacy records return earlier and leave it alone.
    group.iIntegration = m->Metric;
    for (auto& f : m->Filter) f = r.Int<int16_t>();
    for (auto& f : m->Weighting) f = r.Int<int16_t>();
    m->Accelerometer = r.Int<int16_t>();
    m->StartTime.Second = r.Int<int16_t>();
    m->StartTime.Hundredths = r.Int<int16_t>();
    m->EndTime.Hour = r.Int<int32_t>();
    m->EndTime.Minute = r.Int<int16_t>();
    m->EndTime.Second = r.Int<int16_t>();
    m->EndTime.Hundredths = r.Int<int16_t>();
    m->EndDate.Day = r.Int<int16_t>();
    m->EndDate.Month = r.Int<int16_t>();
    m->EndDate.Year = r.Int<int16_t>();
    m->HistoryIntervalEnabled = r.Int<int16_t>();
    m->HistoryInterval = r.Int<int16_t>();
    m->HistoryTruncated = r.Int<int16_t>();
    for (double& v : m->Pmax) v = r.Real();
    for (double& v : m->AEQAverage) v = r.Real();
    for (double& v : m->Amax) v = r.Real();
    ReadHistory(r, *m);
    m->VersionNumber = r.Item();
    m->Instrument = r.Item();
    m->EnableVDV = r.Int<int16_t>();
    m->Image = r.Item();
    // "TBA" marks a record without an image and becomes an empty name.
    m->Image = m->Image == "TBA" ? std::string() : FileNamePart(m->Image);
    m->CrestFactor = r.Real();
    m->Mode = r.Item();
    r.SkipItems(4);
    return m;
}

// `GroupBy`: the file's, as its header reads back, which every folder read from it takes.
void WriteFolder(FieldWriter& w, const Folder& f, bool oldStyle, const std::string& GroupBy) {
    w.Item(f.Name);
    w.Item(f.InsName);
    w.Item(f.InsSerial);
    w.Int(f.InsType);
    WriteStamp(w, *f.xDate, *f.Time);
    WriteLocations(w, f);
    // The count must leave out the same groups as the loop below. If the two tests differed, the
    // reader would take a group head for something else.
    w.Int(CountNotDeleted(f, true));
    for (const auto& g : f.Groups) {
        if (g.Delete == "D") continue;
        WriteGroupHead(w, g, GroupBy);
        w.Int(g.Measurements.Count());
        // The code is stored once for the whole group and comes from its last record; an empty
        // group gets type 1. ReadFolder gives the type back to all records of the group.
        w.Raw(TypeCode(g.Measurements.empty() ? 1 : g.Measurements(g.Measurements.Count()).iMeasurementType));
        for (const auto& m : g.Measurements) {
            const auto* linear = AsLinear(&m);
            // Callers refuse folders of the other family before writing.
            if (!linear) throw std::logic_error("an A(8) record in a linear file");
            WriteMeasurement(w, *linear, oldStyle);
        }
    }
    WriteOctaves(w, f);
}

// Builds one folder in the order WriteFolder wrote it. It is returned only when its last octave
// has been read, so a fault midway drops the whole folder and not just its tail.
std::unique_ptr<Folder> ReadFolder(FieldReader& r, const std::shared_ptr<DataFile>& file,
                                      const std::string& GroupBy, bool oldStyle) {
    auto f = std::make_unique<Folder>();
    f->IsQuadrix = false;
    f->File = file;
    f->GroupBy = GroupBy;
    f->Name = r.Item();
    f->InsName = r.Item();
    f->InsSerial = r.Item();
    f->InsType = r.Int<int16_t>();
    ReadStamp(r, *f->xDate, *f->Time);
    ReadLocations(r, *f);
    const int groups = r.Count();
    for (int gi = 0; gi < groups; ++gi) {
        auto g = std::make_unique<Group>();
        g->IsQuadrix = false;
        ReadGroupHead(r, *g, GroupBy);
        const int count = r.Count();
        g->iMeasurementType = TypeFromCode(NumberRule(r.RawItem()));
        for (int k = 1; k <= count; ++k) {
            auto m = ReadMeasurement(r, *g, oldStyle);
            m->iMeasurementType = g->iMeasurementType;
            // Numbers follow the position in the file, starting at 1 in each group; the stored
            // number was skipped by ReadMeasurement.
            m->Number = k;
            g->Measurements.Add(std::move(m));
        }
        f->Groups.Add(std::move(g));
    }
    // This layout keeps only the leading number of an octave name, as LeadingNumberText forms it.
    ReadOctaves(r, *f, OctaveNames::LeadingNumber);
    for (auto& g : f->Groups) SortMeasurements(g.Measurements);
    return f;
}

}  // namespace

std::string WriteLinearLayout(const std::vector<const Folder*>& folders, const std::string& GroupBy,
                              bool IsOldStyle) {
    FieldWriter w;
    // The word is worked out once and used both in the header and for the group names, so that a
    // name is left empty only if the next read will fill in the same word.
    const std::string word = HeaderGroupBy(GroupBy);
    WriteHeader(w, static_cast<int>(folders.size()), word);
    for (const Folder* f : folders) WriteFolder(w, *f, IsOldStyle, word);
    return std::move(w.str());
}

// Damaged input does not throw a read error at the caller: the result keeps the folders read
// before the fault, along with a text naming the place and the reason. `complete` becomes true
// only after the last announced folder.
FolderReadResult ReadLinearLayout(std::string_view bytes, const std::shared_ptr<DataFile>& file, bool IsOldStyle) {
    FolderReadResult result;
    FieldReader r(bytes);
    try {
        int count = 0;
        std::string GroupBy;
        ReadHeader(r, count, GroupBy);
        for (int k = 0; k < count; ++k) result.folders.push_back(ReadFolder(r, file, GroupBy, IsOldStyle));
        result.complete = true;
    } catch (const FieldReadError& e) {
        result.fault = ReadFaultText(bytes, r.FieldStart(), e.what());
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported like a read fault, so the folders already read are
        // still returned.
        result.fault = ReadFaultText(bytes, r.FieldStart(), "not enough memory");
    }
    return result;
}

}  // namespace jx

// The A(8) data file (.cd8).
#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "files/a8_sample_lines.h"
#include "files/cp1252.h"
#include "files/data_file_io.h"
#include "files/field_reader.h"
#include "files/field_writer.h"
#include "files/shared_blocks.h"
#include "model/record_order.h"

namespace jx {
namespace {

constexpr const char* kZeroLine =
    "0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/"
    "0.0000/0.0000/0.0000/0.0000//////";

// Group type line: "1" hand-arm, "0" whole-body, else the type number; the record's type field
// is the other way round for the first two.
int GroupTypeLine(int type) { return type == 1 ? 1 : type == 2 ? 0 : type; }
int16_t TypeFromGroupLine(int code) { return static_cast<int16_t>(code == 1 ? 1 : code == 0 ? 2 : code); }
int RecordTypeField(int type) { return type == 1 ? 0 : type == 2 ? 1 : type; }
int16_t TypeFromRecordField(int code) { return static_cast<int16_t>(code == 0 ? 1 : code == 1 ? 2 : code); }

// About what a written sample line takes; only a first guess of the file's size.
constexpr std::size_t kSampleLineGuess = 150;

void WriteSample(std::string& out, const A8HistorySample& s) {
    const double values[18] = {s.AEq[0],         s.AEq[1],         s.AEq[2],
                               s.Peak[0],        s.Peak[1],        s.Peak[2],
                               s.VDV[0],         s.VDV[1],         s.VDV[2],
                               s.VectorSum,      s.DominantAxis,   static_cast<double>(s.DominantAxisDirection),
                               s.VDVVectorSum,   s.VDVDominantAxis, static_cast<double>(s.VDVDominantAxisDirection),
                               s.CrestFactor[0], s.CrestFactor[1], s.CrestFactor[2]};
    // One append for the line's numbers where they all take the integer path.
    char buf[18 * (kR4FastBytes + 1)];
    char* p = buf;
    for (int k = 0; k < 18; ++k) {
        if (k) *p++ = '/';
        if (char* end = FormatR4Fast(p, values[k])) {
            p = end;
            continue;
        }
        out.append(buf, static_cast<std::size_t>(p - buf));
        AppendR4(out, values[k]);
        p = buf;
    }
    out.append(buf, static_cast<std::size_t>(p - buf));
    for (const auto* texts : {&s.Overload, &s.Underrange})
        for (const auto& t : *texts) {
            out += '/';
            AppendCp1252(out, t);
        }
}

A8HistorySample ReadSample(std::string_view line) {
    std::string_view parts[24];
    std::size_t n = 0;
    for (std::string_view rest = line; n < 24;) {
        const auto p = rest.find('/');
        parts[n++] = rest.substr(0, p);
        if (p == std::string_view::npos) break;
        rest.remove_prefix(p + 1);
    }
    if (n < 24) throw FieldReadError("short time-history line");
    A8HistorySample s;
    double* values[18] = {&s.AEq[0], &s.AEq[1], &s.AEq[2], &s.Peak[0], &s.Peak[1], &s.Peak[2],
                          &s.VDV[0], &s.VDV[1], &s.VDV[2], &s.VectorSum, &s.DominantAxis, nullptr,
                          &s.VDVVectorSum, &s.VDVDominantAxis, nullptr, &s.CrestFactor[0], &s.CrestFactor[1],
                          &s.CrestFactor[2]};
    for (int k = 0; k < 18; ++k)
        if (values[k]) *values[k] = NumberRule(parts[k]);
    s.DominantAxisDirection = FieldReader::ToInt<int32_t>(NumberRule(parts[11]));
    s.VDVDominantAxisDirection = FieldReader::ToInt<int32_t>(NumberRule(parts[14]));
    for (int k = 0; k < 3; ++k) {
        s.Overload[k] = Cp1252ToUtf8(parts[18 + k]);
        s.Underrange[k] = Cp1252ToUtf8(parts[21 + k]);
    }
    return s;
}

// A history nobody opened, from the lines it was read from: each line already in the writer's form
// is copied, runs of them in one piece; any other is read and written again.
// Where the lines of each kept history start that may not be copied, by the history's first byte:
// all judged before the writing starts, on several threads.
using Refusals = std::unordered_map<const char*, std::vector<std::size_t>>;

Refusals JudgeKeptLines(const std::vector<const Folder*>& folders) {
    std::vector<std::string_view> histories;
    for (const Folder* f : folders)
        for (const auto& g : f->Groups)
            for (const auto& m : g.Measurements)
                if (const auto* a8 = AsA8(&m); a8 && !a8->TimeHistory.Lines().empty())
                    histories.push_back(a8->TimeHistory.Lines());
    auto refused = LinesNotAsWritten(histories);
    Refusals byStart;
    for (std::size_t k = 0; k < histories.size(); ++k) byStart[histories[k].data()] = std::move(refused[k]);
    return byStart;
}

void WriteSampleLines(FieldWriter& w, std::string_view lines, const Refusals& refusals) {
    std::size_t copyFrom = 0;
    for (const std::size_t pos : refusals.at(lines.data())) {
        const void* lf = std::memchr(lines.data() + pos, '\n', lines.size() - pos);
        const std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - lines.data()) : lines.size();
        std::string_view line = lines.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        w.Pass(lines.substr(copyFrom, pos - copyFrom));
        WriteSample(w.Open(), ReadSample(line));
        w.EndLine();
        w.Spill();
        copyFrom = lf ? end + 1 : lines.size();
    }
    w.Pass(lines.substr(copyFrom));
}

void WriteMeasurement(FieldWriter& w, const A8MeasurementData& m, const Refusals& refusals) {
    for (int v : {m.HeaderVersion, m.Model, m.SerialNumber, m.Range, m.Units, m.Language, m.EnableTimeInterval,
                  m.Interval, RecordTypeField(m.iMeasurementType), m.Sensitivity})
        w.Int(v);
    for (int v : m.Axis) w.Int(v);
    for (double v : m.Scaling) w.Real(v);
    for (int v : {m.EnableVectorSum, m.EnableDominantAxis, m.EnableExposurePoints, m.EnableVDV, m.EnableCrestFactor})
        w.Int(v);
    for (double v : {m.ActionValue, m.LimitValue, m.VDVActionValue, m.VDVlimitValue}) w.Real(v);
    WriteStamp(w, m.StartDate, m.StartTime, StampOrder::TimeFirst);
    WriteStamp(w, m.FactoryCalDate, m.FactoryCalTime, StampOrder::TimeFirst);
    WriteStamp(w, m.UserCalDate, m.UserCalTime, StampOrder::TimeFirst);
    w.Int(m.BandPass);
    WriteStamp(w, m.EndDate, m.EndTime, StampOrder::TimeFirst);
    w.Int(m.ElapsedTime);
    w.Int(m.ExposureTime);
    for (double v : m.AEq) w.Real(v);
    for (double v : m.Peak) w.Real(v);
    for (double v : m.VDV) w.Real(v);
    w.Real(m.VectorSum);
    w.Real(m.DominantAxis);
    w.Int(m.DominantAxisDirection);
    for (int v : {m.ExposurePoints, m.ExposurePoints15m, m.ExposurePoints1hr, m.ExposurePoints30m,
                  m.ExposurePoints8hr})
        w.Int(v);
    w.Real(m.VDVVectorSum);
    w.Real(m.VDVDominantAxis);
    w.Int(m.VDVDominantAxisDirection);
    for (double v : m.CrestFactor) w.Real(v);
    for (int v : m.Overload) w.Int(v);
    for (int v : m.Underrange) w.Int(v);
    w.Int(m.TransducerRemoved);
    w.Int(m.OverloadPercentage);
    for (const auto& cell : m.FileName) w.Item(cell);
    w.Int(m.Number);
    w.Int(m.TimeHistory.Count());
    for (const std::string* t : {&m.Instrument, &m.ModeStr, &m.Note, &m.AccelerometerStr, &m.RangeStr}) w.Item(*t);
    w.Int(m.VersionNumber);
    w.Int(m.HistoryLength);
    w.Item(m.Record);
    WriteLogInformation(w, m);
    w.Item(m.OverX);
    w.Item(m.OverY);
    w.Item(m.OverZ);
    w.Int(m.Metric);
    w.Item(m.Image);
    w.Single(m.sHarm);
    w.Single(m.sShiftVDV);
    if (m.TimeHistory.empty()) return;
    w.Raw(kZeroLine);
    if (!m.TimeHistory.Lines().empty()) {
        WriteSampleLines(w, m.TimeHistory.Lines(), refusals);
        return;
    }
    // Parsed one by one where it is not built: a download's history is never built to be saved.
    m.TimeHistory.ForEach([&w](const A8HistorySample& s) {
        WriteSample(w.Open(), s);
        w.EndLine();
        w.Spill();
    });
}

// How the histories are read: parsed into samples; kept as lines of `bytes` (the bytes the reader
// reads), each checked, to be parsed when first used; or only checked, for a listing that shows
// no sample and is never saved.
struct HistoryReading {
    enum class Way { Parsed, Kept, Checked } way = Way::Parsed;
    const std::shared_ptr<const std::string>* bytes = nullptr;
};

// Fields 10 on and the time history, after the record found its group.
void ReadMeasurementRest(FieldReader& r, A8MeasurementData& m, int32_t numberOffset,
                         const HistoryReading& histories) {
    m.Sensitivity = r.Int<int32_t>();
    for (auto& v : m.Axis) v = r.Int<int32_t>();
    for (auto& v : m.Scaling) v = r.Real();
    for (int32_t* v : {&m.EnableVectorSum, &m.EnableDominantAxis, &m.EnableExposurePoints, &m.EnableVDV,
                       &m.EnableCrestFactor})
        *v = r.Int<int32_t>();
    for (double* v : {&m.ActionValue, &m.LimitValue, &m.VDVActionValue, &m.VDVlimitValue}) *v = r.Real();
    ReadStamp(r, m.StartDate, m.StartTime, StampOrder::TimeFirst);
    ReadStamp(r, m.FactoryCalDate, m.FactoryCalTime, StampOrder::TimeFirst);
    ReadStamp(r, m.UserCalDate, m.UserCalTime, StampOrder::TimeFirst);
    m.BandPass = r.Int<int32_t>();
    ReadStamp(r, m.EndDate, m.EndTime, StampOrder::TimeFirst);
    m.ElapsedTime = r.Int<int32_t>();
    m.ExposureTime = r.Int<int32_t>();
    for (auto& v : m.AEq) v = r.Real();
    for (auto& v : m.Peak) v = r.Real();
    for (auto& v : m.VDV) v = r.Real();
    m.VectorSum = r.Real();
    m.DominantAxis = r.Real();
    m.DominantAxisDirection = r.Int<int32_t>();
    for (int32_t* v : {&m.ExposurePoints, &m.ExposurePoints15m, &m.ExposurePoints1hr, &m.ExposurePoints30m,
                       &m.ExposurePoints8hr})
        *v = r.Int<int32_t>();
    m.VDVVectorSum = r.Real();
    m.VDVDominantAxis = r.Real();
    m.VDVDominantAxisDirection = r.Int<int32_t>();
    for (auto& v : m.CrestFactor) v = r.Real();
    for (auto& v : m.Overload) v = r.Int<int32_t>();
    for (auto& v : m.Underrange) v = r.Int<int32_t>();
    m.TransducerRemoved = r.Int<int32_t>();
    m.OverloadPercentage = r.Int<int32_t>();
    for (auto& cell : m.FileName) cell = r.Item();
    m.Number = FieldReader::ToInt<int32_t>(static_cast<double>(r.Int<int32_t>()) + numberOffset);
    const int samples = r.Count();
    for (std::string* t : {&m.Instrument, &m.ModeStr, &m.Note, &m.AccelerometerStr, &m.RangeStr}) *t = r.Item();
    m.VersionNumber = r.Int<int16_t>();
    m.HistoryLength = r.Int<int32_t>();
    m.Record = r.Item();
    ReadLogInformation(r, m);
    m.OverX = r.Item();
    m.OverY = r.Item();
    m.OverZ = r.Item();
    m.Metric = r.Int<int16_t>();
    m.Image = FileNamePart(r.Item());
    m.sHarm = r.Single();
    m.sShiftVDV = r.Single();
    m.Include.assign(1, 'Y');  // (not = "Y": g++ 12 warns falsely, PR 105329)
    if (samples == 0) return;
    // The zero line in front of the samples is the writer's, not a sample.
    r.RawLine();
    if (histories.way != HistoryReading::Way::Parsed) {
        const std::size_t start = r.Position();
        for (int k = 0; k < samples;) {
            int sure = 0;
            r.Skip(SurelyReadableLines(r.Rest(), samples - k, sure));
            k += sure;
            if (k < samples) {
                ReadSample(r.RawLine());
                ++k;
            }
        }
        if (histories.way == HistoryReading::Way::Kept)
            m.TimeHistory.SetLines(*histories.bytes, start, r.Position() - start, samples, &ReadSample);
        return;
    }
    // The stated count is reserved only as far as the bytes left could hold such lines: a sample
    // line has 24 fields, so at least 23 separators and its line break.
    constexpr std::size_t kShortestSampleLine = 25;
    m.TimeHistory.Reserve(std::min(static_cast<std::size_t>(samples), r.Remaining() / kShortestSampleLine));
    for (int k = 0; k < samples; ++k) m.TimeHistory.Add(ReadSample(r.RawLine()));
}

// `GroupBy`: the file's, as its header reads back; a folder may hold another of its own.
void WriteFolder(FieldWriter& w, const Folder& f, const DataFile& file, const std::string& GroupBy,
                 const Refusals& refusals) {
    w.Item(f.Name);
    w.Item(f.InsName);
    w.Item(f.InsSerial);
    w.Item(f.GroupBy);
    w.Bool(file.DataSaved);
    w.Item(file.File_Name);
    w.Bool(f.bViewAllModes);
    w.Int(f.InsType);
    WriteStamp(w, *f.xDate, *f.Time);
    WriteLocations(w, f);
    w.Int(CountNotDeleted(f, true));
    for (const auto& g : f.Groups) {
        if (g.Delete == "D") continue;
        WriteGroupHead(w, g, GroupBy);
        w.Int(GroupTypeLine(g.iMeasurementType));
        w.Int(g.iIntegration);
        w.Int(g.Units);
        w.Item(g.Delete);
        w.Int(g.Measurements.Count());
        w.Empty();
        w.Empty();
        for (const auto& m : g.Measurements) {
            const auto* a8 = AsA8(&m);
            if (!a8) throw std::logic_error("a linear record in an A(8) file");
            WriteMeasurement(w, *a8, refusals);
        }
    }
    WriteOctaves(w, f);
}

int32_t MaxNumber(const Group& g) {
    int32_t n = 0;
    for (const auto& m : g.Measurements) n = std::max(n, m.Number);
    return n;
}

// The folder's live groups by name and type, the first of each, with the highest Number each holds, so
// a record finds the group it merges into without searching every group: a folder grouped by
// Record or Date may hold a hundred thousand of them.
class GroupIndex {
public:
    Group* Find(const std::string& name, int16_t type) const {
        const auto it = first_.find({name, type});
        return it == first_.end() ? nullptr : it->second;
    }
    void Added(Group& g) {
        if (g.Delete != "D") first_.try_emplace({g.Name, g.iMeasurementType}, &g);
        highest_[&g] = MaxNumber(g);
    }
    int32_t& Highest(Group& g) { return highest_[&g]; }

private:
    std::map<std::pair<std::string, int16_t>, Group*> first_;
    std::unordered_map<const Group*, int32_t> highest_;
};

// H of the merging rule: the highest number met in a group that received merged records; it
// runs over the whole read.
void ReadGroupBlock(FieldReader& r, Folder& f, GroupIndex& index, const std::string& GroupBy, int32_t& H,
                    const HistoryReading& histories) {
    Group block;
    ReadGroupHead(r, block, GroupBy);
    const int16_t lineType = TypeFromGroupLine(r.Int<int>());
    block.iIntegration = r.Int<int16_t>();
    block.Units = r.Int<int16_t>();
    block.Delete = r.Item();
    const int count = r.Count();
    r.RawLine();
    r.RawLine();

    // New groups of this block, one per measurement type met, appended when the block ends.
    std::vector<std::unique_ptr<Group>> fresh;
    auto freshOfType = [&](int16_t type) -> Group& {
        for (auto& g : fresh)
            if (g->iMeasurementType == type) return *g;
        auto g = std::make_unique<Group>();
        g->Copy(block, false);
        g->IsQuadrix = true;
        g->iMeasurementType = type;
        fresh.push_back(std::move(g));
        return *fresh.back();
    };

    for (int k = 0; k < count; ++k) {
        auto m = std::make_unique<A8MeasurementData>();
        for (int32_t* v : {&m->HeaderVersion, &m->Model, &m->SerialNumber, &m->Range, &m->Units, &m->Language,
                           &m->EnableTimeInterval, &m->Interval})
            *v = r.Int<int32_t>();
        m->iMeasurementType = TypeFromRecordField(r.Int<int16_t>());
        // A deleted group is never written again: records merged into it, or out of it into a live
        // group, would be lost or brought back at the next save.
        Group* target = block.Delete == "D" ? nullptr : index.Find(block.Name, m->iMeasurementType);
        const bool merged = target != nullptr;
        int32_t offset = 0;
        if (merged) {
            H = std::max(H, index.Highest(*target));
            offset = H;
        } else {
            target = &freshOfType(m->iMeasurementType);
        }
        ReadMeasurementRest(r, *m, offset, histories);
        if (merged) {
            int32_t& highest = index.Highest(*target);
            highest = std::max(highest, m->Number);
        }
        target->Measurements.Add(std::move(m));
    }
    if (count == 0) freshOfType(lineType);
    for (auto& g : fresh) index.Added(f.Groups.Add(std::move(g)));
}

std::unique_ptr<Folder> ReadFolder(FieldReader& r, const std::shared_ptr<DataFile>& file,
                                      const std::string& GroupBy, int32_t& H,
                                      const HistoryReading& histories) {
    auto f = std::make_unique<Folder>();
    f->IsQuadrix = true;
    f->File = file;
    f->Name = r.Item();
    f->InsName = r.Item();
    f->InsSerial = r.Item();
    f->GroupBy = r.Item();
    r.SkipItems(3);  // DataSaved, File_Name, bViewAllModes
    f->InsType = r.Int<int16_t>();
    ReadStamp(r, *f->xDate, *f->Time);
    ReadLocations(r, *f);
    const int groups = r.Count();
    GroupIndex index;
    for (int k = 0; k < groups; ++k) ReadGroupBlock(r, *f, index, GroupBy, H, histories);
    if (!r.AtEnd()) ReadOctaves(r, *f, OctaveNames::AsWritten);
    for (auto& g : f->Groups) SortMeasurements(g.Measurements);
    return f;
}

}  // namespace

namespace {

void WriteA8Fields(FieldWriter& w, const std::vector<const Folder*>& folders, const DataFile& file,
                   const std::string& GroupBy) {
    const std::string word = HeaderGroupBy(GroupBy);
    WriteHeader(w, static_cast<int>(folders.size()), word);
    const Refusals refusals = JudgeKeptLines(folders);
    for (const Folder* f : folders) WriteFolder(w, *f, file, word, refusals);
}

}  // namespace

std::string WriteA8Layout(const std::vector<const Folder*>& folders, const DataFile& file,
                          const std::string& GroupBy) {
    FieldWriter w;
    // Room for the histories up front: growing a file of a hundred megabytes copies it again and again.
    std::size_t samples = 0;
    for (const Folder* f : folders)
        for (const auto& g : f->Groups)
            for (const auto& m : g.Measurements) samples += static_cast<std::size_t>(m.SampleCount());
    w.str().reserve(samples * kSampleLineGuess + 4096);
    WriteA8Fields(w, folders, file, GroupBy);
    return std::move(w.str());
}

void WriteA8Layout(const std::vector<const Folder*>& folders, const DataFile& file, const std::string& GroupBy,
                   const FieldWriter::Sink& sink) {
    FieldWriter w(sink);
    WriteA8Fields(w, folders, file, GroupBy);
    w.Flush();
}

namespace {

FolderReadResult ReadA8Bytes(std::string_view bytes, const std::shared_ptr<DataFile>& file,
                             const HistoryReading& histories) {
    FolderReadResult result;
    FieldReader r(bytes);
    try {
        int count = 0;
        std::string GroupBy;
        ReadHeader(r, count, GroupBy);
        int32_t H = 0;
        for (int k = 0; k < count; ++k) result.folders.push_back(ReadFolder(r, file, GroupBy, H, histories));
        result.complete = true;
    } catch (const FieldReadError& e) {
        result.fault = ReadFaultText(bytes, r.FieldStart(), e.what());
    } catch (const std::bad_alloc&) {
        result.fault = ReadFaultText(bytes, r.FieldStart(), "not enough memory");
    }
    return result;
}

}  // namespace

FolderReadResult ReadA8Layout(std::string_view bytes, const std::shared_ptr<DataFile>& file) {
    return ReadA8Bytes(bytes, file, {});
}

FolderReadResult ReadA8Layout(const std::shared_ptr<const std::string>& bytes, const std::shared_ptr<DataFile>& file) {
    return ReadA8Bytes(*bytes, file, {HistoryReading::Way::Kept, &bytes});
}

FolderReadResult ListA8Layout(std::string_view bytes, const std::shared_ptr<DataFile>& file) {
    return ReadA8Bytes(bytes, file, {HistoryReading::Way::Checked, nullptr});
}

}  // namespace jx

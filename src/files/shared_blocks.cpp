/*
 * Writes and reads the blocks that a data file is built from, in pairs of functions. Fields have
 * no names in the file, so each reader must take them in the order its writer put them, fillers
 * included. A count goes before the blocks it announces, and groups or locations marked "D" are
 * left out of it. Some texts are shortened to an empty field when they equal a default word or the
 * grouping, and the reader fills the word in again. To find such matches, names are compared in
 * the form they will have after the next read.
 */
#include "files/shared_blocks.h"

#include <charconv>

namespace jx {
namespace {

// The order must match the field lists in LogField and WriteLogInformation, since one index serves
// all three.
const char* const kLogWords[4] = {"Record", "Employee", "Tool", "Location"};

// The pointer leads into `m` itself, so writing through it changes the record. `k` must be 0 to 3;
// it is not checked.
std::string* LogField(MeasurementBase& m, int k) {
    std::string* fields[4] = {&m.UserRecord, &m.Employee, &m.Tool, &m.Location};
    return fields[k];
}

// The number a text starts with, as plain decimal text: an exponent form ("1e+05") would read
// back as its first digit.
std::string LeadingNumberText(std::string_view text) {
    const double v = NumberRule(text);
    // In fixed notation the largest double takes 309 digits and the smallest ones well over 300
    // places, so 400 characters hold them and the result code needs no test. 100000 comes out as
    // "100000".
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, res.ptr);
}

}  // namespace

void WriteStamp(FieldWriter& w, const MeterDate& d, const MeterTime& t, StampOrder order) {
    // Exactly one of the two tests below calls this, so a stamp has five fields in either order.
    // Seconds are not among them.
    auto date = [&] {
        w.Int(d.Day);
        w.Int(d.Month);
        w.Int(d.Year);
    };
    if (order == StampOrder::DateFirst) date();
    w.Int(t.Hour);
    w.Int(t.Minute);
    if (order == StampOrder::TimeFirst) date();
}

void ReadStamp(FieldReader& r, MeterDate& d, MeterTime& t, StampOrder order) {
    auto date = [&] {
        d.Day = r.Int<int16_t>();
        d.Month = r.Int<int16_t>();
        d.Year = r.Int<int16_t>();
    };
    if (order == StampOrder::DateFirst) date();
    t.Hour = r.Int<int32_t>();
    t.Minute = r.Int<int16_t>();
    if (order == StampOrder::TimeFirst) date();
}

// Runs the text through the real writer and reader instead of repeating their rules, so the answer
// follows when those rules change.
std::string ItemAsReadBack(std::string_view text) {
    FieldWriter w;
    w.Item(text);
    return FieldReader(w.str()).Item();
}

std::string LineAsReadBack(std::string_view text) {
    FieldWriter w;
    w.Line(text);
    return FieldReader(w.str()).Line();
}

std::string HeaderGroupBy(const std::string& GroupBy) {
    // The inner pass gives the word as a folder's own item, the outer one as part of a header,
    // with "0" in place of the count. Only the first slash is cut at, so a grouping "A/B" stays
    // whole.
    const std::string header = ItemAsReadBack("0/" + ItemAsReadBack(GroupBy));
    return header.substr(header.find('/') + 1);
}

// `GroupBy` should already have gone through HeaderGroupBy, as it has in WriteLinearLayout;
// otherwise ReadHeader may return a different word from the one the group names were compared
// with.
void WriteHeader(FieldWriter& w, int folderCount, const std::string& GroupBy) {
    w.Item(std::to_string(folderCount) + "/" + GroupBy);
}

void ReadHeader(FieldReader& r, int& folderCount, std::string& GroupBy) {
    const std::string header = r.Item();
    // The first slash ends the count: "3/Tool" is three folders grouped by "Tool", and later
    // slashes belong to the grouping.
    const auto slash = header.find('/');
    if (slash == std::string::npos) {
        folderCount = FieldReader::ToInt<int>(NumberRule(header));
        GroupBy = "Employee";
    } else {
        folderCount = FieldReader::ToInt<int>(NumberRule(std::string_view(header).substr(0, slash)));
        GroupBy = header.substr(slash + 1);
    }
    // Zero is a valid count and gives no folders; a negative one is treated as a damaged file.
    if (folderCount < 0) throw FieldReadError("negative folder count");
}

int CountNotDeleted(const Folder& folder, bool groups) {
    int n = 0;
    if (groups) {
        for (const auto& g : folder.Groups) n += g.Delete != "D";
    } else {
        for (const auto& l : *folder.Locations) n += l.Delete != "D";
    }
    return n;
}

void WriteLocations(FieldWriter& w, const Folder& folder) {
    // Must count by the same test as the loop, which skips locations marked "D".
    w.Int(CountNotDeleted(folder, false));
    for (const auto& loc : *folder.Locations) {
        if (loc.Delete == "D") continue;
        w.Line(loc.Name);
        w.Int(loc.Number);
        w.Line(loc.Note);
        w.Int(loc.LocationDatas.Count());
        // One filler per location here and two per sample below; ReadLocations skips the same
        // numbers.
        w.Raw("NA");
        for (const auto& s : loc.LocationDatas) {
            WriteStamp(w, s.SampleDate, s.SampleTime, StampOrder::TimeFirst);
            w.Single(s.Value);
            w.Item(s.Detector);
            w.Item(s.Filter);
            w.Item(s.xType);
            w.Item(s.Overload);
            w.Item(s.ValueType);
            w.Item(s.Include);
            w.Raw("NA");
            w.Raw("NA");
        }
    }
}

void ReadLocations(FieldReader& r, Folder& folder) {
    const int count = r.Count();
    for (int j = 0; j < count; ++j) {
        auto loc = std::make_unique<Location>();
        loc->Name = r.Line();
        loc->Number = r.Int<int16_t>();
        loc->Note = r.Line();
        const int samples = r.Count();
        r.SkipItems(1);
        for (int k = 1; k <= samples; ++k) {
            LocationReading s;
            // The sample number is not stored; it comes from the position within the location,
            // starting at 1.
            s.Number = FieldReader::ToInt<int16_t>(k);
            ReadStamp(r, s.SampleDate, s.SampleTime, StampOrder::TimeFirst);
            s.Value = r.Single();
            s.Detector = r.Item();
            s.Filter = r.Item();
            s.xType = r.Item();
            s.Overload = r.Item();
            s.ValueType = r.Item();
            s.Include = r.Item();
            r.SkipItems(2);
            loc->LocationDatas.Add(std::move(s));
        }
        folder.Locations->Add(std::move(loc));
    }
}

void WriteOctaves(FieldWriter& w, const Folder& folder) {
    w.Int(folder.Octaves->Count());
    for (const auto& o : *folder.Octaves) {
        w.Line(o.Name);
        WriteStamp(w, o.xDate, o.Time);
        // The ten bands run from low to high, and ReadOctaves lists them in the same order.
        for (float band : {o.Oct16, o.Oct31, o.Oct63, o.Oct125, o.Oct250, o.Oct500, o.Oct1k, o.Oct2k, o.Oct4k, o.Oct8k})
            w.Single(band);
        w.Line(o.xType);
        w.Line(o.Filter);
        w.Line(o.Range);
        w.Line(o.Note);
    }
}

void ReadOctaves(FieldReader& r, Folder& folder, OctaveNames names) {
    const int count = r.Count();
    for (int k = 0; k < count; ++k) {
        auto o = std::make_unique<OctaveSnapshot>();
        o->Name = names == OctaveNames::LeadingNumber ? LeadingNumberText(r.RawLine()) : r.Line();
        ReadStamp(r, o->xDate, o->Time);
        // A list of pointers lets the loop store each value straight into its member.
        for (float* band : {&o->Oct16, &o->Oct31, &o->Oct63, &o->Oct125, &o->Oct250, &o->Oct500, &o->Oct1k,
                            &o->Oct2k, &o->Oct4k, &o->Oct8k})
            *band = r.Single();
        o->xType = r.Line();
        o->Filter = r.Line();
        o->Range = r.Line();
        o->Note = r.Line();
        folder.Octaves->Add(std::move(o));
    }
}

void WriteLogInformation(FieldWriter& w, const MeasurementBase& m) {
    const std::string* fields[4] = {&m.UserRecord, &m.Employee, &m.Tool, &m.Location};
    // A field equal to its default word is stored empty. ReadLogInformation turns every empty item
    // into that word, so a field that was empty in memory also comes back as the word.
    for (int k = 0; k < 4; ++k) w.Item(*fields[k] == kLogWords[k] ? std::string() : *fields[k]);
}

void ReadLogInformation(FieldReader& r, MeasurementBase& m) {
    for (int k = 0; k < 4; ++k) {
        std::string v = r.Item();
        *LogField(m, k) = v.empty() ? kLogWords[k] : std::move(v);
    }
}

// A group named by the GroupBy word is written with an empty name line.
void WriteGroupHead(FieldWriter& w, const Group& g, const std::string& GroupBy) {
    // The name is compared as it stands and as it will read back, because either match would give
    // the grouping word again on reading.
    w.Line(g.Name == GroupBy || LineAsReadBack(g.Name) == GroupBy ? std::string() : g.Name);
    w.Int(g.Number);
    w.Line(g.Note);
}

void ReadGroupHead(FieldReader& r, Group& g, const std::string& GroupBy) {
    g.Name = r.Line();
    // The counterpart of the empty line from WriteGroupHead; a group that had no name also gets
    // the grouping word.
    if (g.Name.empty()) g.Name = GroupBy;
    g.Number = r.Int<int32_t>();
    g.Note = r.Line();
}

}  // namespace jx

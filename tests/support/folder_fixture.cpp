/*
 * Builds folders whose contents are fixed by small indexes, and compares two folders member by
 * member. The folder makers fill the header, add locations and octaves, then loop over a table of
 * groups, asking a record maker for each measurement. The record index decides, through
 * remainders, which records get notes, samples or default words, so one folder mixes filled and
 * bare records. ExpectSameFolder walks an expected and an actual folder in the same order and
 * sends each pair of records to the comparison for its kind.
 */
#include "support/folder_fixture.h"

#include <gtest/gtest.h>

namespace jx::test {
namespace {

void SetTime(MeterTime& t, int h, int m, int s = 0, int hh = 0) {
    t.Hour = h;
    t.Minute = static_cast<int16_t>(m);
    t.Second = static_cast<int16_t>(s);
    t.Hundredths = static_cast<int16_t>(hh);
}

void SetDate(MeterDate& d, int day, int month, int year) {
    d.Day = static_cast<int16_t>(day);
    d.Month = static_cast<int16_t>(month);
    d.Year = static_cast<int16_t>(year);
}

// Adds three locations holding 2, 3 and 4 readings, the second marked "D", and two octave
// snapshots. Both collections must already exist in the folder.
void AddLocationsAndOctaves(Folder& f, bool numericOctaveNames) {
    for (int j = 1; j <= 3; ++j) {
        auto loc = std::make_unique<Location>();
        loc->Name = j == 2 ? "Gone" : "Pump hall " + std::to_string(j);
        // Numbers follow the original positions, so once the second location is skipped the
        // remaining ones are 1 and 3, with a gap.
        loc->Number = static_cast<int16_t>(j);
        loc->Note = j == 1 ? "Near the north wall, behind the door" : "";
        loc->Delete = j == 2 ? "D" : "";
        for (int k = 1; k <= j + 1; ++k) {
            LocationReading s;
            s.Number = static_cast<int16_t>(k);
            SetTime(s.SampleTime, 8 + k, 5 * k);
            SetDate(s.SampleDate, 3, 11, 19);
            s.Value = 0.1f * static_cast<float>(k) + 93.25f;
            s.Detector = "RMS";
            s.Filter = k % 2 ? "A" : "Lin";
            s.xType = "Leq";
            s.Overload = "N";
            s.ValueType = "dB";
            s.Include = k == 2 ? "N" : "Y";
            loc->LocationDatas.Add(s);
        }
        f.Locations->Add(std::move(loc));
    }
    for (int k = 1; k <= 2; ++k) {
        auto o = std::make_unique<OctaveSnapshot>();
        // Numeric names are 7 and 14, which differ from the positions 1 and 2, so a name can't be
        // mistaken for an index. The other form carries a non-ASCII letter.
        o->Name = numericOctaveNames ? std::to_string(k * 7) : "Snapshot é " + std::to_string(k);
        o->Note = "octave note";
        o->Filter = "Z";
        o->xType = "Leq";
        o->Range = "30-120 dB";
        SetDate(o->xDate, 4, 11, 19);
        SetTime(o->Time, 14, 20 + k);
        // The level climbs from band to band, so no two bands of a snapshot agree and a swap can
        // be seen: snapshot 1 runs from 62.25 to 78, snapshot 2 from 64 to 95.5.
        float v = 60.5f;
        for (float* band : {&o->Oct16, &o->Oct31, &o->Oct63, &o->Oct125, &o->Oct250, &o->Oct500, &o->Oct1k,
                            &o->Oct2k, &o->Oct4k, &o->Oct8k})
            *band = (v += 1.75f * static_cast<float>(k));
        f.Octaves->Add(std::move(o));
    }
}

// The date and time are written through pointers the new Folder must already have set up; the
// folder shares ownership of the file.
void SetFolderHeader(Folder& f, const std::shared_ptr<DataFile>& file, const std::string& name) {
    f.File = file;
    f.Name = name;
    f.InsName = "Solvane KT4410";
    f.InsSerial = "004711";
    f.InsType = 3;
    SetDate(*f.xDate, 7, 3, 21);
    SetTime(*f.Time, 16, 45);
}

// Numbers of every form: whole, negative, tiny, large, fourteen decimals, zero.
constexpr double kValues[] = {2.0, 0.000123, -17.25, 123456.789, 0.12345678901234, 0.0, 1234567890.5, 3.5};

// Fields set before the oldStyle return are what both styles get; the rest keep their defaults in
// an old-style record. Odd and even n take opposite choices for notes, words and samples, so two
// consecutive records cover both.
std::unique_ptr<MeasurementData> MakeLinearRecord(int n, int type, bool oldStyle) {
    auto m = std::make_unique<MeasurementData>();
    m->Include = n % 3 == 0 ? "N" : "Y";
    m->Number = n;
    m->iMeasurementType = static_cast<int16_t>(type);
    SetTime(m->StartTime, 9 + n, 10 + n, oldStyle ? 0 : 30 + n, oldStyle ? 0 : 7);
    SetDate(m->StartDate, 12, 3, 18);
    // Each axis takes the next entry of kValues, wrapping after eight: n = 1 gives 0.000123,
    // -17.25 and 123456.789.
    m->ValueX = kValues[n % 8];
    m->ValueY = kValues[(n + 1) % 8];
    m->ValueZ = kValues[(n + 2) % 8];
    m->OverX = "N";
    m->OverY = n % 2 ? "Y" : "N";
    m->OverZ = "N";
    SetTime(m->ExpTime, 1 + n, 15);
    SetTime(m->MeasurePeriod, 1, 15, 30);
    // Set apart from TimeHistory: the length stays 144 whether the record gets three samples or
    // none.
    m->HistoryLength = 144;
    m->ValueX175 = n % 2 ? 0.0 : 9.125;
    m->ValueY175 = 0.5;
    m->ValueZ175 = -0.75;
    m->Note = n % 2 ? "" : "Grinder, long shift; \"hot\" day";
    m->UserRecord = "Record";
    m->Employee = "Employee";
    m->Tool = "Tool";
    m->Location = "Location";
    m->Units = 2;
    // UserRecord, Employee, Tool, Location and Units are assigned again below, so the values above
    // are final only for old-style records.
    if (oldStyle) return m;
    m->SerialNumber = "SN-1001";
    m->CalibrationDue = "01/06/22";
    m->Record = "REC" + std::to_string(n);
    // In each record two of these four words stay at the default and two hold awkward text, such
    // as a comma, a non-ASCII letter or leading blanks; odd and even records swap which.
    m->UserRecord = n % 2 ? "Record" : "Job, 42";
    m->Employee = n % 2 ? "Müller" : "Employee";
    m->Tool = n % 2 ? "Tool" : "  Drill (leading blanks)";
    m->Location = n % 2 ? "Hall €3" : "Location";
    m->Range = 2;
    m->Units = n % 3;
    m->Metric = static_cast<int16_t>(n % 3);
    m->Filter = {4, 4, 2};
    m->Weighting = {1, -1, 0};
    m->Accelerometer = 10;
    SetTime(m->EndTime, 10 + n, 40, 5, 99);
    SetDate(m->EndDate, 12, 3, 18);
    m->HistoryIntervalEnabled = -1;
    m->HistoryInterval = 60;
    m->HistoryTruncated = 0;
    m->Pmax = {12.5, -1.0, 0.000123};
    m->AEQAverage = {2.0, 3.25, 4.125};
    m->Amax = {20.0, 30.5, 40.75};
    // Odd records get three samples and even ones none; the first average rises by 1 a sample, so
    // the samples can be told apart.
    for (int s = 0; s < (n % 2 ? 3 : 0); ++s) {
        HistorySample h;
        h.AEqAverageX = 0.1234f + static_cast<float>(s);
        h.AEqAverageY = 1.5f;
        h.AEqAverageZ = 2.0f;
        h.AmaxX = 3.0001f;
        h.AmaxY = 4.0f;
        h.AmaxZ = -5.25f;
        h.PmaxX = 6.0f;
        h.PmaxY = 7.0f;
        h.PmaxZ = 8.5f;
        m->TimeHistory.Add(h);
    }
    m->VersionNumber = "2.07";
    m->Instrument = n % 2 ? "Solvane KT4410" : "Torvix RV3320S";
    m->EnableVDV = static_cast<int16_t>(n % 2 ? -1 : 0);
    m->Image = n % 2 ? "drill.jpg" : "";
    m->CrestFactor = 3.75;
    m->Mode = "HAV Mode";
    return m;
}

std::unique_ptr<A8MeasurementData> MakeA8Record(int n, int type) {
    auto m = std::make_unique<A8MeasurementData>();
    m->Include = "Y";
    m->Number = n;
    m->iMeasurementType = static_cast<int16_t>(type);
    m->HeaderVersion = 2;
    m->Model = 8;
    m->SerialNumber = 123456;
    m->Range = 1;
    m->Units = n % 3;
    m->Language = 1;
    m->EnableTimeInterval = 1;
    m->Interval = 60;
    m->Sensitivity = 100;
    m->Axis = {0, 1, 2};
    m->Scaling = {1.0, 0.98765, 1.02};
    m->EnableVectorSum = 1;
    m->EnableDominantAxis = 0;
    m->EnableExposurePoints = 1;
    m->EnableVDV = 1;
    m->EnableCrestFactor = 0;
    m->ActionValue = 2.5;
    m->LimitValue = 5.0;
    m->VDVActionValue = 9.1;
    m->VDVlimitValue = 21.0;
    SetTime(m->StartTime, 8 + n, 2 * n);
    SetDate(m->StartDate, 5, 6, 20);
    SetTime(m->FactoryCalTime, 10, 0);
    SetDate(m->FactoryCalDate, 1, 1, 19);
    SetTime(m->UserCalTime, 7, 59);
    SetDate(m->UserCalDate, 5, 6, 20);
    m->BandPass = 3;
    // Ends one hour after the start, in step with ElapsedTime, which adds n seconds so that
    // records differ.
    SetTime(m->EndTime, 9 + n, 2 * n);
    SetDate(m->EndDate, 5, 6, 20);
    m->ElapsedTime = 3600 + n;
    m->ExposureTime = 7200;
    m->AEq = {kValues[n % 8], kValues[(n + 3) % 8], 1.5};
    m->Peak = {10.0, 11.5, 12.25};
    m->VDV = {0.0, 0.000123, 7.0};
    m->VectorSum = 4.56;
    m->DominantAxis = 3.21;
    m->DominantAxisDirection = 2;
    m->ExposurePoints = 100 + n;
    m->ExposurePoints15m = 1;
    m->ExposurePoints30m = 3;
    m->ExposurePoints1hr = 2;
    m->ExposurePoints8hr = 8;
    m->VDVVectorSum = 8.5;
    m->VDVDominantAxis = 6.25;
    m->VDVDominantAxisDirection = 1;
    m->CrestFactor = {3.0, 4.0, 5.5};
    m->Overload = {0, 1, 0};
    m->Underrange = {1, 0, 0};
    m->TransducerRemoved = 0;
    m->OverloadPercentage = 12;
    const std::string label = "LOG" + std::to_string(n);
    // FileName takes one character per slot: LOG1 fills the first four as L, O, G and 1, and slots
    // beyond keep their defaults. It needs at least as many slots as the label is long.
    for (std::size_t k = 0; k < label.size(); ++k) m->FileName[k] = label.substr(k, 1);
    m->Instrument = "Quadrix A8";
    m->ModeStr = "HAV";
    m->Note = n % 2 ? "Chisel, heavy" : "";
    m->AccelerometerStr = "100 mV/g";
    m->RangeStr = "0-500 ms-2";
    m->VersionNumber = 215;
    m->HistoryLength = 432;
    m->Record = "R" + std::to_string(n);
    m->UserRecord = n % 2 ? "Record" : "Site B";
    m->Employee = n % 2 ? "Brown" : "Employee";
    m->Tool = "Tool";
    m->Location = n % 2 ? "Location" : "Yard";
    m->OverX = "N";
    m->OverY = "Y";
    m->OverZ = "N";
    m->Image = n % 2 ? "" : "chisel.png";
    m->sHarm = 0.1f * static_cast<float>(n);
    m->sShiftVDV = 2.5f;
    // The reverse of the linear maker: here even records get the three samples.
    for (int s = 0; s < (n % 2 ? 0 : 3); ++s) {
        A8HistorySample h;
        h.AEq = {0.1234 + s, 1.0, 2.0};
        h.Peak = {3.0, 4.0, 5.0};
        h.VDV = {6.0, 7.0, 8.0};
        h.CrestFactor = {1.5, 2.5, 3.5};
        h.Overload = {"N", "Y", "N"};
        h.Underrange = {"N", "N", "Y"};
        h.VectorSum = 9.75;
        h.DominantAxis = 2.125;
        h.VDVVectorSum = 10.0;
        h.VDVDominantAxis = 11.0;
        h.DominantAxisDirection = 2;
        h.VDVDominantAxisDirection = 0;
        m->TimeHistory.Add(h);
    }
    return m;
}

}  // namespace

std::unique_ptr<Folder> MakeLinearFolder(const std::shared_ptr<DataFile>& file, const std::string& name,
                                            bool oldStyle) {
    auto f = std::make_unique<Folder>();
    SetFolderHeader(*f, file, name);
    f->GroupBy = "Employee";
    AddLocationsAndOctaves(*f, true);
    struct GroupShape {
        const char* name;
        int type;
        int count;
    };
    // Covers record types 1 to 4, a group named like the GroupBy word, a name with a comma and a
    // group with no records. Numbers run from 1 to 5 in table order.
    const GroupShape groups[] = {{"Employee", 1, 3}, {"Smith, J", 2, 2}, {"Single axis", 3, 1}, {"Custom", 4, 2},
                           {"Empty", 1, 0}};
    int number = 0;
    for (const GroupShape& s : groups) {
        auto g = std::make_unique<Group>();
        g->Name = s.name;
        g->Number = ++number;
        g->Note = s.count ? "group note" : "";
        g->iMeasurementType = static_cast<int16_t>(s.type);
        for (int k = 1; k <= s.count; ++k) g->Measurements.Add(MakeLinearRecord(k, s.type, oldStyle));
        // Indexing starts at 1, so this is the last record. Its Metric is count % 3: three records
        // give 0, two give 2, one gives 1. An empty group has no record to ask, and old-style
        // records leave Metric unset, so both keep the default.
        if (!g->Measurements.empty() && !oldStyle) g->iIntegration = g->Measurements(s.count).Metric;
        f->Groups.Add(std::move(g));
    }
    return f;
}

std::unique_ptr<Folder> MakeA8Folder(const std::shared_ptr<DataFile>& file, const std::string& name) {
    auto f = std::make_unique<Folder>();
    SetFolderHeader(*f, file, name);
    f->IsQuadrix = true;
    f->GroupBy = "Tool";
    AddLocationsAndOctaves(*f, false);
    struct GroupShape {
        const char* name;
        int type;
        int count;
    };
    const GroupShape groups[] = {{"Tool", 1, 3}, {"Breaker", 2, 2}, {"Spare", 4, 0}};
    // Group numbers come out as 11, 12 and 13, so they can't pass for positions.
    int number = 10;
    for (const GroupShape& s : groups) {
        auto g = std::make_unique<Group>();
        g->Name = s.name;
        g->Number = ++number;
        g->Note = "note of " + std::string(s.name);
        g->iMeasurementType = static_cast<int16_t>(s.type);
        g->iIntegration = 3;
        g->Units = static_cast<int16_t>(s.type);
        g->IsQuadrix = true;
        for (int k = 1; k <= s.count; ++k) g->Measurements.Add(MakeA8Record(k, s.type));
        f->Groups.Add(std::move(g));
    }
    return f;
}

namespace {

// Needs e, a and where in scope at the place of use. EXPECT rather than ASSERT lets the comparison
// go on after a mismatch, and the member's name is added to the message.
#define SAME(member) EXPECT_EQ(e.member, a.member) << where << " " #member

void SameBase(const MeasurementBase& e, const MeasurementBase& a, const std::string& where) {
    SAME(Instrument); SAME(Record); SAME(UserRecord); SAME(Employee); SAME(Tool); SAME(Location);
    SAME(Image); SAME(Note); SAME(Include); SAME(OverX); SAME(OverY); SAME(OverZ); SAME(Range);
    SAME(Metric); SAME(Units); SAME(iMeasurementType); SAME(Number); SAME(HistoryLength);
    SAME(StartDate); SAME(EndDate); SAME(StartTime); SAME(EndTime); SAME(sHarm); SAME(sShiftVDV);
}

// Covers only what the linear kind adds; SameBase must run as well for the shared members.
void SameLinear(const MeasurementData& e, const MeasurementData& a, const std::string& where) {
    SAME(Mode); SAME(SerialNumber); SAME(CalibrationDue); SAME(Filter); SAME(Weighting);
    SAME(Accelerometer); SAME(Pmax); SAME(AEQAverage); SAME(Amax); SAME(MeasurePeriod);
    SAME(HistoryIntervalEnabled); SAME(HistoryInterval); SAME(HistoryTruncated); SAME(ValueX);
    SAME(ValueY); SAME(ValueZ); SAME(CrestFactor); SAME(ExpTime); SAME(ValueX175); SAME(ValueY175);
    SAME(ValueZ175); SAME(VersionNumber); SAME(EnableVDV); SAME(TimeHistory);
}

void SameA8(const A8MeasurementData& e, const A8MeasurementData& a, const std::string& where) {
    SAME(HeaderVersion); SAME(Model); SAME(SerialNumber); SAME(Language); SAME(EnableTimeInterval);
    SAME(Interval); SAME(Sensitivity); SAME(EnableVectorSum); SAME(EnableDominantAxis);
    SAME(EnableExposurePoints); SAME(EnableVDV); SAME(EnableCrestFactor); SAME(ActionValue);
    SAME(LimitValue); SAME(VDVActionValue); SAME(VDVlimitValue); SAME(FactoryCalDate); SAME(UserCalDate);
    SAME(FactoryCalTime); SAME(UserCalTime); SAME(BandPass); SAME(ElapsedTime); SAME(ExposureTime);
    SAME(VectorSum); SAME(DominantAxis); SAME(DominantAxisDirection); SAME(ExposurePoints);
    SAME(ExposurePoints15m); SAME(ExposurePoints30m); SAME(ExposurePoints1hr); SAME(ExposurePoints8hr);
    SAME(VDVVectorSum); SAME(VDVDominantAxis); SAME(VDVDominantAxisDirection); SAME(Axis); SAME(Scaling);
    SAME(AEq); SAME(Peak); SAME(VDV); SAME(CrestFactor); SAME(Overload); SAME(Underrange);
    SAME(TransducerRemoved); SAME(OverloadPercentage); SAME(FileName); SAME(ModeStr);
    SAME(AccelerometerStr); SAME(RangeStr); SAME(VersionNumber); SAME(TimeHistory);
}

}  // namespace

// The two sides are not interchangeable: "D" entries are dropped from the expected folder alone,
// so one that survives in the actual folder counts as a mismatch. File is not compared, so folders
// tied to different files can match.
void ExpectSameFolder(const Folder& e, const Folder& a) {
    const std::string where = "folder " + e.Name;
    SAME(Name); SAME(InsName); SAME(InsSerial); SAME(InsType); SAME(GroupBy); SAME(IsQuadrix);
    EXPECT_EQ(*e.xDate, *a.xDate) << where;
    EXPECT_EQ(*e.Time, *a.Time) << where;
    std::vector<const Location*> locations;
    for (const auto& l : *e.Locations)
        if (l.Delete != "D") locations.push_back(&l);
    // A fatal check: going on with unequal counts could index past the end of the vector. It
    // leaves the function, so later parts go unchecked.
    ASSERT_EQ(static_cast<int>(locations.size()), a.Locations->Count()) << where;
    // The vector counts from 0 and the collections from 1, hence j - 1 on the one side.
    for (int j = 1; j <= a.Locations->Count(); ++j) EXPECT_EQ(*locations[j - 1], (*a.Locations)(j)) << where;
    ASSERT_EQ(e.Octaves->Count(), a.Octaves->Count()) << where;
    for (int k = 1; k <= a.Octaves->Count(); ++k) EXPECT_EQ((*e.Octaves)(k), (*a.Octaves)(k)) << where;
    std::vector<const Group*> groups;
    for (const auto& g : e.Groups)
        if (g.Delete != "D") groups.push_back(&g);
    ASSERT_EQ(static_cast<int>(groups.size()), a.Groups.Count()) << where;
    for (int g = 1; g <= a.Groups.Count(); ++g) {
        // Groups are paired by place among the kept ones, not by name or number, so a changed
        // order is reported as differences.
        const Group& eg = *groups[g - 1];
        const Group& ag = a.Groups(g);
        const std::string gw = where + " group " + eg.Name;
        EXPECT_EQ(eg.Name, ag.Name) << gw;
        EXPECT_EQ(eg.Number, ag.Number) << gw;
        EXPECT_EQ(eg.Note, ag.Note) << gw;
        EXPECT_EQ(eg.iMeasurementType, ag.iMeasurementType) << gw;
        EXPECT_EQ(eg.iIntegration, ag.iIntegration) << gw;
        EXPECT_EQ(eg.Units, ag.Units) << gw;
        EXPECT_EQ(eg.Delete, ag.Delete) << gw;
        EXPECT_EQ(eg.IsQuadrix, ag.IsQuadrix) << gw;
        ASSERT_EQ(eg.Measurements.Count(), ag.Measurements.Count()) << gw;
        for (int p = 1; p <= ag.Measurements.Count(); ++p) {
            const auto& em = eg.Measurements(p);
            const auto& am = ag.Measurements(p);
            const std::string mw = gw + " record " + std::to_string(p);
            // Stops before the casts below when the kinds differ; after it, one test on em picks
            // the cast for both sides.
            ASSERT_EQ(em.IsA8(), am.IsA8()) << mw;
            SameBase(em, am, mw);
            if (em.IsA8()) SameA8(*AsA8(&em), *AsA8(&am), mw);
            else SameLinear(*AsLinear(&em), *AsLinear(&am), mw);
        }
    }
}

}  // namespace jx::test

/*
 * Checks the record model on small hand-made values: dates and times decoded from hex and
 * normalised, the growing text buffer, deep and appending copies of records and groups, labels
 * looked up by number or instrument name, and sample histories that parse their source text late.
 * Each test builds its own objects, so they can run in any order. Histories and measurement lists
 * are read with call syntax and count from 1, while the loops that fill them count from 0.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/date_time.h"
#include "model/group.h"
#include "model/measurement_data.h"
#include "model/name_tables.h"
#include "model/string_buffer.h"

using namespace jx;

TEST(DateTime, HexDatesAndTimesFromTheMeter) {
    MeterDate d;
    // Two hex digits each for day, month and year: 0C is 12, 03 is 3 and 12 is 18.
    d.CalcDate("0C0312");
    EXPECT_EQ(d.Day, 12);
    EXPECT_EQ(d.Month, 3);
    EXPECT_EQ(d.Year, 18);
    EXPECT_EQ(d.FormDate(), "12/03/18");
    // A day that is not hex becomes 0; the 12 from the call before must not survive.
    d.CalcDate("ZZ0312");
    EXPECT_EQ(d.Day, 0);

    MeterTime t;
    t.CalcTime("0A1E");
    EXPECT_EQ(t.FormTime(true), "10:30:00");
    EXPECT_EQ(t.FormTime(false), "10:30");
}

TEST(DateTime, ToDateRollsOverAndReadsTwoDigitYears) {
    struct Case { int16_t d, m, y; CalendarDate want; };
    // Surplus days and months carry over: February 2018 has 28 days, so its 31st is 3 March, and
    // month 13 of 1999 is January 2000. Two-digit years turn at 30: 29 is 2029, 30 is 1930.
    const Case cases[] = {
        {31, 2, 18, {2018, 3, 3}},
        {5, 3, 7, {2007, 3, 5}},
        {1, 1, 29, {2029, 1, 1}},
        {1, 1, 30, {1930, 1, 1}},
        {1, 13, 99, {2000, 1, 1}},
        {32, 12, 20, {2021, 1, 1}},
    };
    for (const auto& c : cases) {
        MeterDate d{c.d, c.m, c.y};
        EXPECT_EQ(d.ToDate(), c.want) << c.d << "/" << c.m << "/" << c.y;
    }
    // 61 minutes carry one hour, making 26, which wraps to 2; the extra day is dropped.
    MeterTime t{25, 61, 5, 0};
    EXPECT_EQ(t.ToDateTime(), (TimeOfDay{2, 1, 5}));
}

TEST(StringBuffer, GrowsInStepsRoundedHalfToEven) {
    StringBuffer b;
    b.initialise();
    b.append(std::string(7500, 'a'));
    EXPECT_EQ(b.capacity(), 30000u);  // 7500/15000 + 1 = 1.5 rounds to 2
    StringBuffer c;
    c.initialise();
    c.append(std::string(100, 'b'));
    EXPECT_EQ(c.capacity(), 15000u);
    c.append("");
    c.append("xyz");
    EXPECT_EQ(c.getLength(), 103);
    EXPECT_EQ(c.getString(), std::string(100, 'b') + "xyz");
    // 103 + 30000 characters do not fit in 15000, so the buffer has to grow with its contents
    // kept.
    c.append(std::string(30000, 'c'));
    EXPECT_EQ(c.getLength(), 30103);
    EXPECT_EQ(c.getString().substr(103), std::string(30000, 'c'));
}

TEST(Records, CopyMakesIndependentSamples) {
    MeasurementData src;
    src.Instrument = "Solvane KT4410S";
    src.ValueX = 1.5;
    src.Filter = {1, 2, 3};
    src.StartDate = {5, 3, 7};
    for (int i = 0; i < 10; ++i) src.TimeHistory.Add().AmaxX = static_cast<float>(i);
    MeasurementData dst;
    dst.Copy(src);
    ASSERT_EQ(dst.TimeHistory.Count(), 10);
    // Sample 3 was filled with i = 2, so the source must still show 2 after the copy's is changed.
    dst.TimeHistory(3).AmaxX = 99;
    dst.StartDate.Day = 9;
    EXPECT_EQ(src.TimeHistory(3).AmaxX, 2);
    EXPECT_EQ(src.StartDate.Day, 5);
    EXPECT_EQ(dst.Filter, src.Filter);
    EXPECT_EQ(dst.ValueX, 1.5);

    A8MeasurementData a;
    a.AEq = {1, 2, 3};
    a.TimeHistory.Add().VectorSum = 4;
    a.TimeHistory.Add().VectorSum = 5;
    A8MeasurementData b;
    b.TimeHistory.Add().VectorSum = 1;  // kept: copying appends
    b.Copy(a);
    // One sample of its own plus two copied makes 3: the old one stays first and the 5 comes last.
    ASSERT_EQ(b.TimeHistory.Count(), 3);
    EXPECT_EQ(b.TimeHistory(1).VectorSum, 1);
    EXPECT_EQ(b.TimeHistory(3).VectorSum, 5);
    EXPECT_EQ(b.AEq, a.AEq);
}

TEST(Records, InstrumentWordsAndPeakLabel) {
    MeasurementData r;
    struct Case { const char* instrument; bool solvane, single; };
    // Whole words count, so SolvaneX is no match. The first word alone settles the second column;
    // the third also needs one of the two models ending in S.
    const Case cases[] = {
        {"Solvane KT4410S", true, true}, {"Torvix RV3320S", true, true}, {"Torvix anything", true, false},
        {"Solvane KT4401", true, false}, {"SolvaneX", false, false}, {"Quadrix HA", false, false},
    };
    for (const auto& c : cases) {
        r.Instrument = c.instrument;
        EXPECT_EQ(r.IsSolvane(), c.solvane) << c.instrument;
        EXPECT_EQ(r.IsSolvaneS(), c.single) << c.instrument;
    }
    r.Instrument = "Solvane KT4410S";
    r.Metric = 0;
    EXPECT_EQ(r.PmaxPeakText(2), "Pk-Pk");
    r.Metric = 2;
    EXPECT_EQ(r.PmaxPeakText(2), "Peak");
    EXPECT_EQ(r.PmaxPeakText(3), "");
    r.Instrument = "Other";
    EXPECT_EQ(r.PmaxPeakText(0), "Pmax");
    A8MeasurementData a;
    EXPECT_EQ(a.PmaxPeakText(3), "");
}

TEST(Records, FileNameAndMembersByName) {
    A8MeasurementData a;
    const std::string name = " Drill";
    // The name is stored one character per element; the blanks at 0 and 8 must not reach the
    // result.
    for (std::size_t i = 0; i < name.size(); ++i) a.FileName[i] = std::string(1, name[i]);
    a.FileName[8] = " ";
    EXPECT_EQ(a.FileNameStr(), "Drill");
    a.Employee = "J Smith";
    a.StartDate = {1, 2, 3};
    EXPECT_EQ(a.MemberText("Employee"), "J Smith");
    EXPECT_EQ(a.MemberText("StartDate"), "01/02/03");
    EXPECT_EQ(a.MemberText("Nonsense"), std::nullopt);
}

TEST(Groups, CopyWithAndWithoutMeasurements) {
    Group g;
    g.Name = "Drill";
    g.Number = 4;
    g.iMeasurementType = 2;
    g.Delete = "D";
    auto& m = g.Measurements.Add(std::make_unique<A8MeasurementData>());
    m.Number = 1;
    Group c;
    c.Copy(g, false);
    EXPECT_EQ(c.Name, "Drill");
    EXPECT_EQ(c.Number, 4);
    EXPECT_EQ(c.Delete, "D");
    // The measurement type is 2 in g but is not copied when the measurements are left out.
    EXPECT_EQ(c.iMeasurementType, 0);
    EXPECT_EQ(c.Measurements.Count(), 0);
    Group w;
    w.Copy(g, true);
    ASSERT_EQ(w.Measurements.Count(), 1);
    EXPECT_TRUE(w.Measurements(1).IsA8());
    EXPECT_NE(&w.Measurements(1), &g.Measurements(1));
}

TEST(NameTables, PaddedModesAndExactRangeTexts) {
    for (int t = 0; t <= 6; ++t) EXPECT_EQ(ModeNames(t).size(), 21u);
    EXPECT_EQ(ModeNames(2), "Whole Body Vibration ");
    // An unknown number still gives 21 characters here, whereas SensitivityLabels throws for one
    // outside its table.
    EXPECT_EQ(ModeNames(9), "Undefined            ");
    EXPECT_EQ(RangeTexts(13, 1), "0.01  -  50 ms-2");
    EXPECT_EQ(RangeTexts(4, 0), "86  - 160 dB");
    EXPECT_EQ(RangeTexts(21, 2), "");
    EXPECT_EQ(UnitLabels(3, 1), "g");
    EXPECT_EQ(UnitLabels(0, 4), "dB");
    EXPECT_EQ(SensitivityLabels(0), "10  mV/g");
    EXPECT_THROW(SensitivityLabels(11), std::out_of_range);
    EXPECT_EQ(ParameterNames(1, 3), "Peak");
}

TEST(A8Samples, KeptLinesAreParsedOnFirstUseAndAMovedFromHistoryIsEmpty) {
    auto bytes = std::make_shared<const std::string>("head\r\n1\r\n2\r\n3\r\ntail");
    A8Samples lazy;
    // The word head and its line break take 6 bytes, then three lines of 3 bytes make 9.
    lazy.SetLines(bytes, 6, 9, 3, [](std::string_view line) {
        A8HistorySample s;
        s.VectorSum = line[0] - '0';
        return s;
    });
    EXPECT_EQ(lazy.Count(), 3);
    double sum = 0;
    lazy.ForEach([&](const A8HistorySample& s) { sum += s.VectorSum; });
    EXPECT_EQ(sum, 6);
    A8Samples copy = lazy;
    A8Samples moved = std::move(lazy);
    EXPECT_EQ(lazy.Count(), 0);  // NOLINT(bugprone-use-after-move): the moved-from state is the point
    EXPECT_EQ(moved(3).VectorSum, 3);
    EXPECT_EQ(copy, moved);
    copy.Add().VectorSum = 4;
    EXPECT_EQ(copy.Count(), 4);
    EXPECT_EQ(moved.Count(), 3);
}

// Received records may hold any byte, line breaks among them: they are cut by size alone.
TEST(A8Samples, KeptRecordsAreCutBySize) {
    auto bytes = std::make_shared<const std::string>(std::string("\n\x01\r\n\n\x02\r\n\n\x03\r\n", 12));
    A8Samples kept;
    kept.SetRecords(bytes, 0, 4, 3, [](std::string_view record) {
        A8HistorySample s;
        // Records are 4 bytes with the value second; -1 would show a record cut at one of its line
        // breaks.
        s.VectorSum = record.size() == 4 ? record[1] : -1;
        return s;
    });
    EXPECT_TRUE(kept.Lines().empty()) << "records are no file lines to copy";
    std::vector<double> seen;
    kept.ForEach([&](const A8HistorySample& s) { seen.push_back(s.VectorSum); });
    EXPECT_EQ(seen, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(kept(3).VectorSum, 3);
    EXPECT_EQ(kept.Count(), 3);
}

/*
 * Checks the text that FieldValueText gives for a named column of a linear or A(8) record, along
 * with the range texts, the axis-to-channel map, the group totals and what happens when a cell
 * fails. Tests fill records through CellFixture and read them by field name, record, destination
 * and list mode. Reading has side effects: totals grow in state.view, A8RangeText writes into the
 * record, and a failing cell raises a message box that must be scripted beforehand. The order of
 * reads and resets therefore matters.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "analysis/cell_fixture.h"
#include "analysis/exposure_calculations.h"
#include "model/name_tables.h"

using namespace jx;
using jx::test::CellFixture;

TEST_F(CellFixture, LinearRecordCells) {
    auto& r = AddLinear(1, 1.0, 2.0, 2.0, 1, 30);
    // The "No" cell shows this number, while Cell still finds the record by its position, 1.
    r.Number = 7;
    r.StartDate = {5, 3, 7};
    r.StartTime.Hour = 9, r.StartTime.Minute = 4, r.StartTime.Second = 33;
    r.MeasurePeriod.Minute = 2, r.MeasurePeriod.Second = 5;
    r.OverY = "Y";
    r.Note = "n";
    r.SerialNumber = "12345";
    r.VersionNumber = "1.07";
    r.CalibrationDue = "01/02/2025";
    r.UserRecord = "Record";
    r.Range = 2;
    r.Accelerometer = 1;
    auto& v = AddLinear(2, 0.5, 0.2, 0.1);
    // Metric 1 marks velocity, which turns unit 3 into dB re 1e-9 and the Range cell into a word
    // instead of limits.
    v.Metric = 1;
    v.Units = 3;
    v.Range = 3;
    v.Include = "N";
    v.Instrument = "Solvane KT4410H";
    // The largest of the three is 4: 20 · log10(4 / 1e-9) = 192.04 as "Dominant", and 20 · log10(4
    // / 1e-6) = 132.04 as "Y (vdv)".
    v.ValueX175 = 1, v.ValueY175 = 4, v.ValueZ175 = 2;
    ExpectCells({
        {1, "No", "7"},
        {1, "Date", "05/03/07"},
        {1, "Time", "09:04"},
        {1, "Duration", "00:02:05"},
        {1, "Exp", "01:30"},
        {1, "X", "1.00"},
        {1, "Vector Sum", "3.00"},
        {1, "OL", "Yes"},
        {1, "Inc", "Yes"},
        {1, "Note", "n"},
        {1, "Serial No.", "12345"},
        {1, "Version", "1.07"},
        {1, "Fac Cal Due", "01/02/2025"},
        {1, "Record", "Record"},
        {1, "Units", "Metric"},
        {1, "Mode", "Hand-Arm Vibration"},
        {1, "Integration", "Acceleration"},
        {1, "Range", "0.02  - 100 ms-2"},  // row 14, column 1
        {1, "Sensitivity", "100 mV/g"},
        {2, "OL", "  "},
        {2, "Inc", "No"},
        {2, "Units", "dB Reference 10-6"},
        {2, "Mode", "Whole Body Vibration"},
        {2, "Integration", "Velocity"},
        {2, "Range", "High"},  // velocity: row 23 whatever the unit code
        {2, "X", "173.98"},    // 20·log10(0.5 / 1e-9)
        {2, "Dominant", "173.98"},
    });
    EXPECT_EQ(FieldValueText(state, prompts, 0, 99, 1, 1), "");  // beyond the catalogue
    // The field exists in list mode 4, so the lookup succeeds, but a type 1 record shows nothing
    // there.
    EXPECT_EQ(Cell("Points [30m]", 1, 0, 4), "");
    // The VDV list reads the dominant of the VDV values, with the record's integration.
    EXPECT_EQ(Cell("Dominant", 2, 0, 5), "192.04");  // velocity re 1e-9
    EXPECT_EQ(Cell("Y (vdv)", 2, 0, 5), "132.04");  // acceleration re 1e-6
    // Vector sum of other types has one decimal.
    AddLinear(4, 0.3, 0.4, 0);
    EXPECT_EQ(Cell("Vector Sum", 3), "0.5");
}

TEST_F(CellFixture, LinearRangeTextTable) {
    struct Case {
        int units, metric, range, accelerometer;
        const char* expected;
    };
    const Case cases[] = {
        {0, 2, 1, 1, "0.01  -  50 ms-2"},
        {0, 0, 1, 1, "Medium Low"},
        {1, 2, 0, 0, "0.06 -  328 fts-2"},
        {2, 2, 3, 0, "0.10  -  500 g"},
        {3, 2, 0, 2, "80 - 151 dB"},
        {4, 3, 3, 1, "80 - 154 dB"},
        {5, 2, 0, 0, ""},  // unit code outside 0..4
        {0, 2, 4, 0, ""},  // range outside 0..3
    };
    for (const auto& c : cases) {
        MeasurementData r;
        r.Units = c.units, r.Metric = static_cast<int16_t>(c.metric), r.Range = c.range;
        r.Accelerometer = static_cast<int16_t>(c.accelerometer);
        EXPECT_EQ(LinearRangeText(r), c.expected) << c.units << "/" << c.metric << "/" << c.range;
    }
}

TEST_F(CellFixture, A8RecordCells) {
    auto& r = AddA8(1);
    r.AEq = {1.0, 2.0, 2.0};
    r.VectorSum = 3.0;
    r.DominantAxis = 2.0;
    // Times are in seconds: 3725 is 1 h 2 min 5 s, and 5400 is 1 h 30 min.
    r.ElapsedTime = 3725;
    r.ExposureTime = 5400;
    // Serial numbers are padded to six digits and versions are hundredths, so the same 123 prints
    // as "000123" and "1.23".
    r.SerialNumber = 123;
    r.VersionNumber = 123;
    r.FactoryCalDate = {1, 2, 24};
    // A(8) unit codes differ from linear ones: here 1 is g and 2 is Imperial, while a linear
    // record has 1 for ft/s² and 2 for g.
    r.Units = 1;
    r.Sensitivity = 100;
    r.EnableVectorSum = 1;
    auto& w = AddA8(2);
    w.ElapsedTime = 59;
    w.Units = 2;
    w.Sensitivity = 100;
    w.Overload = {0, 1, 0};
    w.EnableVectorSum = 7;  // neither 0 nor 1: no magnitude
    w.DominantAxis = 5;
    w.VDVVectorSum = 3.14;
    ExpectCells({
        {1, "Duration", "01:02:05"},
        {1, "Exp", "01:30"},
        {1, "X", "1.00"},
        {1, "Vector Sum", "3.00"},
        {1, "Serial No.", "000123"},
        {1, "Version", "1.23"},
        {1, "Fac Cal Due", "01/02/24"},
        {1, "Units", "g"},
        {1, "Range", "0.001rms - 10pk g"},
        {1, "Sensitivity", ""},
        {1, "OL", ""},
        {1, "Integration", "Acceleration"},
        {2, "Duration", "00:00:59"},
        {2, "Units", "Imperial"},
        {2, "Sensitivity", "1000 mV/g"},
        {2, "OL", "Yes"},
        {2, "Exposure Points", "0.00"},
    });
    EXPECT_EQ(Cell("Vector Sum", 2, 0, 4), "3.14");  // other types: the VDV vector sum
    // Destination 2 drops the decimals of the points alone; "Dominant" keeps its two.
    EXPECT_EQ(Cell("Exposure Points", 2, 2), "0");
    EXPECT_EQ(Cell("Dominant", 2, 2), "5.00");
    // FormatFixedNumber throws on NaN, so a vector sum that is not a number has to be turned into
    // "0" before it gets there.
    r.VectorSum = std::nan("");
    EXPECT_EQ(Cell("Vector Sum", 1), "0");
}

TEST_F(CellFixture, A8RangeTexts) {
    struct Case {
        int type, sensitivity, units, range;
        const char* accelerometer;
        const char* expected;
    };
    const Case cases[] = {
        {1, 10, 0, 0, "10  mV/g", "0.1rms - 1000pk m/s^2"},
        {1, 10, 2, 1, "10  mV/g", "1.64rms - 16400pk ft/s^2"},
        {1, 4, 1, 1, "4 mV/g", "0.05rms - 500pk g"},
        {1, 1, 0, 5, "1  mV/g", "1.0rms - 10000pk m/s^2"},
        {1, 1, 2, 0, "1  mV/g", "0.65rms - 6560pk ft/s^2"},
        {1, 100, 1, 0, "1000 mV/g", "0.001rms - 10pk g"},
        {1, 100, 2, 1, "1000 mV/g", "0.164rms - 1640pk ft/s^2"},
        {1, 7, 1, 1, "Test Mode HAV", "HAV Test g -High"},
        {1, 1000, 0, 0, "Test Mode HAV", "HAV Test Metric - Low"},
        {2, 100, 0, 1, "1000 mV/g", "0.05rms - 500pk m/s^2"},
        {2, 4, 1, 0, "4 mV/g", "0.001rms - 10pk g"},
        {2, 1000, 0, 1, "1000 mV/m/s^2", "0.01rms - 35pk m/s^2"},
        {2, 1000, 2, 0, "1000 mV/m/s^2", "0.0328rms - 115pk ft/s^2"},
        {2, 1000, 1, 0, "1000 mV/m/s^2", "0.001rms - 3.5pk g"},
        {2, 10, 2, 0, "Test Mode WBV", "WBV Test Imperial - Low"},
        {4, 1, 1, 1, "Test Mode WBV", "WBV Test g -High"},
        {2, 100, 3, 0, "1000 mV/g", ""},  // unit code outside 0..2
    };
    for (const auto& c : cases) {
        A8MeasurementData r;
        r.iMeasurementType = static_cast<int16_t>(c.type);
        r.Sensitivity = c.sensitivity, r.Units = c.units, r.Range = c.range;
        // Seeded so that a call which failed to overwrite the text, even with an empty one, would
        // show up.
        r.RangeStr = "old";
        EXPECT_EQ(A8RangeText(r), c.expected) << c.type << "/" << c.sensitivity << "/" << c.units;
        // Asking for the text also stores it, with the accelerometer's name, in the record.
        EXPECT_EQ(r.RangeStr, c.expected);
        EXPECT_EQ(r.AccelerometerStr, c.accelerometer);
    }
    auto& rec = AddA8(1);
    rec.Sensitivity = 10;
    EXPECT_EQ(A8RangeText(state, 1), "0.1rms - 1000pk m/s^2");
    EXPECT_EQ(rec.RangeStr, "0.1rms - 1000pk m/s^2");
}

TEST_F(CellFixture, A8AxisChannelsFollowTheRecordsAxisValues) {
    auto& first = AddA8(1);
    first.AEq = {1, 2, 3};
    first.VDV = {4, 5, 6};
    first.Axis = {2, 0, 1};  // channel 1 is X, 2 is Y, 0 is Z
    auto& second = AddA8(1);
    second.AEq = {7, 8, 9};
    second.Axis = {5, 5, 0};  // only X is named: channel 2; Y and Z keep theirs
    // The map lives in the view and is kept between calls, so it must be set before each record's
    // cells are read. Channel 1 gives X = AEq[1] = 2, channel 2 gives Y = 3 and channel 0 gives Z
    // = 1.
    SetA8AxisChannels(state.view.A8AxisChannel, first);
    EXPECT_EQ(Cell("X", 1) + Cell("Y", 1) + Cell("Z", 1), "2.003.001.00");
    EXPECT_EQ(Cell("X (vdv)", 1, 0, 5), "5.00");
    // X moves to channel 2, giving 9. Y stays on 2 and also reads 9; Z stays on 0 and reads 7.
    SetA8AxisChannels(state.view.A8AxisChannel, second);
    EXPECT_EQ(Cell("X", 2) + Cell("Y", 2) + Cell("Z", 2), "9.009.007.00");
}

TEST_F(CellFixture, DestinationForms) {
    MakeGroup(true);
    auto& r = AddA8(1);
    r.AEq = {2.5, 0, 0};
    r.VectorSum = 2.5;
    r.DominantAxis = 2.5;
    r.EnableVectorSum = 1;
    // 8 h makes the time factor 1, so 2.5 stays 2.5 as Ai(8) and the points are 100, shown as 101.
    r.ExposureTime = 8 * 3600;
    state.edition.DecimalSeparator = ",";
    EXPECT_EQ(Cell("Exposure Points", 1, 0), "101,00");
    EXPECT_EQ(Cell("Exposure Points", 1, 1), "101,00");
    EXPECT_EQ(Cell("Exposure Points", 1, 2), "101");
    EXPECT_EQ(Cell("Vector Sum", 1, 2), "2,50");
    EXPECT_EQ(Cell("Dominant", 1, 2), "2,50");
    EXPECT_EQ(Cell("Ai(8)", 1, 2), "2,50");
}

TEST_F(CellFixture, TotalsCountIncludedRecordsOnly) {
    auto& in = AddLinear(1, 2.5, 0, 0);
    in.ValueX175 = 2;
    in.MeasurePeriod.Hour = 2;  // exposure 8 h: shift VDV = 2 · 4^0.25
    auto& out = AddLinear(1, 2.5, 0, 0);
    out.Include = "N";
    out.ValueX175 = 2;
    out.MeasurePeriod.Hour = 2;
    auto& none = AddLinear(1, 1, 0, 0);
    none.ValueX175 = 5;  // no measured time: no shift VDV
    for (int i = 1; i <= 3; ++i) {
        // Called for their effect on GroupTotals, so the texts are dropped. The two cells read
        // again below add nothing to the totals.
        for (const char* f : {"Ai(8)", "Exposure Points", "Points [15m]"}) Cell(f, i);
        Cell("Shift VDV", i, 0, 5);
    }
    EXPECT_EQ(Cell("Ai(8)", 2), "2.50");  // excluded records still show their values
    EXPECT_EQ(Cell("Shift VDV", 3, 0, 5), "");
    const auto& t = state.view.GroupTotals;
    // 2.5 from the first record and 1 from the third; the excluded 2.5 is left out.
    EXPECT_NEAR(t.SumA8Squares, 2.5 * 2.5 + 1, 1e-6);
    EXPECT_EQ(t.TotalPoints, 101 + 17);  // "Points [15m]" adds nothing
    EXPECT_NEAR(t.SumShiftVdvFourth, 16 * 4, 1e-3);
    EXPECT_NEAR(t.TotalVDV(), 2 * std::sqrt(2.0), 1e-5);
    EXPECT_FLOAT_EQ(in.sShiftVDV, static_cast<float>(2 * std::pow(4.0, 0.25)));

    // A(8) records count their dose whenever the meter enabled VDV, included or not.
    state.view.GroupTotals.Reset();
    MakeGroup(true);
    auto& a = AddA8(2);
    a.Include = "N";
    a.EnableVDV = 1;
    a.VDVDominantAxis = 3;
    a.ElapsedTime = a.ExposureTime = 3600;
    auto& b = AddA8(2);
    b.VDVDominantAxis = 4;
    b.ElapsedTime = b.ExposureTime = 3600;
    EXPECT_EQ(Cell("Shift VDV", 1, 0, 5), "3.00");
    EXPECT_EQ(Cell("Shift VDV", 2, 0, 5), "4.00");
    // Record a counts although excluded: 3⁴ = 81. Record b is included but EnableVDV was not set
    // on it, so its 4⁴ = 256 is missing from the sum.
    EXPECT_NEAR(state.view.GroupTotals.SumShiftVdvFourth, 81, 1e-9);
    EXPECT_EQ(Cell("Ai(8)", 1), "0.00");
    EXPECT_EQ(state.view.GroupTotals.SumA8Squares, 0);
}

TEST_F(CellFixture, WholeBodyPointsBasis) {
    AddLinear(2, 0.3, 0.4, 0);
    EXPECT_EQ(Cell("Exposure Points"), "65");  // dominant axis 0.4: 64 -> 65
    // Takes effect at the next read: 0.3 and 0.4 give a vector sum of 0.5, and (0.5 / 0.5)² is 100
    // points instead of 64.
    state.prefs.WBV_ExpPoints = 1;
    EXPECT_EQ(Cell("Exposure Points"), "101");  // vector sum 0.5
}

TEST_F(CellFixture, AFailedCellIsReportedAndTheFillGoesOn) {
    auto& r = AddLinear(1, 2.5, 0, 0);
    r.Accelerometer = 11;
    // Scripted before the read, since the box comes up inside Cell.
    prompts.ExpectMsgBox("Error. Error Occured displaying field Sensitivity");
    EXPECT_EQ(Cell("Sensitivity"), "");
    EXPECT_EQ(prompts.shown.back().style, MsgOkOnly);
    EXPECT_EQ(Cell("Ai(8)"), "2.50");

    // An action value of 0 gives no number of points: that cell fails, the total is unchanged.
    state.ExposureLimits[0].Action = 0;
    prompts.ExpectMsgBox("Error. Error Occured displaying field Exposure Points");
    EXPECT_EQ(Cell("Exposure Points"), "");
    EXPECT_EQ(state.view.GroupTotals.TotalPoints, 0);
    prompts.ExpectMsgBox("Error. Error Occured displaying field No");
    // The list mode is given because Cell would otherwise look up record 2's type itself, outside
    // the code that reports the failure.
    EXPECT_EQ(Cell("No", 2, 0, 1), "");  // no such record
}

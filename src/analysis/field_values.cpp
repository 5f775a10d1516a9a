/*
 * Turns one field of one record into the text of a table cell, for the screen, the clipboard or
 * paper. FieldValueText finds the column's name, FieldOf maps it to a Field, and CellText picks
 * the value and its format by record class. An exception on that path becomes a message box and an
 * empty cell. Not every cell is a pure read: some add to the group totals in the view state, and
 * an A(8) range cell writes into its record. The axis cells of A(8) records depend on a channel
 * map that must be set for the record beforehand.
 */
#include "analysis/field_values.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <unordered_map>

#include "analysis/exposure_calculations.h"
#include "analysis/measurement_value_format.h"
#include "state/app_state.h"
#include "model/codes.h"
#include "model/name_tables.h"
#include "model/text_trim.h"
#include "platform/prompts.h"

namespace jx {
namespace {

// One value per column name that FieldOf knows. Other stands for a name missing from its table and
// yields an empty cell rather than an error, so a new column needs an entry here, in that table
// and in CellText.
enum class Field {
    Other, No, Date, Time, Note, X, Y, Z, XVdv, YVdv, ZVdv, Dominant, VectorSum, ExposurePoints, Points15m,
    Points1h, Points30m, Points8h, OL, MaxDurAvRms, MaxDurLvRms, MaxDurAvVdv, MaxDurLvVdv, Exp, Ai8, Duration,
    ShiftVdv, Employee, Record, Tool, SerialNo, Instrument, Version, FacCalDue, Units, Mode, Integration, Range,
    Sensitivity, Location, Inc,
};

// The match is exact, including case, blanks and brackets, so these keys have to follow the
// catalogue's spelling. The map is built once, on the first call.
Field FieldOf(const std::string& name) {
    static const std::unordered_map<std::string, Field> fields = {
        {"No", Field::No}, {"Date", Field::Date}, {"Time", Field::Time}, {"Note", Field::Note},
        {"X", Field::X}, {"Y", Field::Y}, {"Z", Field::Z},
        {"X (vdv)", Field::XVdv}, {"Y (vdv)", Field::YVdv}, {"Z (vdv)", Field::ZVdv},
        {"Dominant", Field::Dominant}, {"Vector Sum", Field::VectorSum},
        {"Exposure Points", Field::ExposurePoints}, {"Points [15m]", Field::Points15m},
        {"Points [1h]", Field::Points1h}, {"Points [30m]", Field::Points30m}, {"Points [8h]", Field::Points8h},
        {"OL", Field::OL}, {"Max Dur(AV)(rms)", Field::MaxDurAvRms}, {"Max Dur(LV)(rms)", Field::MaxDurLvRms},
        {"Max Dur(AV)(vdv)", Field::MaxDurAvVdv}, {"Max Dur(LV)(vdv)", Field::MaxDurLvVdv},
        {"Exp", Field::Exp}, {"Ai(8)", Field::Ai8}, {"Duration", Field::Duration}, {"Shift VDV", Field::ShiftVdv},
        {"Employee", Field::Employee}, {"Record", Field::Record}, {"Tool", Field::Tool},
        {"Serial No.", Field::SerialNo}, {"Instrument", Field::Instrument}, {"Version", Field::Version},
        {"Fac Cal Due", Field::FacCalDue}, {"Units", Field::Units}, {"Mode", Field::Mode},
        {"Integration", Field::Integration}, {"Range", Field::Range}, {"Sensitivity", Field::Sensitivity},
        {"Location", Field::Location}, {"Inc", Field::Inc},
    };
    const auto it = fields.find(name);
    return it == fields.end() ? Field::Other : it->second;
}

std::string HhMmSs(long h, long m, long s) { return TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s); }

// Splits a number of seconds into hours, minutes and seconds: 3725 gives 1 h, then 125 s left
// over, which is 2 min 5 s, so "01:02:05". Below one hour the hours are written as zero.
std::string A8DurationText(long t) {
    if (t >= 3600) return HhMmSs(t / 3600, (t % 3600) / 60, (t % 3600) % 60);
    return HhMmSs(0, t / 60, t % 60);
}

// The same code can mean different things by measurement type: 100 reads "1000 mV/g" for
// whole-body and gives an empty text for other types, while 4 reads alike in both. A code without
// an entry gives an empty text, not a failure.
std::string A8SensitivityText(const A8MeasurementData& r) {
    if (r.iMeasurementType == kTypeWBV) {
        switch (r.Sensitivity) {
            case 4: return "4 mV/g";
            case 100: return "1000 mV/g";
            case 1000: return "1000 mV/m/s^2";
            default: return "";
        }
    }
    switch (r.Sensitivity) {
        case 10: return "10  mV/g";
        case 1: return "1  mV/g";
        case 4: return "4 mV/g";
        default: return "";
    }
}

// Points columns: a plain integer on paper, the value formatter elsewhere (two decimals in an A(8) group).
std::string PointsText(AppState& state, MeasurementBase& rec, int destination, double hours, bool total) {
    // With `total` set, the record's points also go into the group totals and `hours` is not used.
    // Without it, the points are worked out for the given hours and the totals stay untouched.
    const bool wbvVectorSum = state.prefs.WBV_ExpPoints != 0;
    const auto points = total ? AddExposurePoints(state.view.GroupTotals, state.ExposureLimits, wbvVectorSum, rec)
                              : ComputeExposurePoints(state.ExposureLimits, wbvVectorSum, rec, hours);
    // A record type that has no exposure points leaves the cell blank instead of showing 0.
    if (!points) return "";
    if (destination == kPrint) return std::to_string(*points);
    return ExposurePointsText(CurrentNumberFormat(state), *points);
}

// Exactly one of `lin` and `a8` is expected to be set, and each case tests `a8` before it touches
// `lin`. `listMode` matters to the Dominant column alone; the other columns go by the record
// itself.
std::string CellText(AppState& state, Field field, int destination, MeasurementBase& rec, int listMode) {
    auto* lin = AsLinear(&rec);
    auto* a8 = AsA8(&rec);
    const NumberFormat format = CurrentNumberFormat(state);
    // Binds the record's units and the current number format, so a case names just the value, its
    // decimals and the metric it is formatted as. The instrument is passed on by the cases that
    // need it.
    auto fmt = [&](double v, int decimals, int integration, const std::string& instrument = "") {
        return FormatMeasurementValue(format, v, decimals, integration, rec.Units, instrument);
    };
    // Goes from a displayed axis (0 X, 1 Y, 2 Z) to the measuring channel that holds it. With the
    // map {2, 0, 1}, X reads AEq[2]. A map entry outside the array makes at() throw, which ends as
    // a reported cell failure instead of a wrong number.
    auto axis = [&](int k) { return a8->AEq.at(static_cast<std::size_t>(state.view.A8AxisChannel.at(static_cast<std::size_t>(k)))); };
    auto axisVdv = [&](int k) { return a8->VDV.at(static_cast<std::size_t>(state.view.A8AxisChannel.at(static_cast<std::size_t>(k)))); };
    auto duration = [&](LimitLevel l, DurationBasis b) { return MaxDurationText(state.ExposureLimits, rec, l, b); };

    switch (field) {
        case Field::No: return std::to_string(rec.Number);
        case Field::Date: return rec.StartDate.FormDate();
        case Field::Time: return rec.StartTime.FormTime(false);
        case Field::Note: return rec.Note;
        case Field::X: return a8 ? TwoDecimalText(format, axis(0)) : fmt(lin->ValueX, 2, rec.Metric, rec.Instrument);
        case Field::Y: return a8 ? TwoDecimalText(format, axis(1)) : fmt(lin->ValueY, 2, rec.Metric, rec.Instrument);
        case Field::Z: return a8 ? TwoDecimalText(format, axis(2)) : fmt(lin->ValueZ, 2, rec.Metric, rec.Instrument);
        // VDV figures are formatted as plain acceleration whatever the record's own metric is,
        // unlike the X, Y and Z cells above.
        case Field::XVdv: return a8 ? TwoDecimalText(format, axisVdv(0)) : fmt(lin->ValueX175, 2, kAcceleration);
        case Field::YVdv: return a8 ? TwoDecimalText(format, axisVdv(1)) : fmt(lin->ValueY175, 2, kAcceleration);
        case Field::ZVdv: return a8 ? TwoDecimalText(format, axisVdv(2)) : fmt(lin->ValueZ175, 2, kAcceleration);
        // The list being shown, not the record's type, decides between the VDV and the r.m.s.
        // figure, so one record can show a different dominant value in a VDV list than elsewhere.
        case Field::Dominant: {
            const bool vdv = listMode == kTypeVDV;
            if (a8) {
                const double v = vdv ? a8->VDVDominantAxis : a8->DominantAxis;
                return destination == kPrint ? TwoDecimalText(format, v) : fmt(v, 2, rec.Metric, rec.Instrument);
            }
            // Linear records get their maximum from the three axis values here, whereas A(8)
            // records carry it ready made.
            const double v = vdv ? MaxOfThree(lin->ValueX175, lin->ValueY175, lin->ValueZ175)
                                 : MaxOfThree(lin->ValueX, lin->ValueY, lin->ValueZ);
            return fmt(v, 2, rec.Metric, rec.Instrument);
        }
        case Field::VectorSum:
            // Linear records show two decimals for hand-arm and one for the other types.
            if (!a8) return fmt(RmsVectorSum(rec), rec.iMeasurementType == kTypeHAV ? 2 : 1, kAcceleration);
            if (rec.iMeasurementType == kTypeHAV) {
                // An infinite or NaN vector sum shows as "0", so such a record does not raise a
                // failure message.
                if (!std::isfinite(a8->VectorSum)) return "0";
                return destination == kPrint ? TwoDecimalText(format, a8->VectorSum) : fmt(a8->VectorSum, 2, kAcceleration);
            }
            // For A(8) records that are not hand-arm, this column carries the VDV vector sum
            // rather than the r.m.s. one.
            return fmt(a8->VDVVectorSum, 1, kAcceleration);
        // Making this cell adds an included record to the totals, so making it twice for one
        // record counts it twice. The columns for fixed times below leave the totals alone.
        case Field::ExposurePoints: return PointsText(state, rec, destination, ExposureHours(rec), true);
        case Field::Points15m: return PointsText(state, rec, destination, 0.25, false);
        case Field::Points1h: return PointsText(state, rec, destination, 1, false);
        case Field::Points30m:
        case Field::Points8h: return "";
        case Field::OL:
            // One overloaded channel is enough, since the three counts are added. Linear records
            // keep a "Y" flag per axis, and their text for no overload is two blanks, not an empty
            // string.
            if (a8) return a8->Overload[0] + a8->Overload[1] + a8->Overload[2] > 0 ? "Yes" : "";
            return (rec.OverX == "Y" || rec.OverY == "Y" || rec.OverZ == "Y") ? "Yes" : "  ";
        case Field::MaxDurAvRms: return duration(LimitLevel::Action, DurationBasis::Rms);
        case Field::MaxDurLvRms: return duration(LimitLevel::Limit, DurationBasis::Rms);
        case Field::MaxDurAvVdv: return duration(LimitLevel::Action, DurationBasis::Vdv);
        case Field::MaxDurLvVdv: return duration(LimitLevel::Limit, DurationBasis::Vdv);
        case Field::Exp:
            // Whole minutes, with the seconds cut off and not rounded: 5459 s gives "01:30".
            if (a8) return TwoDigits(a8->ExposureTime / 3600) + ":" + TwoDigits((a8->ExposureTime % 3600) / 60);
            return lin->ExpTime.FormTime(false);
        case Field::Ai8: {
            return fmt(AddPartialA8(state.view.GroupTotals, rec), 2, kAcceleration);
        }
        case Field::Duration: return a8 ? A8DurationText(a8->ElapsedTime) : lin->MeasurePeriod.FormTime(true);
        case Field::ShiftVdv: {
            // The value is empty when the record has no share in the shift VDV, and the cell then
            // stays blank.
            const auto v = AddShiftVdv(state.view.GroupTotals, rec);
            return v ? fmt(*v, 2, kAcceleration) : "";
        }
        case Field::Employee: return rec.Employee;
        case Field::Record: return rec.UserRecord;
        case Field::Tool: return rec.Tool;
        case Field::SerialNo: return a8 ? SixDigits(a8->SerialNumber) : lin->SerialNumber;
        case Field::Instrument: return rec.Instrument;
        case Field::Version:
            // The version is stored in hundredths: 215 is shown as 2.15, with the user's decimal
            // separator.
            return a8 ? FormatFixedNumber(a8->VersionNumber / 100.0, 2, false, state.edition.DecimalSeparator,
                                          state.edition.ThousandsSeparator)
                      : lin->VersionNumber;
        case Field::FacCalDue: return a8 ? a8->FactoryCalDate.FormDate() : lin->CalibrationDue;
        case Field::Units: return UnitsText(rec);
        case Field::Mode: return TrimRight(ModeNames(rec.iMeasurementType));
        case Field::Integration: return IntegrationNames(rec.Metric);
        // The A(8) call also stores the range and accelerometer texts in the record, which is why
        // `rec` is not const. The linear call can throw for an accelerometer code outside its
        // table.
        case Field::Range: return a8 ? A8RangeText(*a8) : LinearRangeText(*lin);
        case Field::Sensitivity: return a8 ? A8SensitivityText(*a8) : SensitivityLabels(lin->Accelerometer);
        case Field::Location: return rec.Location;
        case Field::Inc: return rec.Include == "Y" ? "Yes" : "No";
        case Field::Other: return "";
    }
    return "";
}

}  // namespace

// Pads the digits and puts the sign in front of them: 42 gives "000042", -42 gives "-000042", and
// 1234567 keeps its seven digits. The buffer has room for a sign, the 19 digits of a 64-bit long
// and the terminator.
std::string SixDigits(long v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%s%06ld", v < 0 ? "-" : "", v < 0 ? -v : v);
    return buf;
}

std::string FieldValueText(AppState& state, Prompts& prompts, int destination, int fieldNumber, int recordIndex,
                           int listMode) {
    // The lookup stands outside the try block, so a failure in it goes to the caller and not to
    // the message box, which needs the name for its text.
    const std::string& name = state.catalogue.FieldName(listMode, fieldNumber);
    std::string text;
    try {
        // Thrown so that a missing group takes the same path as other cell failures, instead of
        // dereferencing a null pointer.
        if (!state.workspace.currentGroup()) throw std::logic_error("no current group");
        text = CellText(state, FieldOf(name), destination, state.workspace.currentGroup()->Measurements(recordIndex), listMode);
    } catch (const std::exception&) {
        auto& reported = state.view.CellFailuresReported;
        // Without a live CellFailureScope, `reported` is empty and each failure shows a message.
        // Within one, insert() succeeds the first time a field name comes up, so a column failing
        // in 200 rows shows one message.
        if (!reported || reported->insert(name).second)
            prompts.MsgBox("Error. Error Occured displaying field " + name, MsgOkOnly, "");
    }
    return text;
}

// The scope that creates the set becomes its owner. A scope opened while a set exists changes
// nothing and stays a non-owner.
CellFailureScope::CellFailureScope(AppState& state) : state_(state) {
    if (state_.view.CellFailuresReported) return;
    state_.view.CellFailuresReported.emplace();
    owner_ = true;
}

// Only the owner clears the set. If an inner scope did so, the outer fill would start reporting
// the same fields again.
CellFailureScope::~CellFailureScope() {
    if (owner_) state_.view.CellFailuresReported.reset();
}

// Inverts the record's map from channel to axis. Axis {1, 2, 0} says that channel 0 measures Y, 1
// Z and 2 X, which gives channels {2, 0, 1}. If two channels name the same axis, the later one
// wins, and values outside 0 to 2 are skipped.
void SetA8AxisChannels(std::array<int, 3>& channels, const A8MeasurementData& record) {
    for (int k = 0; k < 3; ++k) {
        const int axis = record.Axis[static_cast<std::size_t>(k)];
        if (axis >= 0 && axis <= 2) channels[static_cast<std::size_t>(axis)] = k;
    }
}

std::string A8RangeText(AppState& state, int recordIndex) {
    // Both failures are thrown and not reported here, so a caller of this overload has to handle
    // them.
    if (!state.workspace.currentGroup()) throw std::logic_error("no current group");
    auto* record = AsA8(&state.workspace.currentGroup()->Measurements(recordIndex));
    if (!record) throw std::invalid_argument("not an A(8) record");
    return A8RangeText(*record);
}

// Picks a text set by type and sensitivity, then a text by unit and range. A hand-arm record with
// Sensitivity 4, Range 0 and Units 1 takes hav10 and gives "0.01rms - 100pk g". The result is
// stored in the record as well as returned.
std::string A8RangeText(A8MeasurementData& record) {
    // Texts per unit code 0 (m/s²), 1 (g), 2 (ft/s²), each for Range 0 and any other Range.
    struct Texts {
        const char* metric[2];
        const char* g[2];
        const char* imperial[2];
    };
    static const Texts hav10 = {{"0.1rms - 1000pk m/s^2", "0.5rms - 5000pk m/s^2"},
                                {"0.01rms - 100pk g", "0.05rms - 500pk g"},
                                {"0.328rms - 3280pk ft/s^2", "1.64rms - 16400pk ft/s^2"}};
    static const Texts hav1 = {{"0.2rms - 2000pk m/s^2", "1.0rms - 10000pk m/s^2"},
                               {"0.02rms - 200pk g", "0.1rms - 1000pk g"},
                               {"0.65rms - 6560pk ft/s^2", "3.28rms - 32800pk ft/s^2"}};
    static const Texts s100 = {{"0.01rms - 100pk m/s^2", "0.05rms - 500pk m/s^2"},
                               {"0.001rms - 10pk g", "0.005rms - 50pk g"},
                               {"0.0328rms - 328pk ft/s^2", "0.164rms - 1640pk ft/s^2"}};
    static const Texts havTest = {{"HAV Test Metric - Low", "HAV Test Metric - High"},
                                  {"HAV Test g - Low", "HAV Test g -High"},
                                  {"HAV Test Imperial - Low", "HAV Test Imperial - High"}};
    static const Texts wbv1000 = {{"0.01rms - 35pk m/s^2", "0.01rms - 35pk m/s^2"},
                                  {"0.001rms - 3.5pk g", "0.001rms - 3.5pk g"},
                                  {"0.0328rms - 115pk ft/s^2", "0.0328rms - 115pk ft/s^2"}};
    static const Texts wbvTest = {{"WBV Test Metric - Low", "WBV Test Metric - High"},
                                  {"WBV Test g - Low", "WBV Test g -High"},
                                  {"WBV Test Imperial - Low", "WBV Test Imperial - High"}};

    const Texts* texts = nullptr;
    int sensitivityIndex = -1;
    const bool hav = record.iMeasurementType == kTypeHAV;
    switch (record.Sensitivity) {
        // The comma joins both assignments into one statement, so the `if` governs the two
        // together, and `sensitivityIndex` is set whenever `texts` is.
        case 10: if (hav) texts = &hav10, sensitivityIndex = 7; break;
        case 1: if (hav) texts = &hav1, sensitivityIndex = 5; break;
        case 4: texts = hav ? &hav10 : &s100, sensitivityIndex = 6; break;
        case 100: texts = &s100, sensitivityIndex = 9; break;
        case 1000: if (!hav) texts = &wbv1000, sensitivityIndex = 10; break;
        default: break;
    }
    // Reached for an unknown code and also for a known one that does not fit the type, such as 10
    // on a whole-body record or 1000 on a hand-arm one. Such records get the test texts.
    if (!texts) {
        texts = hav ? &havTest : &wbvTest;
        record.AccelerometerStr = hav ? "Test Mode HAV" : "Test Mode WBV";
    } else {
        record.AccelerometerStr = SensitivityLabels(sensitivityIndex);
    }
    const int r = record.Range == 0 ? 0 : 1;
    switch (record.Units) {
        case kMetric: record.RangeStr = texts->metric[r]; break;
        case 1: record.RangeStr = texts->g[r]; break;
        case 2: record.RangeStr = texts->imperial[r]; break;
        // The dB units have no range text. Clearing keeps the text of an earlier call from staying
        // in the record.
        default: record.RangeStr.clear(); break;
    }
    return record.RangeStr;
}

// Works out a row of the range table: each unit has a block of four rows, one per range. An
// acceleration record with Units 2 and Range 1 reads row 16 + 1 = 17. Other metrics use rows 20 to
// 23 whatever their unit.
std::string LinearRangeText(const MeasurementData& record) {
    static const int offsets[] = {12, 8, 16, 4, 0};
    // Tested before the accelerometer, so a bad unit or range code gives an empty text even when
    // the accelerometer code is bad too.
    if (record.Units < 0 || record.Units > 4 || record.Range < 0 || record.Range > 3) return "";
    const bool acceleration = record.Metric == kAcceleration || record.Metric == kA8Acceleration;
    const int offset = acceleration ? offsets[record.Units] : 20;
    // The table has columns for the first five accelerometers only.
    if (record.Accelerometer < 0 || record.Accelerometer > 4)
        throw std::out_of_range("accelerometer " + std::to_string(record.Accelerometer) + " has no range texts");
    return RangeTexts(record.Range + offset, record.Accelerometer);
}

// Codes 1 and 2 are swapped between the record classes: 1 is "Imperial" in a linear record and "g"
// in an A(8) one. The class therefore has to be known before the code can be read.
std::string UnitsText(const MeasurementBase& record) {
    static const char* linear[] = {"Metric", "Imperial", "g", "dB Reference 10-6", "dB Reference 10-5"};
    static const char* a8[] = {"Metric", "g", "Imperial", "dB Reference 10-6", "dB Reference 10-5"};
    if (record.Units < 0 || record.Units > 4) return "";
    return (record.IsA8() ? a8 : linear)[record.Units];
}

}  // namespace jx

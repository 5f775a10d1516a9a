/*
 * Grades a vibration value against fixed threshold tables and shows the result as coloured grid
 * cells. FillAlarmView chooses an alarm kind from the selected record, gets the matching table
 * from AlarmGrades and copies it into the grid: a text cell supplies its text, a graded cell a
 * background colour and a marker filed under its grade. Some records get a caption but no table.
 * Caption, grid and markers are cleared before the early return, so nothing of the record shown
 * before stays visible.
 */
#include "analysis/alarm_view.h"

#include <array>
#include <stdexcept>

#include "state/app_state.h"
#include "analysis/selected_record.h"

namespace jx {
namespace {

struct Thresholds {
    double t1, t2, t3;
};

// The highest threshold is tested first, and reaching a threshold counts: with 2.3, 4.5 and 7.1, a
// value of 4.5 gets grade 2 and 4.4 gets grade 1.
AlarmCell Grade(double v, Thresholds t) {
    const int g = v >= t.t3 ? 3 : v >= t.t2 ? 2 : v >= t.t1 ? 1 : 0;
    return {false, "", g};
}

AlarmCell Text(const char* t) { return {true, t, 0}; }

constexpr double kNever = 1e300;  // a grade the kind does not have

}  // namespace

// One value is graded against every limit set of its kind. A machine value of 5 gives Group 1 the
// grades 2 (rigid) and 1 (flexible), and Group 2 the grades 3 and 2. Rows within a table must have
// equal lengths, because FillAlarmView takes the column count from the first row.
AlarmTable AlarmGrades(int kind, double v) {
    switch (kind) {
        case kAlarmMachine:
            return {{Text(""), Text("Mounting = Rigid"), Text("Mounting = Flexible")},
                    {Text("Group 1"), Grade(v, {2.3, 4.5, 7.1}), Grade(v, {3.5, 7.1, 11})},
                    {Text("Group 2"), Grade(v, {1.4, 2.8, 4.5}), Grade(v, {2.3, 4.5, 7.1})}};
        case kAlarmPumpVelocity:
            return {{Text(""), Text("Power < 200kW"), Text("Power > 200kW")},
                    {Text("Category 1"), Grade(v, {2.5, 4, 6.6}), Grade(v, {3.5, 5, 7.6})},
                    {Text("Category 2"), Grade(v, {3.2, 5.1, 8.5}), Grade(v, {4.2, 6.1, 9.5})}};
        case kAlarmPumpDisplacement: return {{Text("Alarm Status"), Grade(v, {50, 80, 130})}};
        // The unreachable first threshold leaves out grade 1: 0.9 gives grade 0, 1 gives grade 2
        // and 2 gives grade 3.
        case kAlarmBearingVelocity: return {{Text("Alarm Status"), Grade(v, {kNever, 1, 2})}};
        case kAlarmBearingAcceleration:
            return {{Text("rpm"), Text("Alarm Status")},
                    {Text("<500"), Grade(v, {0.2, 0.5, 1.5})},
                    {Text("500-1000"), Grade(v, {0.4, 1, 3})},
                    {Text("1000-2000"), Grade(v, {0.8, 2, 6})},
                    {Text("2000-5000"), Grade(v, {2, 5, 15})},
                    {Text("5000-10000"), Grade(v, {4, 10, 30})}};
        default: return {};
    }
}

// A grade outside 0 to 3 throws out_of_range. A negative one does too, since the cast turns it
// into a huge index.
Rgb GradeColour(int grade) {
    static constexpr std::array<Rgb, 4> colours = {kLightGreen, kYellow, kOrange, kRed};
    return colours.at(static_cast<std::size_t>(grade));
}

// Grades 0 and 1 share the label OK, so the label alone does not identify a grade.
const char* GradeLegend(int grade) {
    static constexpr std::array<const char*, 4> labels = {"OK", "OK", "Warning", "Danger"};
    return labels.at(static_cast<std::size_t>(grade));
}

// Searches through GradeColour itself, so a changed colour needs no second change here.
int GradeOfColour(const Rgb& colour) {
    for (int g = 0; g < 4; ++g)
        if (GradeColour(g) == colour) return g;
    return -1;
}

void FillAlarmView(AppState& state) {
    MeasurementViewModel& view = state.view.Display;
    MeasurementBase& rec = SelectedRecord(state);
    view.AlarmCaption.clear();
    int kind = kAlarmNone;
    const MeasurementData* lin = AsLinear(&rec);
    // A kind is chosen just for linear records, so lin cannot be null once the kind test further
    // down has been passed. A linear record whose mode and metric match no branch gets neither
    // caption nor table.
    if (!lin) {
        if (rec.iMeasurementType == 1) view.AlarmCaption = "Hand/Arm Alarm";
        if (rec.iMeasurementType == 2) view.AlarmCaption = "Whole Body Alarm";
    } else if (lin->Mode == "Machine") {
        kind = kAlarmMachine, view.AlarmCaption = "Machine Alarm";
    } else if (lin->Mode == "Pump" && rec.Metric == 1) {
        kind = kAlarmPumpVelocity, view.AlarmCaption = "Pump Velocity Alarm";
    } else if (lin->Mode == "Pump" && rec.Metric == 0) {
        kind = kAlarmPumpDisplacement, view.AlarmCaption = "Pump Displacement Alarm";
    } else if (lin->Mode == "Bearing" && rec.Metric == 1) {
        kind = kAlarmBearingVelocity, view.AlarmCaption = "Bearings Velocity Alarm";
    } else if (lin->Mode == "Bearing" && rec.Metric == 2) {
        kind = kAlarmBearingAcceleration, view.AlarmCaption = "Bearings Acceleration Alarm";
    }

    GridModel& grid = view.gridAlarms;
    grid.Clear();
    grid.CentreAllCells = true;
    for (auto& list : view.AlarmMarkers) list.clear();
    if (kind == kAlarmNone) return;

    const AlarmTable table = AlarmGrades(kind, lin->Amax[0]);
    // These two kinds have a single row that already holds a grade, so fixing it as a heading
    // would be wrong. The other tables start with a row of column titles.
    const bool headingRow = kind != kAlarmPumpDisplacement && kind != kAlarmBearingVelocity;
    grid.SetCols(static_cast<int>(table.front().size()));
    grid.SetRows(static_cast<int>(table.size()));
    grid.FixedCols = 1;
    grid.FixedRows = headingRow ? 1 : 0;
    grid.Highlight = GridModel::HighLight::Never;
    for (int c = 0; c < grid.Cols(); ++c) grid.SetColWidth(c, 2500);
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c) {
            const AlarmCell& cell = table[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            if (cell.isText) {
                grid.SetTextMatrix(r, c, cell.text);
            } else {
                grid.SetCellBackColor(r, c, GradeColour(cell.grade));
                // The marker keeps the cell's row and column, so the cells of one grade can be
                // found without comparing colours.
                view.AlarmMarkers[static_cast<std::size_t>(cell.grade)].push_back({r, c});
            }
        }
}

}  // namespace jx

#pragma once
// Machine-vibration alarm grades of a single-axis record and the Alarms grid.
#include <string>
#include <vector>

#include "controls/rgb.h"

namespace jx {

struct AppState;

enum AlarmKind : int {
    kAlarmNone = 0, kAlarmMachine = 1, kAlarmPumpVelocity = 2, kAlarmPumpDisplacement = 3, kAlarmBearingVelocity = 4,
    kAlarmBearingAcceleration = 5,
};

struct AlarmCell {
    bool isText = true;
    std::string text;
    int grade = 0;  // 0..3 when not a text
};
using AlarmTable = std::vector<std::vector<AlarmCell>>;

// The table of `kind` graded for `value`; a grade applies from its threshold upwards. Empty for kind 0.
AlarmTable AlarmGrades(int kind, double value);

// Background colour and legend label of a grade 0..3.
Rgb GradeColour(int grade);
const char* GradeLegend(int grade);
// The grade of a background colour, -1 for any other colour.
int GradeOfColour(const Rgb& colour);

// Alarm caption, grid and markers for the selected record of the current group.
void FillAlarmView(AppState& state);

}  // namespace jx

#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "controls/chart_model.h"
#include "state/measurement_view_model.h"

namespace jx {

// Running sums of one table fill; whoever fills a table resets them before its first record.
struct GroupTotalSums {
    double SumA8Squares = 0;       // partial A(8)² of included records
    double SumShiftVdvFourth = 0;  // shift VDV⁴ of counted records
    int32_t TotalPoints = 0;       // "Exposure Points" of included records

    void Reset() { *this = GroupTotalSums{}; }
    double TotalA8() const { return std::sqrt(SumA8Squares); }
    double TotalVDV() const { return std::pow(SumShiftVdvFourth, 0.25); }
};

// Program-wide state of what the right-hand pane shows and the running group totals.
struct ViewState {
    GroupTotalSums GroupTotals;
    // Channel of an A(8) record that holds X, Y and Z; a record that names no channel for an axis
    // keeps the previous record's.
    std::array<int, 3> A8AxisChannel{};
    // 9 home page, 20 measurement view, 10 location table, 1 location chart, 2 octave chart,
    // 3 snapshot comparison.
    int16_t CurrentViewKind = 0;
    // The measurement view's tabs, summary and tool picture.
    MeasurementViewModel Display;
    // Engaged for one redisplay or copy: the fields whose cell failure was already reported.
    std::optional<std::set<std::string>> CellFailuresReported;
    // The chart area of the location chart, the octave chart and the snapshot comparison.
    ChartModel Chart1;
    // The first snapshot of Compare with Snapshot: folder position, octave position and node.
    int CompareFolderIndex = 0;
    int CompareOctaveIndex = 0;
    std::string CompareNodeKey;
    std::string CompareNodeText;
};

}  // namespace jx

#pragma once
// The time history of the selected record as a paged table (tab 3) and a chart (tab 4), and the
// trend of the group's included records (tab 5).
#include <array>
#include <string>
#include <vector>

#include "analysis/measurement_view.h"
#include "state/measurement_view_model.h"

namespace jx {

struct AppState;
class MeasurementBase;

// Samples a table window holds at most, and the distance between window starts.
inline constexpr int kHistoryWindowRows = 726;
inline constexpr int kHistoryWindowStep = 600;

// Fills the history table for the window starting at `windowStart` (0 or a multiple of 600):
// samples 2 to 726 for window 0, else windowStart to windowStart + 725. A failure is reported as a
// warning.
void FillHistoryTable(AppState& state, Prompts& prompts, int windowStart);
void DrawHistoryChart(AppState& state, Prompts& prompts);
void DrawTrendChart(AppState& state, Prompts& prompts);

// Either "Display" list changed to `position`: both lists take it; the graph tab's change
// redraws the chart, the table tab's refills the table from window 0.
void HistoryDisplayChanged(AppState& state, Prompts& prompts, int tab, int position);

// Lays out a history or trend tab as it comes to the front: tab 3 refills from window 0, tab 4
// draws the chart once after each rebuild, tab 5 redraws the trend.
void PrepareHistoryTab(AppState& state, Prompts& prompts, int tab);

// Where the table of tab 3 stands for a settled vertical scroll value, in twips and rows.
struct HistoryScroll {
    bool refilled = false;    // a new window was filled
    int windowStart = 0;
    bool upperControlsShown = true;  // the measurement grid and the "Display" choice
    int tableTop = 0;         // twips
    int tableHeight = 0;      // twips
    int panelHeight = 0;      // twips
    int shiftRows = 0;        // rows of the heading-row height the panel moves up ...
    int shiftLessTwips = 0;   // ... less this, so that a step moves the same rows in every window
};
// The vertical bar of tab 3 settled at `value`: refills the table when b = v − 9 (0 for v ≤ 8)
// leaves the current window.
HistoryScroll HistoryTableScrolled(AppState& state, Prompts& prompts, int value);
// The table's placement for the current window without moving it.
HistoryScroll HistoryTablePlacement(const MeasurementViewModel& view, int value);
// The largest scroll value: one step per sample, plus the rows above the table; at it the last
// sample is the top row.
int HistoryScrollMaximum(const MeasurementViewModel& view);

// The columns of the history text of a record for a "Display" choice (0 level, 1 maximum or peak,
// 2 crest factor): "Time", "X" and, but for a single-axis record, "Y", "Z" and for a hand-arm record
// at choice 0 "Vector Sum".
std::vector<std::string> HistoryTextHeadings(const MeasurementBase& record, int choice);
// Sample n (1-based) of that text: its time of day and one value per heading after "Time", in the
// record's own units (a linear sample has no crest factor: 0).
struct HistoryTextRow {
    long secondsOfDay = 0;
    std::array<double, 4> values{};
};
HistoryTextRow HistoryTextSample(const MeasurementBase& record, int choice, int n);

// Time label of sample n (1-based) of a record: start time plus (n − 1) intervals, hh:mm:ss.
std::string SampleTimeLabel(const MeasurementBase& record, int n);

}  // namespace jx

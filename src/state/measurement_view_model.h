#pragma once
// What the measurement view shows: the controls' data of its seven tabs, the summary text and the
// tool picture. The window draws it; the logic fills it.
#include <array>
#include <string>
#include <vector>

#include "controls/chart_model.h"
#include "controls/grid_model.h"
#include "controls/rich_text.h"

namespace jx {

constexpr int kTabCount = 7;
enum MeasurementTab : int {
    kTabCalculator = 0, kTabVdvCalculator = 1, kTabCumulative = 2, kTabHistoryTable = 3, kTabHistoryGraph = 4,
    kTabTrend = 5, kTabAlarms = 6,
};

// A marker box of a grade colour over one cell of the alarm grid.
struct AlarmMarker {
    int row = 0, col = 0;
};

struct MeasurementViewModel {
    // Measurement grid of each tab (tab 5 has none filled).
    std::array<GridModel, kTabCount> gridCalculator;
    // The Cumulative Data grids of tabs 2 and 6; the other entries stay empty.
    std::array<GridModel, kTabCount> gridCumulative;
    GridModel gridAlarms;
    std::string AlarmCaption;
    // Placed markers by grade 0..3 (green, yellow, orange, red), in placing order.
    std::array<std::vector<AlarmMarker>, 4> AlarmMarkers;

    std::array<bool, kTabCount> TabVisible{true, false, false, false, false, false, false};
    int SelectedTab = 0;

    RichText rtfSummary;

    // Full path of the shown tool picture; empty shows the default picture without a tool tip.
    std::string ToolPicturePath;

    // The "Display" choices of the history tabs and the chosen entry.
    std::vector<std::string> HistoryDisplayChoices;
    int HistoryDisplayIndex = 0;

    // Tab 3's time-history table: the window of samples it holds, counted from its start (0 or a
    // multiple of 600); the heading row is collapsed in every window but the first.
    GridModel gridHistory;
    int HistoryWindowStart = 0;
    int HistorySampleCount = 0;  // of the record the table shows
    bool HistoryHeadingCollapsed = false;
    int HistoryTableFills = 0;  // counts fills, so the table page sees one it did not scroll to
    // Tab 4's history chart and tab 5's trend chart.
    ChartModel chartHistory;
    ChartModel chartTrend;

    // True while the logic moves a grid selection itself.
    bool SelectionSuppressed = false;
    bool HistoryChartDrawn = false;
    // Counts rebuilds, so a window can tell that it must redraw.
    int Revision = 0;
};

}  // namespace jx

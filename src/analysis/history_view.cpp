/*
 * Fills the time-history table and draws the history and trend charts for the selected record or
 * its group, and works out how the table scrolls. The table holds one window of samples at a time;
 * HistoryTableScrolled refills it when the scroll value leaves that window, then derives the
 * placement from the new state. Table and charts read the chosen parameter from
 * HistoryDisplayIndex in the shared display state, so it has to be set before they run. The charts
 * plot the numbers as displayed, rounding included. Exceptions in the fill and draw functions end
 * in a message box. The last functions supply headings and unformatted rows for text output.
 */
#include "analysis/history_view.h"

#include <cmath>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>
#include <system_error>

#include "analysis/measurement_value_format.h"
#include "analysis/selected_record.h"
#include "app/locale_numbers.h"
#include "model/codes.h"
#include "model/measurement_data.h"
#include "model/name_tables.h"
#include "state/app_state.h"

namespace jx {
namespace {

constexpr Rgb kVectorSumColour{234, 117, 0};
constexpr int kHistoryTableTop = 2200;  // twips: the measurement grid and the "Display" choice above

// Common form of a sample from either record class, so the table and the chart need one code path.
struct Sample {
    double x = 0, y = 0, z = 0, vectorSum = 0;
};

// The chosen parameter per axis of sample n: 0 equivalent level, 1 maximum or peak, 2 crest factor.
Sample SampleOf(const A8HistorySample& h, int position) {
    // A position other than 0 or 1 gives the crest factor. The vector sum is the stored one and
    // does not change with the position.
    const auto& v = position == 0 ? h.AEq : position == 1 ? h.Peak : h.CrestFactor;
    return {v[0], v[1], v[2], h.VectorSum};
}

// Linear samples carry no vector sum, so it is computed here. It always comes from the average
// levels, even when the axes show the maximum values.
Sample SampleOf(const HistorySample& h, int position) {
    Sample s;
    if (position == 0)
        s = {h.AEqAverageX, h.AEqAverageY, h.AEqAverageZ, 0};
    else
        s = {h.AmaxX, h.AmaxY, h.AmaxZ, 0};
    // Copied to double first, so that the squares and their sum are computed in double precision.
    const double ax = h.AEqAverageX, ay = h.AEqAverageY, az = h.AEqAverageZ;
    s.vectorSum = std::sqrt(ax * ax + ay * ay + az * az);
    return s;
}

// Every sample of a record in order, from either record class.
template <class F>
void ForEachSample(const MeasurementBase& rec, int first, int last, int position, F&& f) {
    // `first` and `last` are 1-based and inclusive, hence the n - 1 for the list. The caller keeps
    // them within the sample count; with `last` below `first` nothing is visited.
    if (const auto* a8 = AsA8(&rec)) {
        const auto& list = a8->TimeHistory.raw();
        for (int n = first; n <= last; ++n) f(n, SampleOf(list[static_cast<std::size_t>(n - 1)], position));
    } else {
        const auto& list = AsLinear(&rec)->TimeHistory.raw();
        for (int n = first; n <= last; ++n) f(n, SampleOf(list[static_cast<std::size_t>(n - 1)], position));
    }
}

int IntervalSeconds(const MeasurementBase& rec) {
    if (const auto* a8 = AsA8(&rec)) return a8->Interval;
    return AsLinear(&rec)->HistoryInterval;
}

// Sample 1 lies at the start time itself, so sample n is n - 1 intervals later, wrapped at
// midnight. From 23:59:50 with an interval of 10 s, sample 3 is at 86390 + 20 = 86410 s, which
// becomes 00:00:10. The 64-bit arithmetic keeps long recordings from overflowing.
std::string TimeLabel(const MeterTime& start, int n, int interval) {
    const int64_t first = static_cast<int64_t>(start.Hour) * 3600 + start.Minute * 60 + start.Second;
    int64_t t = (first + static_cast<int64_t>(n - 1) * interval) % 86400;
    // The remainder of a negative number is negative in C++; adding a day brings it back into 0 to
    // 86399, which the digit code below relies on.
    if (t < 0) t += 86400;
    const int parts[3] = {static_cast<int>(t / 3600), static_cast<int>(t / 60 % 60), static_cast<int>(t % 60)};
    std::string label = "00:00:00";
    // Overwrites the digits of the template in place at positions 0, 3 and 6, leaving the colons.
    // Two digits are enough because the parts are at most 23, 59 and 59.
    for (int k = 0; k < 3; ++k) {
        label[static_cast<std::size_t>(3 * k)] = static_cast<char>('0' + parts[k] / 10);
        label[static_cast<std::size_t>(3 * k + 1)] = static_cast<char>('0' + parts[k] % 10);
    }
    return label;
}

// Whether the shown text, its separators taken out, is the shown number itself: no separator
// could be taken for a digit, a sign, an exponent or the other separator.
bool SeparatorsReadBack(const NumberFormat& format) {
    const std::string& d = format.DecimalSeparator;
    const std::string& t = format.ThousandsSeparator;
    for (const std::string* s : {&d, &t})
        for (const char c : *s)
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '+') return false;
    // Neither separator may contain the other: with "." for both, nobody could tell a thousands
    // mark from the decimal point when reading the text back.
    return !d.empty() && d.find(t) == std::string::npos && (t.empty() || t.find(d) == std::string::npos);
}

// The value as the views show it, and the number the charts plot: the shown text read back.
struct ValueText {
    // Holds references, so it must not outlive the state or the record. It is made per record
    // because units, metric and instrument affect the text.
    const AppState& state;
    const MeasurementBase& rec;
    NumberFormat format;
    // Initialised from `format`, so it has to stay declared after that member; members are
    // initialised in order of declaration.
    bool plain = SeparatorsReadBack(format);
    std::string operator()(double v) const {
        return FormatMeasurementValue(format, v, 2, rec.Metric, static_cast<int>(rec.Units), rec.Instrument);
    }
    // Reads the shown text back: the user's separators taken out, then the invariant number. This
    // runs once per sample and axis, so with plain separators it takes the number without the text.
    double plotted(double v) const {
        if (plain) return MeasurementValueShown(format, v, 2, rec.Metric, static_cast<int>(rec.Units), rec.Instrument);
        const std::string text = (*this)(v);
        const std::string& thousands = state.edition.ThousandsSeparator;
        const std::string& decimal = state.edition.DecimalSeparator;
        // Text beyond 64 characters is cut off; both loops stop when the buffer is full.
        char buf[64];
        std::size_t n = 0;
        // With "." for thousands and "," for decimals, "1.234,56" becomes "1234.56".
        if (thousands.size() == 1 && decimal.size() == 1) {
            for (const char c : text) {
                if (c == thousands[0]) continue;
                if (n == sizeof buf) break;
                buf[n++] = c == decimal[0] ? '.' : c;
            }
        } else {
            // Separators of several bytes (a no-break space groups French digits).
            for (std::size_t k = 0; k < text.size() && n < sizeof buf;) {
                // Compares the whole separator at each position and skips all of its bytes.
                // Copying byte by byte would leave part of a multi-byte separator in the number
                // and end the parse early.
                if (!thousands.empty() && text.compare(k, thousands.size(), thousands) == 0) {
                    k += thousands.size();
                } else if (!decimal.empty() && text.compare(k, decimal.size(), decimal) == 0) {
                    buf[n++] = '.';
                    k += decimal.size();
                } else {
                    buf[n++] = text[k++];
                }
            }
        }
        double value = 0;
        // Reads a "." decimal point whatever the locale. Text that does not start with a number
        // leaves `value` at 0, so such a sample is plotted as 0.
        std::from_chars(buf, buf + n, value);
        return value;
    }
};

// Table and chart both ask here, which keeps the extra column and the extra series in step with
// each other.
bool VectorSumShown(const MeasurementBase& rec, int position) {
    return rec.iMeasurementType == kTypeHAV && position == 0;
}

// The failure's number, ": " and its description.
void ReportFailure(Prompts& prompts, const std::exception& e) {
    // A system_error supplies its own code and message; other exceptions have no number and are
    // shown with 0.
    std::string text;
    if (const auto* se = dynamic_cast<const std::system_error*>(&e))
        text = std::to_string(se->code().value()) + ": " + se->code().message();
    else
        text = std::string("0: ") + e.what();
    prompts.MsgBox(text, MsgOkOnly | MsgExclamation, "");
}

// Aims at more divisions as the recording grows. The bounds are inclusive: 200 samples still use
// 10 divisions, 201 use 20. Up to 10 samples, each one gets a label.
int HistorySpacing(int count) {
    if (count <= 10) return 1;
    if (count <= 200) return ChartSpacing(count, 10);
    if (count <= 500) return ChartSpacing(count, 20);
    return ChartSpacing(count, 50);
}

// Rebuilds the grid for the window at `windowStart`. The view's record of which window is shown
// changes at the very end, after the rows are in place.
void FillTable(AppState& state, int windowStart) {
    MeasurementViewModel& view = state.view.Display;
    GridModel& grid = view.gridHistory;
    const MeasurementBase& rec = SelectedRecord(state);
    const int position = view.HistoryDisplayIndex;
    const int samples = rec.SampleCount();
    // The first window shows samples 2 to 726 (sample 1 is the start itself), the others the 726
    // samples from their start on.
    const int first = std::max(2, windowStart);
    const int last = std::min(samples, windowStart + kHistoryWindowRows - (windowStart == 0 ? 0 : 1));
    // Zero when the window has nothing to show: a record with one sample has first = 2 and last =
    // 1.
    const int count = last >= first ? last - first + 1 : 0;

    grid.Clear();
    grid.Highlight = GridModel::HighLight::Never;
    const int type = rec.iMeasurementType;
    const bool vectorSum = VectorSumShown(rec, position);
    int width = 1500;
    if (type == kTypeSingleAxis) {
        grid.SetFormatString("^Time|^X");
    } else if (vectorSum) {
        grid.SetFormatString("^Time|^X|^Y|^Z|^Vector Sum");
        width = 1200;
    } else {
        grid.SetFormatString("^Time|^X|^Y|^Z");
    }
    for (int c = 0; c < grid.Cols(); ++c) grid.SetColWidth(c, width);
    // One row is for the heading. An empty window still gets one blank row below it.
    grid.SetRows(count == 0 ? 2 : count + 1);
    grid.FixedRows = 1;

    const ValueText text{state, rec, CurrentNumberFormat(state)};
    // The y and z cells are written for these types only; a single-axis grid has just the Time and
    // X columns.
    const bool threeAxes = type == kTypeHAV || type == kTypeWBV || type == kTypeCustom;
    ForEachSample(rec, first, last, position, [&](int n, const Sample& s) {
        // Row 0 is the heading, so the window's first sample goes to row 1.
        const int r = n - first + 1;
        grid.SetTextMatrix(r, 0, SampleTimeLabel(rec, n));
        grid.SetTextMatrix(r, 1, text(s.x));
        if (threeAxes) {
            grid.SetTextMatrix(r, 2, text(s.y));
            grid.SetTextMatrix(r, 3, text(s.z));
        }
        if (vectorSum) grid.SetTextMatrix(r, 4, text(s.vectorSum));
    });
    // Not reached if the fill throws. HistoryWindowStart then keeps its old value, and the next
    // scroll outside that window tries the fill again.
    view.HistoryHeadingCollapsed = windowStart > 0;
    ++view.HistoryTableFills;
    view.HistorySampleCount = samples;
    view.HistoryWindowStart = windowStart;
}

// Draws all samples from the first one on, unlike the table, which starts at sample 2.
void DrawHistory(AppState& state) {
    MeasurementViewModel& view = state.view.Display;
    ChartModel& chart = view.chartHistory;
    const MeasurementBase& rec = SelectedRecord(state);
    const int position = view.HistoryDisplayIndex;
    chart.Clear();
    chart.type = ChartModel::Type::Line;
    chart.lineWidth = state.prefs.LineWidth * 10;
    chart.legend = true;
    const bool single = rec.iMeasurementType == kTypeSingleAxis;
    const bool vectorSum = VectorSumShown(rec, position);
    // Axis colours apart from the vector sum's orange.
    chart.series.push_back({"x-axis", Rgb{0, 90, 200}, {}});
    if (!single) {
        chart.series.push_back({"y-axis", Rgb{0, 150, 60}, {}});
        chart.series.push_back({"z-axis", Rgb{160, 0, 140}, {}});
    }
    // Becomes series 3, the index used in the loop below. That holds because the vector sum is
    // shown for hand-arm records alone, and these have y and z series before it.
    if (vectorSum) chart.series.push_back({"vector sum", kVectorSumColour, {}});

    const int samples = rec.SampleCount();
    const ValueText text{state, rec, CurrentNumberFormat(state)};
    chart.rowLabels.reserve(static_cast<std::size_t>(samples));
    for (ChartSeries& s : chart.series) s.values.reserve(static_cast<std::size_t>(samples));
    const int interval = IntervalSeconds(rec);
    // Each pass adds one label and one value to every series, so a label and the values at the
    // same index belong to the same sample.
    ForEachSample(rec, 1, samples, position, [&](int n, const Sample& s) {
        chart.rowLabels.push_back(TimeLabel(rec.StartTime, n, interval));
        chart.series[0].values.push_back(text.plotted(s.x));
        if (!single) {
            chart.series[1].values.push_back(text.plotted(s.y));
            chart.series[2].values.push_back(text.plotted(s.z));
        }
        if (vectorSum) chart.series[3].values.push_back(text.plotted(s.vectorSum));
    });
    chart.x.title = "Time";
    chart.x.labelEvery = chart.x.tickEvery = HistorySpacing(samples);
    chart.x.majorGrid = true;
    chart.y.title = UnitLabels(rec.Metric, static_cast<int>(rec.Units));
    chart.y.majorGrid = true;
}

std::string StartLabel(const MeasurementBase& rec) {
    return rec.StartDate.FormDate() + " " + rec.StartTime.FormTime(true);
}

// One figure for a whole record: the first axis for single-axis records, otherwise the vector sum.
// A(8) records have it stored; for linear ones it is computed from the overall axis values.
double TrendValue(const MeasurementBase& rec) {
    const bool single = rec.iMeasurementType == kTypeSingleAxis;
    if (const auto* a8 = AsA8(&rec)) return single ? a8->AEq[0] : a8->VectorSum;
    const auto* lin = AsLinear(&rec);
    if (single) return lin->AEQAverage[0];
    return std::sqrt(lin->ValueX * lin->ValueX + lin->ValueY * lin->ValueY + lin->ValueZ * lin->ValueZ);
}

void DrawTrend(AppState& state) {
    ChartModel& chart = state.view.Display.chartTrend;
    chart.Clear();
    chart.type = ChartModel::Type::Line;
    chart.lineWidth = state.prefs.LineWidth * 10;
    // Dereferenced without a test, so a current group must exist. PrepareHistoryTab checks this
    // before it draws.
    const Group& group = *state.workspace.currentGroup();
    // Named for what it plots, so that the copied data's heading says it.
    chart.series.push_back({SelectedRecord(state).iMeasurementType == kTypeSingleAxis ? "x-axis" : "vector sum", std::nullopt, {}});
    const NumberFormat format = CurrentNumberFormat(state);
    for (int i = 1; i <= group.Measurements.Count(); ++i) {
        const MeasurementBase& rec = group.Measurements(i);
        // Excluded records leave no gap: they get neither a label nor a value, and the next
        // included record follows directly.
        if (rec.Include != "Y") continue;
        const ValueText text{state, rec, format};
        chart.rowLabels.push_back(StartLabel(rec));
        chart.series[0].values.push_back(text.plotted(TrendValue(rec)));
    }
    // Spacing follows the whole group, excluded records included.
    const int n = group.Measurements.Count();
    if (n <= 10) {
        chart.x.labelEvery = chart.x.tickEvery = 1;
    } else {
        // Ticks aim at twice as many divisions as labels: with 150 records the labels use 10 and
        // the ticks 20.
        const int divisor = n <= 200 ? 10 : n <= 500 ? 20 : 50;
        chart.x.labelEvery = ChartSpacing(n, divisor);
        chart.x.tickEvery = ChartSpacing(n, divisor * 2);
    }
    chart.x.title = "Time and Date";
    chart.x.majorGrid = true;
    // The group shares one axis title, taken from the selected record, while each point was
    // formatted with its own record's units.
    const MeasurementBase& selected = SelectedRecord(state);
    chart.y.title = UnitLabels(selected.Metric, static_cast<int>(selected.Units));
    chart.y.majorGrid = true;
}

}  // namespace

std::string SampleTimeLabel(const MeasurementBase& record, int n) {
    return TimeLabel(record.StartTime, n, IntervalSeconds(record));
}

// Reports a failure instead of passing it on. Rows written before the failure stay in the grid.
void FillHistoryTable(AppState& state, Prompts& prompts, int windowStart) {
    try {
        FillTable(state, windowStart);
    } catch (const std::exception& e) {
        ReportFailure(prompts, e);
    }
}

void DrawHistoryChart(AppState& state, Prompts& prompts) {
    try {
        DrawHistory(state);
    } catch (const std::exception& e) {
        ReportFailure(prompts, e);
    }
}

void DrawTrendChart(AppState& state, Prompts& prompts) {
    try {
        DrawTrend(state);
    } catch (const std::exception& e) {
        ReportFailure(prompts, e);
    }
}

// Applies a new choice of parameter and rebuilds the history tab in front; on other tabs it just
// stores the choice. A position outside the list of choices is ignored.
void HistoryDisplayChanged(AppState& state, Prompts& prompts, int tab, int position) {
    MeasurementViewModel& view = state.view.Display;
    if (position < 0 || position >= static_cast<int>(view.HistoryDisplayChoices.size())) return;
    // Set before the redraw, because both the table and the chart read the index from the view.
    view.HistoryDisplayIndex = position;
    if (tab == kTabHistoryGraph) {
        DrawHistoryChart(state, prompts);
        view.HistoryChartDrawn = true;
    } else if (tab == kTabHistoryTable) {
        // Starts again at the first window, wherever the table was scrolled to before.
        FillHistoryTable(state, prompts, 0);
    }
}

// Called for the tab about to be shown. The table and the trend chart are rebuilt on every call,
// the history chart only while HistoryChartDrawn is false.
void PrepareHistoryTab(AppState& state, Prompts& prompts, int tab) {
    MeasurementViewModel& view = state.view.Display;
    // The fill and draw functions need a selected record, so without a group or with an empty one
    // nothing is touched.
    if (!state.workspace.currentGroup() || state.workspace.currentGroup()->Measurements.Count() == 0) return;
    if (tab == kTabHistoryTable && view.TabVisible[kTabHistoryTable]) {
        FillHistoryTable(state, prompts, 0);
    } else if (tab == kTabHistoryGraph && view.TabVisible[kTabHistoryGraph] && !view.HistoryChartDrawn) {
        DrawHistoryChart(state, prompts);
        // Set even if the drawing failed, as the failure was already reported; coming back to the
        // tab does not repeat the message.
        view.HistoryChartDrawn = true;
    } else if (tab == kTabTrend && view.TabVisible[kTabTrend]) {
        DrawTrendChart(state, prompts);
    }
}

// Pure calculation from the view's current window and row count. It changes nothing, so it can be
// called again for the same value.
HistoryScroll HistoryTablePlacement(const MeasurementViewModel& view, int value) {
    HistoryScroll p;
    p.windowStart = view.HistoryWindowStart;
    p.upperControlsShown = p.windowStart == 0;
    p.tableTop = p.windowStart == 0 ? kHistoryTableTop : 0;
    // Grows with the number of rows in the grid, so it must be worked out after a refill and not
    // before.
    p.tableHeight = view.gridHistory.Rows() * GridModel::kRowHeight + 90;
    p.panelHeight = p.tableTop + p.tableHeight + 540;
    // The first window moves by v rows under the controls above it. A later window has no
    // controls above, so it moves by as many rows less the first window's table top: the sample at
    // the top then follows v alike in every window, without rows repeated or skipped at a change.
    if (p.windowStart == 0) {
        p.shiftRows = value;
    } else {
        // A window starting at 500 with a value of 510 moves by 11 rows, less the table top. The
        // lower bound of 0 matters when the value lies before the window, where the shift would
        // turn negative.
        p.shiftRows = std::max(0, value - p.windowStart + 1);
        p.shiftLessTwips = kHistoryTableTop;
    }
    return p;
}

HistoryScroll HistoryTableScrolled(AppState& state, Prompts& prompts, int value) {
    // The first ten values, 0 to 9, all map to 0, so scrolling past the controls above the table
    // does not change the window.
    const int b = value > 8 ? value - 9 : 0;
    const int start = state.view.Display.HistoryWindowStart;
    bool refilled = false;
    // Each window answers for one step of values, from its start up to but not including start +
    // step. Inside that span the grid is kept and only the placement changes.
    if (b < start || b >= start + kHistoryWindowStep) {
        // Integer division rounds down to a multiple of the step, so a jump of any length lands on
        // the same window boundaries as slow scrolling.
        FillHistoryTable(state, prompts, b / kHistoryWindowStep * kHistoryWindowStep);
        refilled = true;
    }
    // Has to follow the refill, since it reads the window start and the row count that the fill
    // has just set.
    HistoryScroll p = HistoryTablePlacement(state.view.Display, value);
    p.refilled = refilled;
    return p;
}

// HistorySampleCount comes from the last table fill, so the maximum is right for a record only
// once its table has been filled.
int HistoryScrollMaximum(const MeasurementViewModel& view) {
    // Sample n tops the first window's view at v = n − 1 + table top / row height.
    return view.HistorySampleCount - 1 + kHistoryTableTop / GridModel::kRowHeight;
}

// The number of headings tells the writer how many values of a HistoryTextSample row count: that
// row always has four, with unused ones at the end.
std::vector<std::string> HistoryTextHeadings(const MeasurementBase& record, int choice) {
    if (record.iMeasurementType == 3) return {"Time", "X"};
    if (record.iMeasurementType == kTypeHAV && choice == 0) return {"Time", "X", "Y", "Z", "Vector Sum"};
    return {"Time", "X", "Y", "Z"};
}

// Gives one sample as numbers without the rounding of the display. `n` is 1-based, and sample 1
// falls on the start time.
HistoryTextRow HistoryTextSample(const MeasurementBase& record, int choice, int n) {
    HistoryTextRow row;
    std::array<double, 3> v{};
    double sum = 0;
    long interval = 0;
    if (const auto* a8 = AsA8(&record)) {
        const A8HistorySample& s = a8->TimeHistory(n);
        v = choice == 0 ? s.AEq : choice == 1 ? s.Peak : s.CrestFactor;
        sum = s.VectorSum;
        interval = a8->Interval;
    } else {
        const auto* lin = AsLinear(&record);
        const HistorySample& s = lin->TimeHistory(n);
        // Linear samples have figures for choices 0 and 1; for another choice the three axis
        // values stay 0.
        if (choice == 0) v = {s.AEqAverageX, s.AEqAverageY, s.AEqAverageZ};
        else if (choice == 1) v = {s.AmaxX, s.AmaxY, s.AmaxZ};
        sum = std::sqrt(double{s.AEqAverageX} * s.AEqAverageX + double{s.AEqAverageY} * s.AEqAverageY +
                        double{s.AEqAverageZ} * s.AEqAverageZ);
        interval = lin->HistoryInterval;
    }
    const long start = record.StartTime.Hour * 3600L + record.StartTime.Minute * 60L + record.StartTime.Second;
    // Adding a day before the second remainder keeps the result within 0 to 86399 for a negative
    // sum too: -5 becomes 86395.
    row.secondsOfDay = ((start + interval * (n - 1)) % 86400 + 86400) % 86400;
    // A single-axis row keeps its first value and sets the rest to 0. Other rows carry the vector
    // sum of the average levels in fourth place for any choice, including those whose headings
    // leave it out.
    if (record.iMeasurementType == 3) row.values = {v[0], 0, 0, 0};
    else row.values = {v[0], v[1], v[2], sum};
    return row;
}

}  // namespace jx

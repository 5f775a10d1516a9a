/*
 * Fills the one chart of the view state with octave-band levels, either of the current snapshot or
 * of the current and the remembered one. Bars, footnote lines and exported levels all walk the
 * same band table, so labels and order agree. Each view makes its checks first and only then sets
 * the view kind and restarts the chart; a refused call therefore leaves the earlier picture and
 * kind in place and reports Unchanged.
 */
#include "analysis/octave_view.h"

#include <array>

#include "analysis/measurement_value_format.h"
#include "state/app_state.h"

namespace jx {
namespace {

constexpr std::size_t kBandColumn = 14;

// Ties a band's two labels to the snapshot field holding its level, so loops can read a level with
// a member pointer. The footnote labels are all 7 characters wide, which makes the levels after
// them start in the same column.
struct Band {
    const char* label;
    const char* footnoteLabel;
    float OctaveSnapshot::*level;
};
// The order counts: it is the order of the chart series, and OctaveBandLine takes entries 0 to 4
// for the lower line and 5 to 9 for the upper.
const std::array<Band, 10> kBands = {{
    {"16Hz", " 16Hz: ", &OctaveSnapshot::Oct16},     {"31Hz", " 31Hz: ", &OctaveSnapshot::Oct31},
    {"63Hz", "63Hz:  ", &OctaveSnapshot::Oct63},     {"125Hz", "125Hz: ", &OctaveSnapshot::Oct125},
    {"250Hz", "250Hz: ", &OctaveSnapshot::Oct250},   {"500Hz", "500Hz: ", &OctaveSnapshot::Oct500},
    {"1kHz", "1kHz:  ", &OctaveSnapshot::Oct1k},     {"2kHz", "2kHz:  ", &OctaveSnapshot::Oct2k},
    {"4kHz", "4kHz:  ", &OctaveSnapshot::Oct4k},     {"8kHz", "8kHz:  ", &OctaveSnapshot::Oct8k},
}};

// Types other than these two keep the title passed in, which is why StartBarChart carries the old
// title over.
std::string AxisTitle(const std::string& type, const std::string& current) {
    if (type == "ACC") return "Acceleration (ms-2)";
    if (type == "VEL") return "Velocity (mms-1)";
    return current;
}

// The bar chart both views share: no legend, grid lines on the horizontal axis, untitled axes.
void StartBarChart(AppState& state, ChartModel& chart) {
    const std::string keptTitle = chart.y.title;
    chart.Clear();
    chart.type = ChartModel::Type::Bar;
    chart.threeD = state.prefs.Use3D;
    chart.legend = false;
    chart.x.majorGrid = true;
    chart.y.title = keptTitle;
}

std::string RecordedOn(const OctaveSnapshot& o) { return o.xDate.FormDate() + " at " + o.Time.FormTime(false); }

}  // namespace

std::string OctaveBandLine(const AppState& state, const OctaveSnapshot& octave, bool upperBands) {
    std::string line;
    // With upperBands the loop runs from 5 up to but not including 10, giving 500Hz to 8kHz.
    for (std::size_t b = upperBands ? 5 : 0, end = b + 5; b < end; ++b) {
        std::string entry = std::string(kBands[b].footnoteLabel) +
                            FormatReadingValue(octave.*kBands[b].level, 1, state.edition.DecimalSeparator, "");
        // A level of 4 characters makes an entry of 7 + 4 = 11, padded with 3 blanks. An entry of
        // exactly 14 already takes the other branch and grows to 15, so two entries never touch.
        if (entry.size() < kBandColumn)
            entry.resize(kBandColumn, ' ');
        else
            entry += ' ';
        line += entry;
    }
    return line;
}

std::vector<std::pair<std::string, double>> OctaveBandLevels(const OctaveSnapshot& octave) {
    std::vector<std::pair<std::string, double>> bands;
    // Uses the same conversion from float as the chart series, so callers get the very numbers
    // that are plotted.
    for (const Band& b : kBands) bands.emplace_back(b.label, ShortestDouble(octave.*b.level));
    return bands;
}

// Looks the snapshot up afresh by its two stored positions, both counted from 1. The folder
// position must pass before the folder's snapshots are touched. The pointer refers into the
// folder's own collection, so the caller must not delete it.
OctaveSnapshot* RememberedOctave(AppState& state) {
    const int f = state.view.CompareFolderIndex;
    if (f < 1 || f > state.workspace.FolderCount()) return nullptr;
    auto& octaves = *state.workspace.folder(f).Octaves;
    const int k = state.view.CompareOctaveIndex;
    if (k < 1 || k > octaves.Count()) return nullptr;
    return &octaves(k);
}

PaneOutcome ShowOctave(AppState& state) {
    const OctaveSnapshot* o = state.workspace.currentOctave();
    if (!o) return PaneOutcome::Unchanged;
    state.view.CurrentViewKind = 2;
    ChartModel& chart = state.view.Chart1;
    StartBarChart(state, chart);
    chart.rowLabels = {""};
    // Each band becomes a series of its own with a single value, matching the single row label.
    for (const Band& b : kBands) chart.series.push_back({b.label, std::nullopt, {ShortestDouble(o->*b.level)}});
    chart.title = CurrentNodeText(state);
    chart.footnote = "Type: " + o->xType + "    Filter: " + o->Filter + "   Range: " + o->Range + "\r\n" +
                     OctaveBandLine(state, *o, false) + "\r\n" + OctaveBandLine(state, *o, true) + "\r\n" +
                     "Recorded on " + RecordedOn(*o) + "\r\n" + o->Note;
    chart.y.title = AxisTitle(o->xType, chart.y.title);
    return PaneOutcome::Shown;
}

PaneOutcome CompareOctaves(AppState& state, Prompts& prompts) {
    const OctaveSnapshot* cur = state.workspace.currentOctave();
    const OctaveSnapshot* other = RememberedOctave(state);
    if (!cur || !other) return PaneOutcome::Unchanged;
    // Both snapshots share one value axis, and acceleration and velocity have different units, so
    // differing types are refused outright.
    if (cur->xType != other->xType) {
        prompts.MsgBox("These snapshots are not the same type and can not be compared.", MsgOkOnly | MsgExclamation, "");
        return PaneOutcome::Unchanged;
    }
    const bool filtersDiffer = cur->Filter != other->Filter;
    // Asked only when the filters differ; an answer other than Yes cancels before the view has
    // changed.
    if (filtersDiffer && prompts.MsgBox("These snapshots do not use the same filter.  Do you wish to compare anyway?",
                                        MsgYesNo | MsgExclamation, "") != AnswerYes)
        return PaneOutcome::Unchanged;

    state.view.CurrentViewKind = 3;
    ChartModel& chart = state.view.Chart1;
    StartBarChart(state, chart);
    chart.title = "Comparison  " + CurrentNodeText(state) + " / (" + state.view.CompareNodeText + ")";
    chart.rowLabels = {cur->Name, other->Name};
    // The two values must stand in the order of the row labels, current first and remembered
    // second.
    for (const Band& b : kBands)
        chart.series.push_back({b.label, std::nullopt, {ShortestDouble(cur->*b.level), ShortestDouble(other->*b.level)}});
    std::string foot = "Type: " + cur->xType + "   Filter: " + cur->Filter;
    // The remembered snapshot's filter, range and note appear in brackets, filter and range only
    // where they differ and the note only when there is one. The recording times are given for
    // both in every case.
    if (filtersDiffer) foot += " (" + other->Filter + ")";
    foot += "   Range: " + cur->Range;
    if (cur->Range != other->Range) foot += " (" + other->Range + ")";
    foot += "\r\nRecorded on " + RecordedOn(*cur) + "  (" + RecordedOn(*other) + ")\r\n" + cur->Note;
    if (!other->Note.empty()) foot += "\r\n(" + other->Note + ")";
    chart.footnote = foot;
    chart.y.title = AxisTitle(cur->xType, chart.y.title);
    return PaneOutcome::Shown;
}

}  // namespace jx

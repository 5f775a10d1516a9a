/*
 * Fills the shared view model with the readings of the location under the current tree node, as a
 * grid or as a line chart. Both display functions follow the same path: they resolve the node to a
 * Location, offer to delete it when it holds no readings, and after that set the view kind and
 * write the model. The PaneOutcome they return tells the caller whether the pane changed, stayed
 * as it was or lost its node. A deletion here marks the Location and removes its tree node, while
 * the entry stays in the folder's list.
 */
#include "analysis/location_view.h"

#include <charconv>

#include "analysis/measurement_value_format.h"
#include "state/app_state.h"

namespace jx {
namespace {

// The reading as the table shows it ("##0.00"): the chart plots, and its copy carries, that figure
// rather than the single-precision value's other digits.
double ShownReading(float value) {
    // The point and the empty grouping are fixed here, whatever the user's notation, because
    // from_chars reads nothing else. For example 12.3456 becomes "12.35" and is plotted as 12.35.
    const std::string text = FormatReadingValue(ShortestDouble(value), 2, ".", "");
    double shown = 0;
    std::from_chars(text.data(), text.data() + text.size(), shown);
    return shown;
}

// The mark before each name sets the column's alignment and is not part of the heading. The eight
// entries must stay in step with kLocationWidths and with the column numbers 0 to 7 that
// ShowLocationTable writes.
const char* const kLocationFormat = "<No|<Date|<Time|>Value|^Detector|^Filter|^Type|^Include";
constexpr int kLocationWidths[8] = {500, 1000, 1000, 1500, 1500, 1500, 1500, 1000};

void MarkUnsaved(AppState& state) {
    if (state.workspace.currentFolder() && state.workspace.currentFolder()->File) state.workspace.currentFolder()->File->DataSaved = false;
}

// An empty location: offers to delete it. True when it was deleted.
bool OfferToDeleteEmpty(AppState& state, Prompts& prompts, Location& location) {
    if (prompts.MsgBox("This location contains no measurements. Would you like to delete it?", MsgYesNo | MsgQuestion,
                       "") != AnswerYes)
        return false;
    // The node goes first, found by the key that is still current. The location itself is just
    // marked "D", so the positions of the other locations in the list do not shift.
    RemoveNodeAndLoneParent(state, state.workspace.currentNodeKey());
    location.Delete = "D";
    MarkUnsaved(state);
    state.view.CurrentViewKind = 9;
    return true;
}

}  // namespace

// The index is 1-based and is checked against the list, so an outdated one gives nullptr. The
// pointer refers to the list's own element, and changes made through it, such as the "D" mark,
// reach the folder.
Location* CurrentLocation(AppState& state) {
    if (!state.workspace.currentFolder() || state.workspace.currentNodeKind() != "R") return nullptr;
    auto& list = *state.workspace.currentFolder()->Locations;
    const int j = state.workspace.currentGroupIndex();
    if (j < 1 || j > list.Count()) return nullptr;
    return &list(j);
}

std::string CurrentNodeText(const AppState& state) {
    const TreeModel& tv = state.tree.tvTreeView;
    return tv.Exists(state.workspace.currentNodeKey()) ? tv.NodeByKey(state.workspace.currentNodeKey()).Text : std::string();
}

// Looks one level up: if the parent had two children, the node alone goes, and a grandparent left
// without children stays. An unknown key changes nothing.
void RemoveNodeAndLoneParent(AppState& state, const std::string& key) {
    TreeModel& tv = state.tree.tvTreeView;
    if (!tv.Exists(key)) return;
    const std::string parent = tv.NodeByKey(key).ParentKey;
    if (!parent.empty() && tv.ChildCount(parent) == 1)
        tv.Remove(parent);
    else
        tv.Remove(key);
}

// Thousands are not grouped: 1234.5 gives "1234.50um", or "1234,50um" with a decimal comma.
std::string LocationValueText(const AppState& state, double value) {
    return FormatReadingValue(value, 2, state.edition.DecimalSeparator, "") + "um";
}

PaneOutcome ShowLocationTable(AppState& state, Prompts& prompts) {
    Location* location = CurrentLocation(state);
    if (!location) return PaneOutcome::Unchanged;
    const auto& readings = location->LocationDatas;
    // The view kind is still untouched here, so a "No" leaves the pane and its kind as they were.
    if (readings.Count() == 0) return OfferToDeleteEmpty(state, prompts, *location) ? PaneOutcome::Home : PaneOutcome::Unchanged;
    state.view.CurrentViewKind = 10;

    GridModel& grid = state.view.Display.gridCalculator[0];
    grid.Clear();
    grid.Highlight = GridModel::HighLight::Never;
    grid.SetFormatString(kLocationFormat);
    for (int c = 0; c < 8; ++c) grid.SetColWidth(c, kLocationWidths[c]);
    // Row 0 holds the headings, so reading i stands in row i.
    grid.SetRows(readings.Count() + 1);
    grid.FixedRows = 1;
    for (int i = 1; i <= readings.Count(); ++i) {
        const LocationReading& d = readings(i);
        grid.SetTextMatrix(i, 0, std::to_string(d.Number));
        grid.SetTextMatrix(i, 1, d.SampleDate.FormDate());
        grid.SetTextMatrix(i, 2, d.SampleTime.FormTime(false));
        grid.SetTextMatrix(i, 3, LocationValueText(state, d.Value));
        grid.SetTextMatrix(i, 4, d.Detector);
        grid.SetTextMatrix(i, 5, d.Filter);
        grid.SetTextMatrix(i, 6, d.xType);
        // Any Include value other than "N", an empty one too, counts as included; the chart
        // applies the same test.
        grid.SetTextMatrix(i, 7, d.Include == "N" ? "No" : "Yes");
    }
    grid.Select(1, 0, 1, 7);
    grid.Highlight = GridModel::HighLight::Always;
    ++state.view.Display.Revision;
    return PaneOutcome::Shown;
}

PaneOutcome ShowLocationChart(AppState& state, Prompts& prompts) {
    Location* location = CurrentLocation(state);
    if (!location) return PaneOutcome::Unchanged;
    const auto& readings = location->LocationDatas;
    if (readings.Count() == 0) return OfferToDeleteEmpty(state, prompts, *location) ? PaneOutcome::Home : PaneOutcome::Unchanged;
    // The count covers excluded readings as well: 200 readings draw without a question, 201 ask
    // first.
    if (state.prefs.Use3D && readings.Count() > 200 &&
        prompts.MsgBox("Drawing a 3D chart of this data may take a considerable amount of time and may cause your "
                       "computer to hang.\r\nDo you wish to continue?",
                       MsgYesNo | MsgQuestion, "") != AnswerYes)
        return PaneOutcome::Unchanged;

    // The view kind changes only with the picture: a "No" leaves the table and its menu as they were.
    state.view.CurrentViewKind = 1;
    ChartModel& chart = state.view.Chart1;
    chart.Clear();
    chart.type = ChartModel::Type::Line;
    chart.threeD = state.prefs.Use3D;
    chart.lineWidth = state.prefs.LineWidth * 10;
    chart.title = CurrentNodeText(state);
    chart.legend = true;
    chart.rowLabels = {""};
    for (const LocationReading& d : readings) {
        if (d.Include == "N") continue;
        // Each included reading becomes a series of its own with a single value, which is why
        // there is one blank row label and the date and time serve as the series name.
        chart.series.push_back({d.SampleDate.FormDate() + " " + d.SampleTime.FormTime(false), std::nullopt,
                                {ShownReading(d.Value)}});
    }
    // Fewer than ten readings: every one is labelled.
    chart.x.labelEvery = chart.x.tickEvery = std::max(1, readings.Count() / 10);
    // The first reading exists because an empty list has already returned. It supplies the axis
    // title and the footnote for the whole chart, even when it is itself excluded.
    const LocationReading& first = readings(1);
    chart.y.title = first.xType == "ACC" ? "Acceleration / ms-2" : "Velocity / mms-1";
    chart.footnote = "Type: " + first.xType + "    Detector: " + first.Detector + "    Filter: " + first.Filter +
                     "\r\n" + location->Note;
    return PaneOutcome::Shown;
}

}  // namespace jx

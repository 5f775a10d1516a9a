/*
 * Builds the measurement screen's view model from the current group and its selected record, and
 * carries the user's grid actions back into the state. SetupMeasurementDisplay is the way in: it
 * runs Build, which decides the visible tabs, fills their grids, then adds the cumulative, alarm,
 * trend and summary parts and selects the record's row. A row click comes back through
 * GridSelectionChanged, which stores the new index and rebuilds with keepFlag -1, so that the
 * Calculator grid keeps its contents and the user's range. SelectionSuppressed breaks the loop
 * between the two while code selects rows.
 */
#include "analysis/measurement_view.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "analysis/alarm_view.h"
#include "analysis/cumulative_view.h"
#include "analysis/exposure_calculations.h"
#include "analysis/field_values.h"
#include "analysis/history_view.h"
#include "analysis/measurement_value_format.h"
#include "analysis/selected_record.h"
#include "analysis/summary_view.h"
#include "state/app_state.h"
#include "app/locale_numbers.h"
#include "model/codes.h"
#include "model/name_tables.h"

namespace jx {
namespace {

// Looked up among the headings that FillGrid writes from the field catalogue. In a grid without
// this column the colours and the points total are skipped.
constexpr const char* kPointsHeading = "Exposure Points";

// Needs a record of the A(8) or the linear family, since the linear cast is used directly when the
// first one fails.
int EnableVdv(const MeasurementBase& rec) {
    if (auto* a8 = AsA8(&rec)) return a8->EnableVDV;
    return AsLinear(&rec)->EnableVDV;
}

// A whole number when the cell holds one, in the user's notation. Separators may be several
// bytes long (a no-break space groups French digits).
std::optional<long> WholeNumber(const AppState& state, const std::string& text) {
    // Grouping is dropped, while the decimal separator is kept in the user's form because
    // LocaleVal reads with the same edition. With "," as thousands separator "1,234" becomes
    // "1234". A minus counts only before the first digit, so "5-3" gives nullopt, as does a cell
    // without digits.
    const std::string& thousands = state.edition.ThousandsSeparator;
    const std::string& decimal = state.edition.DecimalSeparator;
    std::string digits;
    bool seen = false;
    for (std::size_t k = 0; k < text.size();) {
        const char ch = text[k];
        if (!thousands.empty() && text.compare(k, thousands.size(), thousands) == 0) {
            k += thousands.size();
        } else if (!decimal.empty() && text.compare(k, decimal.size(), decimal) == 0) {
            digits += decimal;
            k += decimal.size();
        } else if (ch >= '0' && ch <= '9') {
            digits += ch;
            seen = true;
            ++k;
        } else if (ch == ' ' || (ch == '-' && digits.empty())) {
            if (ch == '-') digits += ch;
            ++k;
        } else {
            return std::nullopt;
        }
    }
    if (!seen) return std::nullopt;
    // A decimal part is accepted and rounded, halves away from zero: 12.5 gives 13.
    return std::lround(LocaleVal(state.edition, digits));
}

// Starts below the heading row and takes in the totals row when asked. A cell that holds no number
// keeps its background.
void ColourPoints(const AppState& state, GridModel& grid, int recordRows, bool totalsRow) {
    const int col = grid.ColumnOf(kPointsHeading);
    if (col < 0) return;
    const int last = recordRows + (totalsRow ? 1 : 0);
    for (int r = 1; r <= last && r < grid.Rows(); ++r)
        if (const auto colour = PointsCellColour(state, grid.TextMatrix(r, col))) grid.SetCellBackColor(r, col, *colour);
}

// Fills one tab's grid with all the group's records or with the selected one alone. It needs a
// current group and a valid index, which Build ensures before calling. With one record first
// equals last, so the grid gets the heading and one row.
void FillGrid(AppState& state, ViewServices& s, int tab, int listMode, bool allRecords) {
    GridModel& grid = state.view.Display.gridCalculator[static_cast<std::size_t>(tab)];
    Group& group = *state.workspace.currentGroup();
    const int first = allRecords ? 1 : state.workspace.currentMeasurementIndex();
    const int last = allRecords ? group.Measurements.Count() : state.workspace.currentMeasurementIndex();
    const int records = last - first + 1;

    grid.Clear();
    grid.Highlight = GridModel::HighLight::Never;
    grid.CentreAllCells = tab == kTabAlarms;
    // These are 1-based field numbers in display order, hence the n - 1 below. A list of 3, 1 puts
    // fields[2] in grid column 0 and fields[0] in column 1. A number outside the catalogue throws
    // from at(), which SetupMeasurementDisplay reports.
    const std::vector<int> columns = state.ColumnLists.Columns(listMode, kScreen);
    const auto& fields = state.catalogue.Fields(listMode);
    std::string format;
    for (int n : columns) {
        const FieldDef& f = fields.at(static_cast<std::size_t>(n - 1));
        if (!format.empty()) format += "|";
        format += std::string(1, f.align) + f.name;
    }
    grid.SetFormatString(format);
    grid.SetRows(records + 1);
    grid.FixedRows = 1;
    for (std::size_t c = 0; c < columns.size(); ++c)
        grid.SetColWidth(static_cast<int>(c), fields.at(static_cast<std::size_t>(columns[c] - 1)).width);

    // The sums are gathered while the cells are being written, so they must be zeroed before the
    // loop and read after it. Without the reset the records of the previously filled tab would be
    // counted again.
    GroupTotalSums& totals = state.view.GroupTotals;
    totals.Reset();
    for (int i = first, r = 1; i <= last; ++i, ++r) {
        // The axis channels are kept in the shared view state, so they are set for this record
        // before its cells are formatted; otherwise the row would use those of the record before.
        if (auto* a8 = AsA8(&group.Measurements(i))) SetA8AxisChannels(state.view.A8AxisChannel, *a8);
        for (std::size_t c = 0; c < columns.size(); ++c)
            grid.SetTextMatrix(r, static_cast<int>(c), FieldValueText(state, s.prompts, kScreen, columns[c], i, listMode));
    }
    if (tab == kTabHistoryTable || tab == kTabHistoryGraph) return;

    bool totalsRow = false;
    // One positive sum is enough to add the row, but each total is written under its own
    // condition. A group with A(8) values and no points gets a totals row with an empty points
    // cell.
    if (totals.TotalPoints > 0 || totals.SumA8Squares > 0 || totals.SumShiftVdvFourth > 0) {
        totalsRow = true;
        const int r = grid.AddItem();
        // The totals take the units of the selected record, not those of each record summed.
        const int units = SelectedRecord(state).Units;
        if (const int c = grid.ColumnOf("Ai(8)"); c >= 0 && totals.SumA8Squares > 0)
            grid.SetTextMatrix(r, c, FormatMeasurementValue(CurrentNumberFormat(state), totals.TotalA8(), 2, 2, units, ""));
        if (const int c = grid.ColumnOf("Shift VDV"); c >= 0 && totals.SumShiftVdvFourth > 0)
            grid.SetTextMatrix(r, c, FormatMeasurementValue(CurrentNumberFormat(state), totals.TotalVDV(), 2, 2, units, ""));
        if (const int c = grid.ColumnOf(kPointsHeading); c >= 0 && totals.TotalPoints >= 1)
            grid.SetTextMatrix(r, c, ExposurePointsText(CurrentNumberFormat(state), totals.TotalPoints));
    }
    // The totals row is coloured only if points were summed; a row that exists for the A(8) or VDV
    // total alone is left out.
    ColourPoints(state, grid, records, totalsRow && totals.TotalPoints > 0);
}

// The selected record's row, from column 0 to the one before "Exposure Points" so that its
// colour stays visible. A grid whose current row already is that row keeps the user's range.
void SelectRecordRow(AppState& state, int tab, bool keepUserRange) {
    // The two calculator grids list every record, so the row equals the record's index; the other
    // grids show a single record in row 1.
    MeasurementViewModel& view = state.view.Display;
    GridModel& grid = view.gridCalculator[static_cast<std::size_t>(tab)];
    const int row = (tab == kTabCalculator || tab == kTabVdvCalculator) ? state.workspace.currentMeasurementIndex() : 1;
    // A selection event raised by Select below then merely stores its rows in
    // GridSelectionChanged. Without the flag it would start another rebuild from inside this one.
    view.SelectionSuppressed = true;
    if (!(keepUserRange && grid.Row == row) && row < grid.Rows()) {
        // With the points in column 6, columns 0 to 5 are selected. If the column is absent or
        // stands first, the selection runs across the full width.
        const int points = grid.ColumnOf(kPointsHeading);
        const int lastCol = points > 0 ? points - 1 : std::max(0, grid.Cols() - 1);
        grid.Select(row, 0, row, lastCol);
    }
    grid.Highlight = GridModel::HighLight::Always;
    view.SelectionSuppressed = false;
}

// The shown path is emptied first, so a record without an image, or with one that cannot be
// loaded, leaves no picture of an earlier record behind.
void ShowToolPicture(AppState& state, ViewServices& s) {
    MeasurementBase& rec = SelectedRecord(state);
    std::string& shown = state.view.Display.ToolPicturePath;
    shown.clear();
    if (rec.Image.empty()) return;
    const std::string path = ImageFolder(state.prefs) + rec.Image;
    if (s.pictures.CanLoad(path)) {
        shown = path;
        return;
    }
    s.prompts.MsgBox("An Error Occurred Locating the Image: -\r\n\r\n" + path +
                         "\r\n\r\nReplacing measurement with the default image.",
                     MsgOkOnly | MsgExclamation, "Image File not found");
    // Forgetting the name keeps the same message from returning at every rebuild. It alters the
    // record, so the file is marked as having unsaved data.
    rec.Image.clear();
    if (state.workspace.currentFolder() && state.workspace.currentFolder()->File) state.workspace.currentFolder()->File->DataSaved = false;
}

void Build(AppState& state, ViewServices& s, int tabToShow, int keepFlag) {
    MeasurementViewModel& view = state.view.Display;
    view.HistoryChartDrawn = false;
    Group* group = state.workspace.currentGroup();
    if (!group || group->Measurements.Count() == 0) {
        // Nothing of another group may stay on screen under this group's node.
        const int revision = view.Revision;
        // The reset would also set the revision back, so the number is carried across it;
        // SetupMeasurementDisplay then raises it, and the emptied view counts as a new state.
        view = MeasurementViewModel{};
        view.Revision = revision;
        return;
    }
    // A stale index (records removed since) points at the nearest record that still exists.
    state.workspace.SelectMeasurement(std::clamp(state.workspace.currentMeasurementIndex(), 1, group->Measurements.Count()));
    // Taken after the index has been clamped, because the reference must be to a record that
    // exists.
    MeasurementBase& rec = SelectedRecord(state);
    const int integration = rec.Metric;
    const int type = rec.iMeasurementType;
    const auto* lin = AsLinear(&rec);

    auto& shown = view.TabVisible;
    shown[kTabCalculator] = true;
    shown[kTabVdvCalculator] = (integration == 2 || integration == 3) && EnableVdv(rec) == 1 && (type == 2 || type == 4);
    shown[kTabCumulative] = !IsLegacyFolder(state);
    shown[kTabHistoryTable] = shown[kTabHistoryGraph] = rec.HistoryLength > 0;
    shown[kTabTrend] = group->Measurements.Count() > 1 && (type == 1 || type == 3);
    shown[kTabAlarms] = rec.IsSolvaneS() && lin && (lin->Mode == "Bearing" || lin->Mode == "Machine" || lin->Mode == "Pump");

    // GridSelectionChanged ignores row changes under any other view kind.
    state.view.CurrentViewKind = 20;

    // Each tab gets a column mode, and 0 means that its grid is not filled in this pass and keeps
    // what it holds.
    const int groupType = GroupMeasurementType(state);
    int lastMode = 0;
    for (int t = 0; t < kTabCount; ++t) {
        int mode = 0;
        switch (t) {
            case kTabCalculator:
            // After a row click (keepFlag -1) these grids are not refilled. Clearing the
            // Calculator grid would lose the range of rows the user has just marked.
            case kTabAlarms: mode = keepFlag != -1 ? groupType : 0; break;
            case kTabVdvCalculator: mode = shown[t] ? kTypeVDV : 0; break;
            case kTabCumulative: mode = shown[t] ? groupType : 0; break;
            case kTabHistoryTable:
            // The history tabs take the mode of the grid filled last before them, so their columns
            // match it. If none was filled, as after a row click with the VDV and cumulative tabs
            // hidden, the record's own type is used.
            case kTabHistoryGraph: mode = shown[kTabHistoryGraph] ? (lastMode ? lastMode : type) : 0; break;
            default: break;
        }
        if (!mode) continue;
        FillGrid(state, s, t, mode, t == kTabCalculator || t == kTabVdvCalculator);
        lastMode = mode;
    }

    FillCumulativeGrids(state);
    FillAlarmView(state);

    if (shown[kTabHistoryGraph]) {
        // A position in this list is the choice number the history functions expect: 0 level, 1
        // maximum or peak, 2 crest factor. The crest factor must therefore stay last.
        view.HistoryDisplayChoices = {ParameterNames(0, integration), ParameterNames(1, integration)};
        if (auto* a8 = AsA8(&rec); a8 && a8->EnableCrestFactor) view.HistoryDisplayChoices.push_back("Crest Factor");
        view.HistoryDisplayIndex = 0;
    }
    if (shown[kTabTrend]) DrawTrendChart(state, s.prompts);

    view.SelectedTab = tabToShow;
    DisplaySummaryText(state);
    // The user's range is kept only after a row click; a full rebuild selects the record's row
    // afresh.
    SelectRecordRow(state, tabToShow, keepFlag == -1);
    // The other Calculator grid filled here shows the same record selected when its tab is chosen.
    if (tabToShow != kTabCalculator && keepFlag != -1) SelectRecordRow(state, kTabCalculator, false);
    if (tabToShow != kTabVdvCalculator && shown[kTabVdvCalculator]) SelectRecordRow(state, kTabVdvCalculator, false);
    ShowToolPicture(state, s);
}

}  // namespace

// A keepFlag of -1 stands for a row click, and any other value rebuilds the grids in full.
// Exceptions derived from std::exception end here as a message, which may leave the view partly
// filled.
void SetupMeasurementDisplay(AppState& state, ViewServices& services, int tabToShow, int keepFlag) {
    // The hidden Alarms grid is filled with the Calculator's records: one message per field, not per cell.
    CellFailureScope failures(state);
    try {
        Build(state, services, tabToShow, keepFlag);
    } catch (const std::exception& e) {
        services.prompts.MsgBox(std::string("Error - ") + e.what() +
                                    " occured in Routine SetupMeasurementDisplay.\r\nCalculations abandoned",
                                MsgOkOnly | MsgCritical, "");
    }
    // Repeated here because an exception inside SelectRecordRow would leave the flag set, and
    // later row clicks would no longer select a record. The revision rises after a failure too.
    state.view.Display.SelectionSuppressed = false;
    ++state.view.Display.Revision;
}

// Dragging upwards puts Row below RowSel, so the ends are sorted: 4 and 2 give {2, 4}. The heading
// and totals rows are cut off. With 5 records and only totals row 6 selected the result is {6, 5},
// and first > last means an empty range.
std::pair<int, int> SelectedRecordRange(const AppState& state) {
    const GridModel& grid = state.view.Display.gridCalculator[kTabCalculator];
    int first = std::min(grid.Row, grid.RowSel);
    int last = std::max(grid.Row, grid.RowSel);
    const int count = state.workspace.currentGroup() ? state.workspace.currentGroup()->Measurements.Count() : 0;
    last = std::min(last, count);
    first = std::max(first, 1);
    return {first, last};
}

// The records that follow take over the numbers from the first removed one onwards. Removing
// records 2 and 3 of five turns old numbers 4 and 5 into 2 and 3. The current index is not
// adjusted here; the next Build clamps it.
void RemoveSelectedRecords(AppState& state) {
    if (!state.workspace.currentFolder() || !state.workspace.currentGroup()) return;
    auto [first, last] = SelectedRecordRange(state);
    auto& list = state.workspace.currentGroup()->Measurements;
    if (first > last || last > list.Count()) return;
    // Must be read before the removal, which takes this record away.
    int number = list(first).Number;
    // Runs from the back, so the positions still to be removed do not shift.
    for (int i = last; i >= first; --i) list.Remove(i);
    for (int i = first; i <= list.Count(); ++i) list(i).Number = number++;
}

// Gives nullopt when no record is current. Whether the file can be loaded is not checked here,
// unlike in ShowToolPicture.
std::optional<std::string> ShowToolPictureFullSize(const AppState& state) {
    if (!state.workspace.currentFolder() || !state.workspace.currentGroup()) return std::nullopt;
    const auto& list = state.workspace.currentGroup()->Measurements;
    if (state.workspace.currentMeasurementIndex() < 1 || state.workspace.currentMeasurementIndex() > list.Count()) return std::nullopt;
    return ImageFolder(state.prefs) + list(state.workspace.currentMeasurementIndex()).Image;
}

// A leading backslash means relative to DataPath: "C:\Data" and "\Images" give "C:/Data/Images/".
// Other paths are taken as they stand. The result ends in a separator, so callers append the image
// name directly.
std::string ImageFolder(const Preferences& prefs) {
    auto endsWithSeparator = [](const std::string& p) { return !p.empty() && (p.back() == '\\' || p.back() == '/'); };
    const std::string& image = prefs.ImagePath;
    std::string folder;
    if (image.empty() || image[0] != '\\') {
        folder = image;
    } else {
        const std::string& data = prefs.DataPath;
        // If DataPath already ends in a separator, the image path's own one is dropped to avoid a
        // double.
        folder = data + (endsWithSeparator(data) ? image.substr(1) : image);
    }
    if (!endsWithSeparator(folder)) folder += '/';
    // Stored paths may carry the other platform's separator ("\Images" relative to DataPath).
    for (char& c : folder)
        if (c == '\\') c = '/';
    return folder;
}

void GridSelectionChanged(AppState& state, ViewServices& services, int tab, int row, int rowSel) {
    MeasurementViewModel& view = state.view.Display;
    if (tab != kTabCalculator && tab != kTabVdvCalculator) return;
    GridModel& grid = view.gridCalculator[static_cast<std::size_t>(tab)];
    // Stored before the checks below, so that the model's rows follow the grid even when the event
    // leads to no rebuild.
    grid.Row = row;
    grid.RowSel = rowSel;
    if (view.SelectionSuppressed || state.view.CurrentViewKind != 20 || !state.workspace.currentGroup()) return;
    const int count = state.workspace.currentGroup()->Measurements.Count();
    if (row < 1) return;
    // A click on the totals row selects the last record: with 5 records row 6 becomes 5.
    // SelectRecordRow then finds grid.Row at 6 and moves the selection to row 5.
    state.workspace.SelectMeasurement(std::min(row, count));
    SetupMeasurementDisplay(state, services, tab, -1);
}

// The widths go into the field catalogue as well as the grid, because FillGrid reads them from
// there and would otherwise restore the old ones at the next refill.
void GridColumnsResized(AppState& state, int tab, const std::vector<int>& widths) {
    if ((tab != kTabCalculator && tab != kTabVdvCalculator) || !state.workspace.currentGroup() ||
        state.workspace.currentGroup()->Measurements.Count() == 0)
        return;
    const int mode = tab == kTabCalculator ? state.workspace.currentGroup()->Measurements(1).iMeasurementType : static_cast<int>(kTypeVDV);
    const std::vector<int> columns = state.ColumnLists.Columns(mode, kScreen);
    auto& fields = state.catalogue.Fields(mode);
    GridModel& grid = state.view.Display.gridCalculator[static_cast<std::size_t>(tab)];
    // Grid position c leads to its field through the column list; the loop ends with the shorter
    // of the two lists.
    for (std::size_t c = 0; c < widths.size() && c < columns.size(); ++c) {
        fields.at(static_cast<std::size_t>(columns[c] - 1)).width = widths[c];
        if (static_cast<int>(c) < grid.Cols()) grid.SetColWidth(static_cast<int>(c), widths[c]);
    }
}

// The colour scale depends on whether the group is of the hand-arm type, so the same count can be
// coloured differently in another group.
std::optional<Rgb> PointsCellColour(const AppState& state, const std::string& text) {
    const auto points = WholeNumber(state, text);
    if (!points) return std::nullopt;
    return PointsColour(*points, GroupMeasurementType(state) == kTypeHAV);
}

// Offers the units as a hint on the axis columns, recognised by their heading in row 0; other
// columns get none.
std::string GridColumnToolTip(const AppState& state, int tab, int col) {
    if ((tab != kTabCalculator && tab != kTabAlarms) || col <= 0 || !state.workspace.currentGroup()) return "";
    const GridModel& grid = state.view.Display.gridCalculator[static_cast<std::size_t>(tab)];
    const std::string& field = grid.TextMatrix(0, col);
    if (field != "X" && field != "Y" && field != "Z") return "";
    const auto& list = state.workspace.currentGroup()->Measurements;
    // In an IsQuadrix group the hint follows the selected record; elsewhere the first record's
    // units stand for the whole column. The check below also covers an empty group.
    const int index = state.workspace.currentGroup()->IsQuadrix ? state.workspace.currentMeasurementIndex() : 1;
    if (index < 1 || index > list.Count()) return "";
    const MeasurementBase& rec = list(index);
    return UnitLabels(rec.Metric, rec.Units);
}

}  // namespace jx

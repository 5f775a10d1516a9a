/*
 * Builds export tables from what the analysis views compute or have already put in their grids and
 * charts. Most cells go from shown text back to typed values, so a sheet carries the precision the
 * user sees. MeasurementTabSheet picks the builder for one tab; FolderSheets walks whole folders
 * and makes each group current in turn, because the measurement table is built from the current
 * selection. Most tables copy their data, but a history table reads its record while it is being
 * written.
 */
#include "export/view_sheets.h"

#include <charconv>
#include <stdexcept>

#include "analysis/alarm_view.h"
#include "analysis/history_view.h"
#include "analysis/measurement_value_format.h"
#include "analysis/measurement_view.h"
#include "analysis/octave_view.h"
#include "analysis/selected_record.h"
#include "controls/chart_model.h"
#include "controls/grid_model.h"
#include "model/codes.h"
#include "model/location.h"
#include "model/name_tables.h"
#include "model/octave.h"
#include "reports/clipboard_export.h"
#include "state/app_state.h"

namespace jx {
namespace {

// The views' unit words as a heading writes them.
std::string UnitSymbol(const std::string& label) {
    // A label not listed here passes through unchanged.
    if (label == "ms-2") return "m/s²";
    if (label == "fts-2") return "ft/s²";
    if (label == "mms-1") return "mm/s";
    return label;
}

// "X" with "ms-2" becomes "X (m/s²)"; an empty unit leaves the heading bare, without empty
// brackets.
std::string WithUnit(const std::string& heading, const std::string& label) {
    const std::string unit = UnitSymbol(label);
    return unit.empty() ? heading : heading + " (" + unit + ")";
}

// to_chars gives the shortest digits that read back as the same double, so 0.1 gives "0.1", and it
// writes "." whatever the locale. 32 characters hold any double in this form.
std::string ShortestText(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

bool IsAxisHeading(const std::string& h) { return h == "X" || h == "Y" || h == "Z" || h == "Vector Sum"; }

// Columns whose h:mm texts are lengths of time, not times of day.
bool IsDurationHeading(const std::string& h) { return h == "Duration" || h == "Exp" || h.rfind("Max Dur", 0) == 0; }

ExportCell ShownCell(const std::string& text, const ShownNotation& notation, bool duration) {
    // A blank cell ("  " where no overload is flagged) is empty.
    if (text.find_first_not_of(' ') == std::string::npos) return {};
    return CellFromText(text, notation, duration);
}

// No parsing, unlike CellFromText: a filter or label such as "12" stays text.
ExportCell TextCell(std::string text) {
    ExportCell cell;
    cell.kind = text.empty() ? ExportCell::Kind::Empty : ExportCell::Kind::Text;
    cell.text = std::move(text);
    return cell;
}

// The value may be finer than the shown text; `decimals` says how much of it to show.
ExportCell NumberCell(double value, int decimals, std::string shown) {
    ExportCell cell;
    cell.kind = ExportCell::Kind::Number;
    cell.value = value;
    cell.decimals = decimals;
    cell.text = std::move(shown);
    return cell;
}

// The current folder and group set for the length of one table, then put back.
class GroupSelection {
public:
    // The old selection is read in the initialisers, before the body changes it. The group is
    // remembered by address, so it must not be removed while this object lives.
    GroupSelection(Workspace& workspace, int folderIndex, int groupIndex)
        : workspace_(workspace), folderIndex_(workspace.currentFolderIndex()), group_(workspace.currentGroup()),
          position_(workspace.currentGroupIndex()), type_(workspace.currentMeasurementType()),
          record_(workspace.currentMeasurementIndex()) {
        workspace.SelectFolder(folderIndex);
        Group& group = workspace.folder(folderIndex).Groups(groupIndex);
        // Selects with the group's own type. The destructor puts back the type that was current
        // before, which need not be the group's.
        workspace.SelectGroup(groupIndex, group, group.iMeasurementType);
    }
    ~GroupSelection() {
        // The folder goes back first, then the group, then the record, which SelectGroup is not
        // given.
        workspace_.SelectFolder(folderIndex_);
        if (group_) {
            workspace_.SelectGroup(position_, *group_, type_);
            workspace_.SelectMeasurement(record_);
        } else {
            // Without a group there may still be a node position, which is put back on its own.
            workspace_.ForgetGroup();
            workspace_.SetNodePosition(position_);
        }
    }
    // A copy would put the selection back a second time.
    GroupSelection(const GroupSelection&) = delete;
    GroupSelection& operator=(const GroupSelection&) = delete;

private:
    Workspace& workspace_;
    int folderIndex_;
    Group* group_;
    int position_, type_, record_;
};

}  // namespace

ShownNotation CurrentNotation(const AppState& state) {
    return {state.edition.DecimalSeparator, state.edition.ThousandsSeparator};
}

// Needs a current group, since the pointer is used without a test; FolderSheets provides one
// through GroupSelection. The rows are complete on return, so the selection may change afterwards.
SheetTable MeasurementViewSheet(AppState& state, Prompts& prompts, int tab) {
    const MeasurementTable table = MeasurementViewTable(state, prompts, tab);
    const ShownNotation notation = CurrentNotation(state);
    const Group& group = *state.workspace.currentGroup();
    std::vector<std::string> headings = table.headings;
    if (!group.Measurements.empty()) {
        // The first record's metric and units name the whole column; a group without records keeps
        // its headings bare.
        const MeasurementBase& first = group.Measurements(1);
        for (std::string& h : headings) {
            if (IsAxisHeading(h)) h = WithUnit(h, UnitLabels(first.Metric, first.Units));
            else if (h == "Ai(8)") h = WithUnit(h, UnitLabels(kAcceleration, first.Units));
        }
    }
    const auto cellsOf = [&](const std::vector<std::string>& texts) {
        ExportRow row;
        for (std::size_t c = 0; c < texts.size(); ++c) {
            // The test uses the table's own headings, not the copies that were given units. A row
            // must not have more texts than there are headings.
            ExportCell cell = ShownCell(texts[c], notation, IsDurationHeading(table.headings[c]));
            if (table.headings[c] == "Exposure Points") cell.fill = PointsCellColour(state, texts[c]);
            row.push_back(std::move(cell));
        }
        return row;
    };
    std::vector<ExportRow> rows;
    for (const auto& texts : table.rows) rows.push_back(cellsOf(texts));
    if (table.totals) {
        ExportRow totals = cellsOf(*table.totals);
        // The label goes in only where the first cell is blank, so a value there is kept.
        if (!totals.empty() && totals[0].kind == ExportCell::Kind::Empty) totals[0] = TextCell("Total");
        rows.push_back(std::move(totals));
    }
    SheetTable sheet = TableOfRows(table.groupName, std::move(headings), std::move(rows));
    // Totals are the last row: eleven records and totals make 12 rows, and totalsFrom is 11. The
    // row just added keeps the subtraction from going below zero.
    if (table.totals) sheet.totalsFrom = sheet.rowCount - 1;
    return sheet;
}

// Row 0 of the grid holds the headings. With `alarms`, a cell's background decides its content: a
// colour of grade 2 is exported as "Warning" with that colour as fill, in place of the grid's
// text.
SheetTable GridSheet(const AppState& state, const GridModel& grid, const std::string& name, bool alarms) {
    static const char* const words[4] = {"OK", "Alert", "Warning", "Danger"};
    const ShownNotation notation = CurrentNotation(state);
    std::vector<std::string> headings;
    for (int c = 0; c < grid.Cols(); ++c) headings.push_back(grid.TextMatrix(0, c));
    std::vector<ExportRow> rows;
    for (int r = 1; r < grid.Rows(); ++r) {
        ExportRow& row = rows.emplace_back();
        for (int c = 0; c < grid.Cols(); ++c) {
            const auto back = grid.CellBackColor(r, c);
            // -1 stands for no grade, and such a cell keeps its own text.
            const int grade = alarms && back ? GradeOfColour(*back) : -1;
            ExportCell cell = grade >= 0 ? TextCell(words[grade]) : ShownCell(grid.TextMatrix(r, c), notation, false);
            if (grade >= 0) cell.fill = back;
            row.push_back(std::move(cell));
        }
    }
    return TableOfRows(name, std::move(headings), std::move(rows));
}

// The one table here whose rows are made on demand. Its row function holds a reference to the
// record, so the sheet must be written before the record is removed or replaced.
SheetTable HistorySheet(AppState& state) {
    const MeasurementBase& rec = SelectedRecord(state);
    const int choice = state.view.Display.HistoryDisplayIndex;
    SheetTable sheet;
    sheet.name = "History " + std::to_string(rec.Number);
    sheet.headings = HistoryTextHeadings(rec, choice);
    for (std::string& h : sheet.headings)
        if (IsAxisHeading(h)) h = WithUnit(h, UnitLabels(rec.Metric, rec.Units));
    const int count = rec.SampleCount();
    // The rows start at the second sample: a count of 100 gives 99 rows, samples 2 to 100. The
    // test keeps a count of 0 from turning into a huge unsigned number.
    sheet.rowCount = count > 1 ? static_cast<std::size_t>(count - 1) : 0;
    // All columns but the first, which is the time; the headings must therefore not be empty.
    const std::size_t values = sheet.headings.size() - 1;
    // The number format and notation are captured by value, so later changes to the settings do
    // not reach a sheet already made.
    sheet.row = [&rec, choice, values, format = CurrentNumberFormat(state), notation = CurrentNotation(state)](
                    std::size_t i, ExportRow& row) {
        const HistoryTextRow sample = HistoryTextSample(rec, choice, static_cast<int>(i) + 2);
        const long t = sample.secondsOfDay;
        ExportCell time;
        time.kind = ExportCell::Kind::TimeOfDay;
        time.value = static_cast<double>(t);
        time.seconds = true;
        // 3725 seconds give "01:02:05".
        time.text = TwoDigits(t / 3600) + ":" + TwoDigits(t / 60 % 60) + ":" + TwoDigits(t % 60);
        row.push_back(std::move(time));
        // Each value is formatted as the view shows it and read back, so its two decimals and any
        // grouping come along. This works only while format and notation use the same separators.
        for (std::size_t v = 0; v < values; ++v)
            row.push_back(CellFromText(
                FormatMeasurementValue(format, sample.values[v], 2, rec.Metric, rec.Units, rec.Instrument), notation));
    };
    return sheet;
}

SheetTable ChartSheet(const ChartModel& chart, const std::string& name) {
    // The first column holds the row labels and has no heading.
    std::vector<std::string> headings{""};
    for (const ChartSeries& s : chart.series) headings.push_back(s.name);
    std::vector<ExportRow> rows;
    for (std::size_t r = 0; r < chart.rowLabels.size(); ++r) {
        ExportRow& row = rows.emplace_back();
        // A label stays text even when it is all digits.
        row.push_back(TextCell(chart.rowLabels[r]));
        for (const ChartSeries& s : chart.series) {
            // A series shorter than the labels gets empty cells, which keeps the columns of later
            // series in place. The notation is fixed to "." without grouping because ShortestText
            // writes it so, whatever the user's separators.
            if (r >= s.values.size()) row.emplace_back();
            else row.push_back(CellFromText(ShortestText(s.values[r]), {".", ""}));
        }
    }
    return TableOfRows(name, std::move(headings), std::move(rows));
}

SheetTable LocationSheet(const AppState& state, const Location& location) {
    const ShownNotation notation = CurrentNotation(state);
    std::vector<ExportRow> rows;
    const auto& readings = location.LocationDatas;
    for (int i = 1; i <= readings.Count(); ++i) {
        const LocationReading& d = readings(i);
        // Detector, filter and type stay text even when they look like numbers. Only "N" counts as
        // not included; an empty Include gives "Yes".
        rows.push_back({NumberCell(d.Number, 0, std::to_string(d.Number)),
                        CellFromText(d.SampleDate.FormDate(), notation), CellFromText(d.SampleTime.FormTime(false), notation),
                        CellFromText(FormatReadingValue(d.Value, 2, notation.decimal, notation.thousands), notation),
                        TextCell(d.Detector), TextCell(d.Filter), TextCell(d.xType),
                        TextCell(d.Include == "N" ? "No" : "Yes")});
    }
    // Every reading is shown in micrometres, whatever its type.
    return TableOfRows(location.Name, {"No", "Date", "Time", "Unit (um)", "Detector", "Filter", "Type", "Inc"},
                       std::move(rows));
}

// Band headings and their unit come from the first snapshot alone, while each row lists its own
// levels. The columns line up only when all snapshots have the same bands in the same order.
SheetTable OctaveSheet(const std::vector<const OctaveSnapshot*>& snapshots, const std::string& name) {
    std::vector<std::string> headings{"Snapshot", "Date", "Time", "Type", "Filter", "Range", "Note"};
    const std::string type = snapshots.empty() ? "" : snapshots.front()->xType;
    // Any other type leaves the band headings without a unit.
    const std::string unit = type == "ACC" ? "m/s²" : type == "VEL" ? "mm/s" : "";
    if (!snapshots.empty())
        for (const auto& band : OctaveBandLevels(*snapshots.front()))
            headings.push_back(unit.empty() ? band.first : band.first + " (" + unit + ")");
    const ShownNotation notation{".", ""};
    std::vector<ExportRow> rows;
    // The level goes in unrounded: 1.26 stays the cell's value, with one decimal to show.
    for (const OctaveSnapshot* o : snapshots) {
        ExportRow row{TextCell(o->Name), CellFromText(o->xDate.FormDate(), notation),
                      CellFromText(o->Time.FormTime(false), notation), TextCell(o->xType), TextCell(o->Filter),
                      TextCell(o->Range), TextCell(o->Note)};
        // The level the chart plots, shown to the footnote's one decimal.
        for (const auto& band : OctaveBandLevels(*o))
            row.push_back(NumberCell(band.second, 1, FormatReadingValue(band.second, 1, ".", "")));
        rows.push_back(std::move(row));
    }
    return TableOfRows(name, std::move(headings), std::move(rows));
}

// The calculator tabs are computed afresh, while the cumulative, alarm and trend tabs take what
// the view model's grids and chart hold at this moment.
SheetTable MeasurementTabSheet(AppState& state, Prompts& prompts, int tab) {
    const MeasurementViewModel& view = state.view.Display;
    const Group* shown = state.workspace.currentGroup();
    const std::string group = shown ? shown->Name : "";
    switch (tab) {
        case kTabCalculator:
        case kTabVdvCalculator: return MeasurementViewSheet(state, prompts, tab);
        case kTabCumulative: {
            SheetTable sheet = GridSheet(state, view.gridCumulative[kTabCumulative], group + " cumulative", false);
            // The grid's axis headings carry no unit, so the selected record supplies it.
            const MeasurementBase& rec = SelectedRecord(state);
            for (std::string& h : sheet.headings)
                if (IsAxisHeading(h)) h = WithUnit(h, UnitLabels(rec.Metric, rec.Units));
            return sheet;
        }
        case kTabAlarms: return GridSheet(state, view.gridAlarms, group + " alarms", true);
        case kTabHistoryTable:
        // The graph exports the same samples as the history table.
        case kTabHistoryGraph: return HistorySheet(state);
        case kTabTrend: return ChartSheet(view.chartTrend, group + " trend");
        // ExportCurrentView turns this into a message for the user.
        default: throw std::invalid_argument("no tab " + std::to_string(tab));
    }
}

// The sheets follow folder by folder: its groups, then its locations, then its octave snapshots. A
// folder without any of these adds none.
std::vector<SheetTable> FolderSheets(AppState& state, Prompts& prompts, const std::vector<int>& folderIndexes) {
    std::vector<SheetTable> sheets;
    for (const int f : folderIndexes) {
        Folder& folder = state.workspace.folder(f);
        for (int g = 1; g <= folder.Groups.Count(); ++g) {
            // Lives for one turn of the loop, so the user's selection is back before the next
            // group, and also when building the table throws.
            const GroupSelection selection(state.workspace, f, g);
            // Always the calculator table, whichever tab is open.
            sheets.push_back(MeasurementViewSheet(state, prompts, kTabCalculator));
        }
        const auto& locations = *folder.Locations;
        for (int l = 1; l <= locations.Count(); ++l) sheets.push_back(LocationSheet(state, locations(l)));
        const auto& octaves = *folder.Octaves;
        for (int o = 1; o <= octaves.Count(); ++o)
            sheets.push_back(OctaveSheet({&octaves(o)}, "Snapshot " + octaves(o).Name));
    }
    return sheets;
}

}  // namespace jx

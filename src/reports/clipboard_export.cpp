/*
 * Turns the view on screen into tab-separated text with CR LF line ends and puts it on the
 * clipboard, with a chart or picture where the view has one. CopyCurrentView picks the route by
 * view kind, and CopyViewText then picks by tab; the text builders never touch the clipboard
 * themselves. The Calculator tabs go through a MeasurementTable first, which ClipboardText then
 * joins. That route shares state.view.GroupTotals with the cell formatting: the totals must be
 * reset before the first cell is made and read only after the last.
 */
#include "reports/clipboard_export.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "analysis/alarm_view.h"
#include "analysis/field_values.h"
#include "analysis/history_view.h"
#include "analysis/measurement_value_format.h"
#include "analysis/location_view.h"
#include "analysis/selected_record.h"
#include "app/locale_numbers.h"
#include "controls/chart_model.h"
#include "controls/grid_model.h"
#include "model/codes.h"
#include "model/location.h"
#include "platform/clipboard.h"
#include "platform/prompts.h"
#include "state/app_state.h"

namespace jx {

// Throws invalid_argument for a tab other than 0 or 1 and logic_error when no group is current.
// Building the table changes the view state: GroupTotals and A8AxisChannel keep what this run left
// in them.
MeasurementTable MeasurementViewTable(AppState& state, Prompts& prompts, int tab) {
    if (tab != 0 && tab != 1) throw std::invalid_argument("only the Calculator tabs have a measurement text");
    if (!state.workspace.currentGroup()) throw std::logic_error("no current group");
    Group& group = *state.workspace.currentGroup();
    auto& totals = state.view.GroupTotals;
    totals.Reset();
    CellFailureScope failures(state);

    // An empty group still copies its name and headings, by the group's own type.
    const bool empty = group.Measurements.empty();
    // Tab 1 always uses the VDV columns. Tab 0 goes by the first record's type, and that one mode
    // then serves every row of a mixed group. The units taken below likewise come from the first
    // record and format the totals line.
    int mode = kTypeVDV;
    if (tab == 0) mode = empty ? group.iMeasurementType : group.Measurements(1).iMeasurementType;
    const int units = empty ? group.Units : group.Measurements(1).Units;
    if (mode < kTypeHAV || mode > kTypeVDV)
        throw std::invalid_argument("no column list for measurement type " + std::to_string(mode));
    const auto columns = state.ColumnLists.Columns(mode, kClipboard);

    MeasurementTable table;
    table.groupName = group.Name;
    // Headings, cells and totals all follow this one column order, which is what keeps them
    // aligned.
    for (int field : columns) table.headings.push_back(state.catalogue.FieldName(mode, field));
    for (int i = 1; i <= group.Measurements.Count(); ++i) {
        // Each record's own channels, as on screen.
        if (const auto* a8 = AsA8(&group.Measurements(i))) SetA8AxisChannels(state.view.A8AxisChannel, *a8);
        auto& row = table.rows.emplace_back();
        for (int field : columns) row.push_back(FieldValueText(state, prompts, kClipboard, field, i, mode));
    }

    // With all three sums at zero, table.totals stays unset and the text ends after the last row.
    if (totals.SumA8Squares > 0 || totals.SumShiftVdvFourth > 0 || totals.TotalPoints > 0) {
        const NumberFormat format = CurrentNumberFormat(state);
        auto& line = table.totals.emplace();
        // Totals are placed by heading text, so a column whose catalogue name differs from these
        // three gets an empty cell. The empty cells are still added, to keep each total under its
        // own column.
        for (const std::string& name : table.headings) {
            std::string cell;
            if (name == "Ai(8)" && totals.SumA8Squares > 0)
                cell = FormatMeasurementValue(format, totals.TotalA8(), 2, kAcceleration, units, "");
            else if (name == "Shift VDV" && totals.SumShiftVdvFourth > 0)
                cell = FormatMeasurementValue(format, totals.TotalVDV(), 2, kAcceleration, units, "");
            else if (name == "Exposure Points" && totals.TotalPoints >= 1)
                cell = ExposurePointsText(format, totals.TotalPoints);
            line.push_back(std::move(cell));
        }
    }
    return table;
}

// The separators differ by part: headings and totals have a tab after every cell, rows only
// between cells, and the totals line has no line end. Group G with headings A, B and one row 1, 2
// gives "G", "A<tab>B<tab>", an empty line, then "1<tab>2".
std::string ClipboardText(const MeasurementTable& table) {
    std::string text = table.groupName + "\r\n";
    for (const std::string& heading : table.headings) text += heading + "\t";
    text += "\r\n\r\n";
    for (const auto& row : table.rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c) text += "\t";
            text += row[c];
        }
        text += "\r\n";
    }
    if (table.totals)
        for (const std::string& cell : *table.totals) text += cell + "\t";
    return text;
}

std::string MeasurementViewClipboardText(AppState& state, Prompts& prompts, int tab) {
    return ClipboardText(MeasurementViewTable(state, prompts, tab));
}

std::string GridClipboardText(const GridModel& grid, bool gradeWords) {
    static const char* const words[4] = {"OK", "Alert", "Warning", "Danger"};
    std::string text;
    for (int r = 0; r < grid.Rows(); ++r) {
        for (int c = 0; c < grid.Cols(); ++c) {
            const auto back = grid.CellBackColor(r, c);
            // -1 keeps the cell's own text: for a cell without a back colour, or when words are
            // not asked for. A grade of 0 or more indexes the four words, so it must not exceed 3.
            const int grade = gradeWords && back ? GradeOfColour(*back) : -1;
            text += grade >= 0 ? std::string(words[grade]) : grid.TextMatrix(r, c);
            text += "\t";
        }
        text += "\r\n";
    }
    return text;
}

// Replaces whatever `text` held.
void DisplayTimeHistoryClipboard(AppState& state, std::string& text) {
    const MeasurementBase& rec = SelectedRecord(state);
    const int choice = state.view.Display.HistoryDisplayIndex;
    const std::vector<std::string> headings = HistoryTextHeadings(rec, choice);
    text.clear();
    for (std::size_t c = 0; c < headings.size(); ++c) text += (c ? "\t" : "") + headings[c];
    text += "\r\n";

    const NumberFormat format = CurrentNumberFormat(state);
    // Rows start at the second sample, so a record with fewer than two gives the heading line
    // alone.
    for (int i = 2; i <= rec.SampleCount(); ++i) {
        const HistoryTextRow row = HistoryTextSample(rec, choice, i);
        const long t = row.secondsOfDay;
        // 3725 seconds gives hour 1, minute 62 % 60 = 2 and second 5.
        text += TwoDigits(t / 3600) + ":" + TwoDigits(t / 60 % 60) + ":" + TwoDigits(t % 60) + "\t";
        // The first heading belongs to the time, so value v stands under heading v + 1. Adding on
        // the left avoids the unsigned wrap that size() - 1 would give with no headings.
        for (std::size_t v = 0; v + 1 < headings.size(); ++v)
            text += FormatMeasurementValue(format, row.values[v], 2, rec.Metric, rec.Units, rec.Instrument) + "\t";
        text += "\r\n";
    }
}

std::string LocationTableClipboardText(const AppState& state, const Location& location) {
    std::string text = location.Name + "\r\n";
    text += "No\tDate\tTime\tUnit\tDetector\tFilter\tType\tInc\r\n\r\n";
    const auto& readings = location.LocationDatas;
    for (int i = 1; i <= readings.Count(); ++i) {
        const LocationReading& d = readings(i);
        // The reading and its "um" share one cell, under "Unit". Any Include other than "N", even
        // an empty one, is written as "Yes".
        text += std::to_string(d.Number) + "\t" + d.SampleDate.FormDate() + "\t" + d.SampleTime.FormTime(false) + "\t" +
                FormatReadingValue(d.Value, 2, state.edition.DecimalSeparator, state.edition.ThousandsSeparator) +
                "um\t" + d.Detector + "\t" + d.Filter + "\t" + d.xType + "\t" + (d.Include == "N" ? "No" : "Yes") +
                "\r\n";
    }
    return text;
}

std::string LogInformationClipboardText(const AppState& state) {
    std::string text;
    // Both "\n" and "\r\n" come out as one "\r\n"; a "\r" standing alone disappears.
    for (const char c : state.view.Display.rtfSummary.Text) {
        if (c == '\r') continue;
        if (c == '\n') text += '\r';
        text += c;
    }
    return text;
}

std::string ChartCopyText(const ChartModel& chart) { return chart.DataText() + "\r\n\r\n" + chart.footnote; }

// Clearing happens outside the try, so its exception reaches the caller, while a failed copy is
// shown to the user and leaves nothing of the earlier contents.
void CopyChart(const ChartModel& chart, Clipboard& clipboard, Prompts& prompts) {
    clipboard.Clear();
    try {
        clipboard.SetTextAndChart(ChartCopyText(chart), chart);
    } catch (const std::exception& e) {
        prompts.MsgBox(std::string("The chart could not be copied: ") + e.what(), MsgOkOnly | MsgCritical, "");
    }
}

// Any mode but "LOGTABLE" copies the selected tab, and `location` matters only for "LOGTABLE". The
// clipboard is cleared before the text is built, so a failure shows its message with the old
// contents already gone.
void CopyViewText(AppState& state, Prompts& prompts, Clipboard& clipboard, const std::string& mode,
                  const Location* location) {
    try {
        clipboard.Clear();
        std::string text;
        if (mode == "LOGTABLE") {
            if (!location) throw std::logic_error("no current location");
            text = LocationTableClipboardText(state, *location);
        } else {
            state.view.GroupTotals.Reset();
            const MeasurementViewModel& view = state.view.Display;
            switch (view.SelectedTab) {
                case kTabCalculator:
                case kTabVdvCalculator: text = MeasurementViewClipboardText(state, prompts, view.SelectedTab); break;
                case kTabCumulative: text = GridClipboardText(view.gridCumulative[kTabCumulative], false); break;
                case kTabAlarms: text = GridClipboardText(view.gridAlarms, true); break;
                case kTabHistoryTable: DisplayTimeHistoryClipboard(state, text); break;
                // The chart tabs: the chart copies itself, its picture and its data.
                case kTabHistoryGraph: clipboard.SetTextAndChart(view.chartHistory.DataText(), view.chartHistory); return;
                // Returns rather than breaks, because the SetText after the switch would follow
                // with an empty text.
                case kTabTrend: clipboard.SetTextAndChart(view.chartTrend.DataText(), view.chartTrend); return;
                // A tab not listed leaves the clipboard cleared.
                default: return;
            }
        }
        clipboard.SetText(text);
    } catch (const std::exception& e) {
        prompts.MsgBox(e.what(), MsgOkOnly | MsgCritical, "");
    }
}

void CopyLogInformation(AppState& state, Clipboard& clipboard) {
    clipboard.Clear();
    // A record without a tool picture gives no picture: the window's placeholder is not the tool.
    const std::string& shown = state.view.Display.ToolPicturePath;
    if (shown.empty()) clipboard.SetText(LogInformationClipboardText(state));
    else clipboard.SetTextAndPicture(LogInformationClipboardText(state), PictureName{shown, false});
}

void CopyCurrentView(AppState& state, Prompts& prompts, Clipboard& clipboard) {
    switch (state.view.CurrentViewKind) {
        case 20: CopyViewText(state, prompts, clipboard, "SetupMeasurementDisplay"); break;
        // A null location is caught in CopyViewText and becomes a message.
        case 10: CopyViewText(state, prompts, clipboard, "LOGTABLE", CurrentLocation(state)); break;
        // Another kind has no chart on screen: the chart, hidden, may still hold an earlier view.
        case 1:
        case 2:
        case 3: CopyChart(state.view.Chart1, clipboard, prompts); break;
        // Clearing is left to the functions called above, so another view kind keeps the
        // clipboard's contents.
        default: break;
    }
}

}  // namespace jx

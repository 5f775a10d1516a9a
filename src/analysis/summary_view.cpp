/*
 * Writes the log information of the selected record into the summary box as one tabbed text plus
 * formatting spans. The two record kinds store range, dates, serial number and version
 * differently, so each branch first turns them into plain strings and the text is then built once
 * for both. The spans are character offsets into that text, so a change to the heading or to the
 * lines before the rule affects them.
 */
#include "analysis/summary_view.h"

#include <cstdio>

#include "analysis/field_values.h"
#include "analysis/measurement_value_format.h"
#include "analysis/selected_record.h"
#include "state/app_state.h"
#include "model/name_tables.h"

namespace jx {
namespace {

std::string PadCut(std::string s, std::size_t width) {
    s.resize(width, ' ');
    return s;
}

// Texts built here are 21 characters wide, as wide as the fixed ones, so "Single-" leaves 14
// characters for the record's own mode and longer modes are cut.
std::string ModeText(const MeasurementBase& rec) {
    if (rec.IsA8()) {
        switch (rec.iMeasurementType) {
            case 2: return "Whole Body Vibration ";
            case 1: return "Hand-Arm Vibration   ";
            case 3: return "Single               ";
            case 4: return "Custom               ";
            default: return "Undefined            ";
        }
    }
    const std::string& name = ModeNames(rec.iMeasurementType);
    if (name.rfind("Single", 0) == 0 && rec.IsSolvane()) return PadCut("Single-" + AsLinear(&rec)->Mode, 21);
    return name;
}

// "dd/mm/yy" of a stored d/m/y date text; other texts as stored.
std::string DayMonthYear(const std::string& text) {
    int d = 0, m = 0, y = 0;
    char tail = 0;
    // The trailing %c catches text after the year: it raises the count to 4, and the input is
    // returned as stored. "3/7/2024" gives 3 and becomes "03/07/24", while "5/13/2024" fails the
    // month check and stays as it is.
    if (std::sscanf(text.c_str(), "%d/%d/%d%c", &d, &m, &y, &tail) != 3 || d < 1 || d > 31 || m < 1 || m > 12 || y < 0)
        return text;
    return TwoDigits(d) + "/" + TwoDigits(m) + "/" + TwoDigits(y % 100);
}

}  // namespace

void DisplaySummaryText(AppState& state) {
    RichText& box = state.view.Display.rtfSummary;
    // The oldest meters' folders have no summary; keeping the last one would show another record's text.
    if (IsLegacyFolder(state)) {
        box.Clear();
        return;
    }
    // Without a group the count is 0, so the test below turns down every position and
    // SelectedRecord cannot throw here.
    const int count = state.workspace.currentGroup() ? state.workspace.currentGroup()->Measurements.Count() : 0;
    if (state.workspace.currentMeasurementIndex() < 1 || state.workspace.currentMeasurementIndex() > count) {
        box.Clear();
        return;
    }
    MeasurementBase& rec = SelectedRecord(state);
    std::string range, accelerometer, duration, calibration, serial, firmware;
    if (auto* a8 = AsA8(&rec)) {
        range = a8->RangeStr.empty() ? A8RangeText(*a8) : a8->RangeStr;
        accelerometer = a8->AccelerometerStr;
        duration = std::to_string(a8->ElapsedTime) + " Seconds";
        calibration = a8->FactoryCalDate.FormDate();
        serial = SixDigits(a8->SerialNumber);
        // The version is stored in hundredths: 215 is shown as 2.15, with the edition's decimal
        // separator.
        firmware = FormatFixedNumber(a8->VersionNumber / 100.0, 2, false, state.edition.DecimalSeparator,
                                     state.edition.ThousandsSeparator);
    } else {
        auto& lin = *AsLinear(&rec);
        // The grid's Range cell reports such an accelerometer; the log information stays readable.
        try {
            range = LinearRangeText(lin);
        } catch (const std::out_of_range&) {
            range.clear();
        }
        accelerometer = SensitivityLabels(lin.Accelerometer);
        duration = lin.MeasurePeriod.FormTime(true);
        calibration = DayMonthYear(lin.CalibrationDue);
        serial = lin.SerialNumber;
        firmware = lin.VersionNumber;
    }
    const std::string rule(83, '_');
    const std::string heading = "  Log Information: ";
    std::string t = heading + "\n\n";
    // Each line starts with a tab and separates its fields with tabs, so the columns fall on the
    // tab stops set below.
    t += "\tMode: " + ModeText(rec) + "\tRecord: " + rec.UserRecord + "\tStart Time: " + rec.StartTime.FormTime(false) + "\t\n";
    t += "\tRange: " + range + "\tEmployee: " + rec.Employee + "\tStart Date: " + rec.StartDate.FormDate() + "\n";
    t += "\tAccelerometer: " + accelerometer + "\tTool: " + rec.Tool + "\tLog Duration: " + duration + "\n";
    t += "\tIntegration: " + IntegrationNames(rec.Metric) + "\tLocation: " + rec.Location + "\tUnits: " + UnitsText(rec) + "\n";
    // Must be taken before the rule is appended: the size is the offset of the coming tab, and one
    // more is the first underscore, counted from 0.
    const std::size_t ruleAt = t.size() + 1;
    t += "\t" + rule + "\n\n";
    t += "\tInstrument: " + rec.Instrument + "\tFactory Calibration Due: " + calibration + "\n";
    t += "\tSerial Number: " + serial + "\tFirmware Version Number:  " + firmware + "\n";

    // Hidden only while written: a record whose texts cannot be read leaves the previous text showing.
    box.Visible = false;
    box.Text = std::move(t);
    // The first span starts at the second blank of the heading; its 20 characters cover the
    // remaining 18 of the heading and both line breaks. The second covers just the rule.
    box.Spans = {{1, 20, true, 2, std::nullopt}, {ruleAt, rule.size(), false, 0, kBlue}};
    // Tab stops are set only when the box does not already have four.
    if (box.TabStops.size() != 4) box.TabStops = {500, 3500, 6500, 9500};
    box.Visible = true;
}

}  // namespace jx

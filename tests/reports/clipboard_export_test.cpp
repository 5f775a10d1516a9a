/*
 * Checks what the copy commands put on the clipboard, comparing whole strings down to the tabs and
 * CR LF. The first tests build groups, records or locations in the CellFixture state and call the
 * text functions directly. The last test sets view kind, tab and selected node, then follows
 * CopyCurrentView, CopyViewText and CopyLogInformation into a recording clipboard. Its steps share
 * one state and one clipboard, so their order matters.
 */
#include <optional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "analysis/cell_fixture.h"
#include "controls/chart_model.h"
#include "controls/grid_model.h"
#include "model/location.h"
#include "platform/clipboard.h"
#include "reports/clipboard_export.h"
#include "state/measurement_view_model.h"

using namespace jx;
using jx::test::CellFixture;

namespace {
// Loads field numbers into column list 1 of a mode, from which the clipboard text takes its
// columns. A negative number is an entry that is hidden: "1,14,19,-2" gives three columns.
void SetClipboardList(AppState& s, int mode, const std::string& stored) {
    s.ColumnLists.LoadStoredText(mode, 1, stored, s.catalogue.Size(mode));
}
}  // namespace

TEST_F(CellFixture, CalculatorTextWithTotals) {
    MakeGroup(false, "12/03/24");
    AddLinear(1, 2.5, 0, 0);
    AddLinear(1, 1, 0, 0);
    SetClipboardList(state, 1, "1,14,19,-2");  // No, Ai(8), Exposure Points
    // Headings end in a tab, record lines do not, and the totals line ends in a tab without a line
    // break. The total is sqrt(2.5² + 1²) = 2.69 and the points are 101 + 17 = 118.
    EXPECT_EQ(MeasurementViewClipboardText(state, prompts, 0),
              "12/03/24\r\n"
              "No\tAi(8)\tExposure Points\t\r\n"
              "\r\n"
              "1\t2.50\t101\r\n"
              "2\t1.00\t17\r\n"
              "\t2.69\t118\t");

    // In imperial units the A(8) figures convert, the points total does not.
    for (int i = 1; i <= 2; ++i) state.workspace.currentGroup()->Measurements(i).Units = 1;
    // The factor is 3.2808: 2.5 becomes 8.20, 1 becomes 3.28 and the total 2.6926 becomes 8.83.
    EXPECT_EQ(MeasurementViewClipboardText(state, prompts, 0),
              "12/03/24\r\nNo\tAi(8)\tExposure Points\t\r\n\r\n1\t8.20\t101\r\n2\t3.28\t17\r\n\t8.83\t118\t");
}

TEST_F(CellFixture, CalculatorTextWithoutTotalsEndsAfterTheRecords) {
    MakeGroup(false, "Tool");
    AddLinear(3, 1, 0, 0).Note = "drill";
    SetClipboardList(state, 3, "1,5");
    // A nonzero total is planted so that a totals line printed by mistake would show up in the
    // text.
    state.view.GroupTotals.TotalPoints = 55;  // left over from an earlier fill
    EXPECT_EQ(MeasurementViewClipboardText(state, prompts, 0), "Tool\r\nNo\tNote\t\r\n\r\n1\tdrill\r\n");

    // Unlike a hidden entry at the end of the list, a negative first entry also suppresses the
    // positive 5 after it. The four line breaks left over end the name, the empty headings, the
    // blank line and the record's empty line.
    state.ColumnLists.At(3, 1) = {-1, 5};  // first entry hidden: no columns
    EXPECT_EQ(MeasurementViewClipboardText(state, prompts, 0), "Tool\r\n\r\n\r\n\r\n");
}

TEST_F(CellFixture, VdvCalculatorTextMapsEachA8RecordsChannels) {
    MakeGroup(true, "A8");
    auto& a = AddA8(2);
    // The channels hold different values so that the mapping shows: X must give 2, the value of
    // channel 1, and not 1, the value of channel 0.
    a.VDV = {1, 2, 3};
    a.Axis = {1, 0, 2};  // X is channel 1
    a.VDVDominantAxis = 2;
    a.ElapsedTime = a.ExposureTime = 3600;
    a.EnableVDV = 1;
    auto& b = AddA8(2);
    b.VDV = {4, 5, 6};
    b.Axis = {0, 1, 2};
    b.VDVDominantAxis = 4;
    b.ElapsedTime = 3600;
    b.ExposureTime = 16 * 3600;  // shift VDV 4 · 16^0.25 = 8
    SetClipboardList(state, 5, "1,6,13");  // No, X (vdv), Shift VDV
    // The total of 2.00 is the first record's shift VDV alone. EnableVDV was set here only on that
    // record; the second one's 8.00 stands in its own line but does not enter the total.
    EXPECT_EQ(MeasurementViewClipboardText(state, prompts, 1),
              "A8\r\nNo\tX (vdv)\tShift VDV\t\r\n\r\n1\t2.00\t2.00\r\n2\t4.00\t8.00\r\n\t\t2.00\t");
}

TEST_F(CellFixture, CalculatorTextOfAnEmptyGroupAndBadRequests) {
    auto& g = MakeGroup(false, "Empty");
    // With no records to go by, the group's own type selects the column list, so it is set by
    // hand.
    g.iMeasurementType = 3;
    SetClipboardList(state, 3, "1,5");
    EXPECT_EQ(MeasurementViewClipboardText(state, prompts, 0), "Empty\r\nNo\tNote\t\r\n\r\n");
    EXPECT_THROW(MeasurementViewClipboardText(state, prompts, 2), std::invalid_argument);
    g.iMeasurementType = 0;
    EXPECT_THROW(MeasurementViewClipboardText(state, prompts, 0), std::invalid_argument);
    state.workspace.ShowGroup(nullptr);
    EXPECT_THROW(MeasurementViewClipboardText(state, prompts, 0), std::logic_error);
}

namespace {

// Keeps the last values handed over instead of touching the system clipboard. SetText() replaces
// only the text and Clear() leaves the chart, so a test that must see a fresh chart resets `chart`
// itself first.
class RecordingClipboard : public Clipboard {
public:
    void Clear() override {
        text.clear();
        picture.reset();
        ++clears;
    }
    void SetText(const std::string& t) override { text = t; }
    void SetTextAndPicture(const std::string& t, const PictureName& p) override {
        text = t;
        picture = p;
    }
    void SetTextAndChart(const std::string& t, const ChartModel& c) override {
        text = t;
        chart = c;
    }
    std::string Text() override { return text; }
    std::string text = "earlier";
    std::optional<ChartModel> chart;
    std::optional<PictureName> picture;
    int clears = 0;
};

// Three readings that differ in time, value (1.5, 3.0, 4.5) and type, so that a row in the output
// can be traced to its reading. Only the second is not included.
Location MakeLocation() {
    Location location;
    location.Name = "Pump 4";
    const char* types[] = {"ACC", "VEL", "DIS"};
    for (int i = 1; i <= 3; ++i) {
        auto& d = location.LocationDatas.Add();
        d.Number = static_cast<int16_t>(i);
        d.SampleDate = {5, 3, 24};
        d.SampleTime.Hour = 9;
        d.SampleTime.Minute = static_cast<int16_t>(i);
        d.Value = 1.5f * static_cast<float>(i);
        d.Detector = "RMS";
        d.Filter = "10-1k";
        d.xType = types[i - 1];
        d.Include = i == 2 ? "N" : "Y";
    }
    return location;
}

}  // namespace

TEST_F(CellFixture, LocationTableTextHasEveryValueInUm) {
    // The reading once at position 2 was deleted: the list no longer holds it.
    Location location = MakeLocation();
    // After the removal, position 2 holds the former third reading, which is why the second line
    // shows 09:03, 4.50 and DIS. Its number is set by hand to match.
    location.LocationDatas.Remove(2);
    location.LocationDatas(2).Number = 2;
    EXPECT_EQ(LocationTableClipboardText(state, location),
              "Pump 4\r\nNo\tDate\tTime\tUnit\tDetector\tFilter\tType\tInc\r\n\r\n"
              "1\t05/03/24\t09:01\t1.50um\tRMS\t10-1k\tACC\tYes\r\n"
              "2\t05/03/24\t09:03\t4.50um\tRMS\t10-1k\tDIS\tYes\r\n");
    EXPECT_NE(LocationTableClipboardText(state, MakeLocation()).find("\t3.00um\tRMS\t10-1k\tVEL\tNo\r\n"),
              std::string::npos);
}

TEST_F(CellFixture, HistoryTextOfFiveSamples) {
    MakeGroup(false, "G");
    auto& rec = AddLinear(1, 1, 0, 0);
    rec.StartTime.Hour = 23;
    rec.StartTime.Minute = 59;
    rec.StartTime.Second = 30;
    rec.HistoryInterval = 15;
    for (int i = 1; i <= 5; ++i) {
        auto& s = rec.TimeHistory.Add();
        // X and Y stand 3 to 4 so that the vector sum is a round 5 per step. Sample 1 gets no
        // line: the first line is sample 2 with sqrt(6² + 8²) = 10, and five samples give four
        // lines.
        s.AEqAverageX = 3.0f * static_cast<float>(i);
        s.AEqAverageY = 4.0f * static_cast<float>(i);
        s.AmaxZ = 9;
    }
    state.workspace.SelectMeasurement(1);
    std::string text;
    DisplayTimeHistoryClipboard(state, text);
    // The first line one interval after the start; the vector sum of the equivalent levels; midnight wraps.
    EXPECT_EQ(text,
              "Time\tX\tY\tZ\tVector Sum\r\n"
              "23:59:45\t6.00\t8.00\t0.00\t10.00\t\r\n"
              "00:00:00\t9.00\t12.00\t0.00\t15.00\t\r\n"
              "00:00:15\t12.00\t16.00\t0.00\t20.00\t\r\n"
              "00:00:30\t15.00\t20.00\t0.00\t25.00\t\r\n");

    // The maximum levels have no vector sum; a single-axis record has X only.
    state.view.Display.HistoryDisplayIndex = 1;
    DisplayTimeHistoryClipboard(state, text);
    // The heading line takes 12 characters, so a search from 20 starts inside the first data line
    // and finds its end.
    EXPECT_EQ(text.substr(0, text.find("\r\n", 20) + 2), "Time\tX\tY\tZ\r\n23:59:45\t0.00\t0.00\t9.00\t\r\n");
    rec.iMeasurementType = 3;
    DisplayTimeHistoryClipboard(state, text);
    EXPECT_EQ(text.substr(0, text.find("\r\n", 10) + 2), "Time\tX\r\n23:59:45\t0.00\t\r\n");
}

TEST_F(CellFixture, GridTextsAndTheCopyCommands) {
    GridModel alarms;
    alarms.SetCols(2);
    alarms.SetRows(2);
    alarms.SetTextMatrix(0, 1, "Rigid");
    alarms.SetTextMatrix(1, 0, "Group 1");
    alarms.SetCellBackColor(1, 1, kOrange);
    alarms.SetCellBackColor(1, 0, kBlue);
    // With the flag set, the empty orange cell is written as "Warning"; the blue cell has text and
    // keeps it. Without the flag the orange cell stays empty.
    EXPECT_EQ(GridClipboardText(alarms, true), "\tRigid\t\r\nGroup 1\tWarning\t\r\n");
    EXPECT_EQ(GridClipboardText(alarms, false), "\tRigid\t\r\nGroup 1\t\t\r\n");

    MakeGroup(false, "Tool");
    AddLinear(3, 1, 0, 0);
    state.workspace.SelectMeasurement(1);
    SetClipboardList(state, 3, "1");
    state.view.CurrentViewKind = 20;
    state.view.Display.gridAlarms = alarms;
    RecordingClipboard clipboard;
    state.view.Display.SelectedTab = kTabAlarms;
    CopyCurrentView(state, prompts, clipboard);
    EXPECT_EQ(clipboard.text, "\tRigid\t\r\nGroup 1\tWarning\t\r\n");
    state.view.Display.SelectedTab = kTabCalculator;
    CopyViewText(state, prompts, clipboard, "SetupMeasurementDisplay");
    EXPECT_EQ(clipboard.text, "Tool\r\nNo\t\r\n\r\n1\r\n");

    // The chart tabs copy their chart: its picture and its data, nothing added.
    ChartModel& history = state.view.Display.chartHistory;
    history.rowLabels = {"08:00:00", "08:00:30"};
    history.series = {{"x-axis", std::nullopt, {1.5, 2.5}}};
    history.footnote = "not copied";
    state.view.Display.SelectedTab = kTabHistoryGraph;
    CopyCurrentView(state, prompts, clipboard);
    EXPECT_EQ(clipboard.text, history.DataText());
    ASSERT_TRUE(clipboard.chart.has_value());
    EXPECT_EQ(*clipboard.chart, history);
    state.view.Display.SelectedTab = kTabTrend;
    // The clipboard still holds the history chart here, so a tab that copied nothing would be
    // noticed.
    CopyCurrentView(state, prompts, clipboard);
    EXPECT_EQ(*clipboard.chart, state.view.Display.chartTrend);

    // The location and octave views: the chart copy adds the footnote after the data; the table
    // view copies the "LOGTABLE" text; a view without chart or table copies nothing.
    state.view.Chart1 = history;
    state.view.Chart1.footnote = "Type: VEL";
    for (const int kind : {1, 2, 3}) {
        state.view.CurrentViewKind = static_cast<int16_t>(kind);
        // Without the reset, the chart from the previous copy would satisfy the check below.
        clipboard.chart.reset();
        CopyCurrentView(state, prompts, clipboard);
        EXPECT_EQ(clipboard.text, history.DataText() + "\r\n\r\nType: VEL") << kind;
        ASSERT_TRUE(clipboard.chart.has_value()) << kind;
        EXPECT_EQ(clipboard.chart->footnote, "Type: VEL");
    }
    // The folder's list takes ownership and `shown` refers to the object inside it. Node kind "R"
    // with position 1 then makes it the current location.
    Location& shown = state.workspace.currentFolder()->Locations->Add(std::make_unique<Location>(MakeLocation()));
    state.workspace.SetNodeKind("R");
    state.workspace.SetNodePosition(1);
    state.view.CurrentViewKind = 10;
    CopyCurrentView(state, prompts, clipboard);
    EXPECT_EQ(clipboard.text, LocationTableClipboardText(state, shown));
    state.view.CurrentViewKind = 9;
    clipboard.text = "kept";
    CopyCurrentView(state, prompts, clipboard);
    EXPECT_EQ(clipboard.text, "kept");
    state.view.CurrentViewKind = 20;
    // The folder still holds its location, but with this node kind none is current, which leads to
    // the message expected below.
    state.workspace.SetNodeKind("E");

    // A failure is shown with the critical icon.
    prompts.ExpectMsgBox("no current location");
    CopyViewText(state, prompts, clipboard, "LOGTABLE");
    EXPECT_EQ(prompts.shown.back().style, MsgOkOnly | MsgCritical);
    const Location location = MakeLocation();
    // A location passed in is used directly, so the copy works although there is still no current
    // one.
    CopyViewText(state, prompts, clipboard, "LOGTABLE", &location);
    EXPECT_EQ(clipboard.text.substr(0, 8), "Pump 4\r\n");

    // The log information: CR LF lines and the tool picture, or no picture without one (not the
    // window's placeholder).
    state.view.Display.rtfSummary.Text = "  Log Information: \n\n\tMode: X\n";
    CopyLogInformation(state, clipboard);
    EXPECT_EQ(clipboard.text, "  Log Information: \r\n\r\n\tMode: X\r\n");
    EXPECT_FALSE(clipboard.picture);
    state.view.Display.ToolPicturePath = "/img/saw.jpg";
    CopyLogInformation(state, clipboard);
    EXPECT_EQ(clipboard.picture->path, "/img/saw.jpg");
    EXPECT_FALSE(clipboard.picture->builtIn);
}

// The measurement view filled for a group, with no window: grids, totals, colours, tabs,
// selection, tool picture, summary, cumulative and alarm grids.
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "analysis/alarm_view.h"
#include "analysis/measurement_view.h"
#include "cell_fixture.h"
#include "model/codes.h"
#include "model/name_tables.h"
#include "reports/clipboard_export.h"

namespace jx::test {
namespace {

// Builds small groups of records by hand, fills the measurement view from them and checks the
// resulting grids, tabs, colours and texts. A test adds records through the fixture, sets their
// fields and calls Show, which rebuilds the display; a later change to a record is seen only after
// another Show. Results are read from the one display object in the shared state, so references
// taken to its grids or summary follow later rebuilds. Messages must be scripted before the Show
// that raises them. The alarm thresholds are also checked directly, without a view.
class SetPictures : public PictureProbe {
public:
    bool CanLoad(const std::string& path) override { return present.count(path) > 0; }
    std::set<std::string> present;
};

class MeasurementViewTest : public CellFixture {
protected:
    // Index 0 means that no record is selected, and record 1 is then taken. An existing selection
    // is kept, so a test can choose a record first and have it survive the redisplay.
    void Show(int tab = 0, int keep = 0) {
        state.workspace.SelectMeasurement(state.workspace.currentMeasurementIndex() ? state.workspace.currentMeasurementIndex() : 1);
        SetupMeasurementDisplay(state, services, tab, keep);
    }
    GridModel& Grid(int tab) { return state.view.Display.gridCalculator[static_cast<std::size_t>(tab)]; }
    // Hand-arm records whose points (8 h, X only) are 50, 150 and 450.
    void ThreeHavRecords() {
        MakeGroup(false).iMeasurementType = 1;
        // Points are (x / 2.5)^2 * 100, taken up to a whole number: 1.76 gives 49.6 and so 50,
        // 3.055 gives 149.3 and so 150, 5.3 gives 449.4 and so 450.
        for (double x : {1.76, 3.055, 5.3}) AddLinear(1, x, 0, 0);
    }
    SetPictures pictures;
    ViewServices services{prompts, pictures};
};

TEST_F(MeasurementViewTest, ExposurePointsAreColouredAndTotalled) {
    ThreeHavRecords();
    Show();
    GridModel& g = Grid(0);
    const int col = g.ColumnOf("Exposure Points");
    ASSERT_GT(col, 0);
    ASSERT_EQ(g.Rows(), 5);  // heading, three records, totals
    EXPECT_EQ(g.FixedRows, 1);
    // The last pair is the totals row: 50 + 150 + 450 = 650, coloured by the same thresholds as a
    // single record.
    const std::vector<std::pair<std::string, Rgb>> expected = {
        {"50", kLightGreen}, {"150", kOrange}, {"450", kRed}, {"650", kRed}};
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(g.TextMatrix(r, col), expected[static_cast<std::size_t>(r - 1)].first) << r;
        EXPECT_EQ(g.CellBackColor(r, col), expected[static_cast<std::size_t>(r - 1)].second) << r;
    }
    // Totals row: only the total-bearing columns are written.
    EXPECT_EQ(g.TextMatrix(4, g.ColumnOf("No")), "");
    EXPECT_NE(g.TextMatrix(4, g.ColumnOf("Ai(8)")), "");
    // Selected record's row up to the column before the points.
    EXPECT_EQ(std::tie(g.Row, g.Col, g.RowSel, g.ColSel), std::make_tuple(1, 0, 1, col - 1));
    EXPECT_EQ(g.Highlight, GridModel::HighLight::Always);
    EXPECT_EQ(state.view.CurrentViewKind, 20);
    // Field numbers start at 1 while the list of fields is indexed from 0, hence the subtraction.
    EXPECT_EQ(g.ColWidth(col), state.catalogue.Fields(1).at(static_cast<std::size_t>(
                                   state.catalogue.FieldNumber(1, "Exposure Points") - 1)).width);
}

TEST_F(MeasurementViewTest, WholeBodyThresholdsAndExcludedRecords) {
    MakeGroup(false).iMeasurementType = 2;
    // The whole-body divisor is 0.5: (1.06 / 0.5)^2 * 100 = 449.4, shown as 450. The same points
    // are red for hand-arm but still orange here, as whole-body red starts at 529.
    AddLinear(2, 0, 0, 1.06);  // 450 points
    Show();
    const int col = Grid(0).ColumnOf("Exposure Points");
    ASSERT_GT(col, 0);
    EXPECT_EQ(Grid(0).TextMatrix(1, col), "450");
    EXPECT_EQ(Grid(0).CellBackColor(1, col), kOrange);

    // Every record excluded: nothing accumulates, so there is no totals row.
    state.workspace.currentGroup()->Measurements(1).Include = "N";
    Show();
    // The heading and the record itself remain: an excluded record is still listed, it just adds
    // nothing to a total.
    EXPECT_EQ(Grid(0).Rows(), 2);
}

TEST_F(MeasurementViewTest, SelectingTheTotalsRowSelectsTheLastRecord) {
    ThreeHavRecords();
    Show();
    GridSelectionChanged(state, services, 0, 4, 4);
    EXPECT_EQ(state.workspace.currentMeasurementIndex(), 3);
    // The Calculator grid kept its content; the summary follows the record.
    EXPECT_EQ(Grid(0).Rows(), 5);
    EXPECT_EQ(Grid(0).Row, 3);  // the last record's row is selected instead
    // While the logic moves the selection itself, reports are ignored.
    state.view.Display.SelectionSuppressed = true;
    GridSelectionChanged(state, services, 0, 1, 1);
    EXPECT_EQ(state.workspace.currentMeasurementIndex(), 3);
    state.view.Display.SelectionSuppressed = false;
    // The selection runs upwards, from row 3 to row 1. The range comes back in ascending order, so
    // removal takes records 1 to 3.
    GridSelectionChanged(state, services, 0, 3, 1);
    EXPECT_EQ(SelectedRecordRange(state), std::make_pair(1, 3));
    RemoveSelectedRecords(state);
    EXPECT_EQ(state.workspace.currentGroup()->Measurements.Count(), 0);
}

TEST_F(MeasurementViewTest, RemovingRecordsRenumbersTheRest) {
    ThreeHavRecords();
    AddLinear(1, 1, 0, 0);
    Show();
    // Takes records 2 and 3 out of four. Old records 1 and 4 stay and are numbered 1 and 2, so
    // that a record's number matches its position again.
    GridSelectionChanged(state, services, 0, 2, 3);
    RemoveSelectedRecords(state);
    auto& list = state.workspace.currentGroup()->Measurements;
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list(1).Number, 1);
    EXPECT_EQ(list(2).Number, 2);
}

TEST_F(MeasurementViewTest, TabVisibilityRules) {
    auto& r = AddLinear(2, 0.1, 0.1, 0.1);
    state.workspace.currentFolder()->Name = "Download 1";
    Show();
    // A reference, so the later checks see the flags of the latest Show.
    auto& tabs = state.view.Display.TabVisible;
    EXPECT_EQ(tabs, (std::array<bool, 7>{true, false, true, false, false, false, false}));

    // Together with the second record below, these settings turn on tabs 1, 3 and 4. Tab 5 stays
    // off in spite of two records, because they are not single-axis ones.
    r.EnableVDV = 1;
    r.HistoryLength = 10;
    AddLinear(2, 0.1, 0.1, 0.1);
    Show();
    EXPECT_EQ(tabs, (std::array<bool, 7>{true, true, true, true, true, false, false}));
    EXPECT_EQ(state.view.Display.HistoryDisplayChoices, (std::vector<std::string>{"AEq", "Amax"}));
    EXPECT_GT(Grid(1).Rows(), 1);

    // Oldest meters: no cumulative tab and no summary (not the previous record's).
    ASSERT_FALSE(state.view.Display.rtfSummary.Text.empty());
    // The folder name decides here, not the record's instrument; the model is recognised in lower
    // case and behind other text.
    state.workspace.currentFolder()->Name = "site kt4401";
    state.workspace.SelectMeasurement(2);
    Show();
    EXPECT_FALSE(tabs[2]);
    // The text was not empty before this Show, so an empty one proves that it was cleared rather
    // than left unfilled.
    EXPECT_EQ(state.view.Display.rtfSummary.Text, "");

    // A single-axis model in machine mode has the Alarms tab; two single-axis records the trend.
    state.workspace.currentFolder()->Name = "Machines";
    for (int k = 1; k <= 2; ++k) {
        // The cast result is used without a null check, which holds because both records were
        // added as linear ones.
        auto& m = *AsLinear(&state.workspace.currentGroup()->Measurements(k));
        m.iMeasurementType = 3, m.Instrument = "Solvane KT4410S", m.Mode = "Machine";
    }
    Show();
    EXPECT_TRUE(tabs[5]);
    EXPECT_TRUE(tabs[6]);
}

TEST_F(MeasurementViewTest, MissingToolPictureIsReplacedByTheDefault) {
    auto& r = AddLinear(1, 3, 0, 0);
    state.prefs.ImagePath = "/pics";
    // Set to saved first, so the check further down can show that replacing the picture marks the
    // file as changed.
    state.workspace.currentFolder()->File->DataSaved = true;
    r.Image = "drill.jpg";
    pictures.present.insert("/pics/drill.jpg");
    Show();
    EXPECT_EQ(state.view.Display.ToolPicturePath, "/pics/drill.jpg");

    r.Image = "gone.jpg";
    prompts.ExpectMsgBox("An Error Occurred Locating the Image: -\r\n\r\n/pics/gone.jpg\r\n\r\nReplacing measurement with the default image.");
    Show();
    EXPECT_EQ(prompts.shown.back().title, "Image File not found");
    // The record's own field is cleared, not just the display. That is why the last Show finds
    // nothing to look up and raises no second message.
    EXPECT_EQ(r.Image, "");
    EXPECT_EQ(state.view.Display.ToolPicturePath, "");
    EXPECT_FALSE(state.workspace.currentFolder()->File->DataSaved);
    Show();  // asked once only
}

TEST_F(MeasurementViewTest, ImageFolderRule) {
    struct Case { const char* data; const char* image; const char* folder; };
    // A leading backslash makes the image path relative to the data path. The two are joined with
    // exactly one separator whether the data path ends in a slash, a backslash or neither, and
    // backslashes turn into slashes. A path without that backslash is used alone, and an empty one
    // gives "/".
    for (const Case& c : {Case{"/d/", "\\Images", "/d/Images/"}, Case{"/d", "\\Images\\", "/d/Images/"}, Case{"/d\\", "\\My Pics", "/d/My Pics/"},
                          Case{"/d/", "/opt/pics", "/opt/pics/"}, Case{"/d/", "", "/"}}) {
        state.prefs.DataPath = c.data;
        state.prefs.ImagePath = c.image;
        EXPECT_EQ(ImageFolder(state.prefs), c.folder) << c.data << " " << c.image;
    }
}

TEST_F(MeasurementViewTest, AFailureAbandonsTheBuildWithItsMessage) {
    AddLinear(1, 3, 0, 0).Accelerometer = 99;  // no sensitivity text for it
    prompts.ExpectMsgBox("occured in Routine SetupMeasurementDisplay.\r\nCalculations abandoned");
    Show();
    // The message starts with "Error - " and ends with the scripted text; the cause in between is
    // not pinned down.
    EXPECT_EQ(prompts.shown.back().prompt.rfind("Error - ", 0), 0u);
}

TEST_F(MeasurementViewTest, ASummaryThatFailsKeepsThePreviousTextOnScreen) {
    // The first record is valid, so there is a summary on screen before the second record makes
    // the build fail.
    AddLinear(1, 3, 0, 0).UserRecord = "Good";
    AddLinear(1, 3, 0, 0).Accelerometer = 99;  // no sensitivity text for it
    Show();
    const RichText& box = state.view.Display.rtfSummary;
    ASSERT_NE(box.Text.find("Record: Good"), std::string::npos);
    prompts.ExpectMsgBox("occured in Routine SetupMeasurementDisplay.\r\nCalculations abandoned");
    state.workspace.SelectMeasurement(2);
    Show();
    EXPECT_TRUE(box.Visible);
    EXPECT_NE(box.Text.find("Record: Good"), std::string::npos);
}

TEST_F(MeasurementViewTest, SummaryTextOfALinearRecord) {
    auto& r = AddLinear(1, 3, 0, 0);
    r.UserRecord = "R1", r.Employee = "Smith", r.Tool = "Drill", r.Location = "Yard";
    r.Instrument = "Solvane KT4400", r.SerialNumber = "1234", r.VersionNumber = "2.10", r.CalibrationDue = "1/2/2025";
    r.StartTime.Hour = 9, r.StartTime.Minute = 5;
    // Dates are printed with two digits for each part: {3, 4, 24} becomes 03/04/24, and the
    // calibration text 1/2/2025 becomes 01/02/25. A period of 30 minutes is written out as
    // 00:30:00.
    r.StartDate = {3, 4, 24};
    r.MeasurePeriod.Minute = 30;
    Show();
    const RichText& box = state.view.Display.rtfSummary;
    const std::string rule(83, '_');
    EXPECT_EQ(box.Text,
              "  Log Information: \n\n"
              "\tMode: Hand-Arm Vibration   \tRecord: R1\tStart Time: 09:05\t\n"
              "\tRange: " + LinearRangeText(r) + "\tEmployee: Smith\tStart Date: 03/04/24\n"
              "\tAccelerometer: " + SensitivityLabels(0) + "\tTool: Drill\tLog Duration: 00:30:00\n"
              "\tIntegration: " + IntegrationNames(2) + "\tLocation: Yard\tUnits: Metric\n"
              "\t" + rule + "\n\n"
              "\tInstrument: Solvane KT4400\tFactory Calibration Due: 01/02/25\n"
              "\tSerial Number: 1234\tFirmware Version Number:  2.10\n");
    ASSERT_EQ(box.Spans.size(), 2u);
    // Span offsets count from 0 in the text. The heading line is 19 characters long, so 20
    // characters from offset 1 run from the second leading space through both line breaks.
    EXPECT_EQ(box.Spans[0].start, 1u);
    EXPECT_EQ(box.Spans[0].length, 20u);
    EXPECT_TRUE(box.Spans[0].bold);
    EXPECT_EQ(box.Spans[0].sizeDelta, 2);
    EXPECT_EQ(box.Text.substr(box.Spans[1].start, box.Spans[1].length), rule);
    EXPECT_EQ(box.Spans[1].colour, kBlue);
    EXPECT_EQ(box.TabStops, (std::vector<int>{500, 3500, 6500, 9500}));
    EXPECT_TRUE(box.Visible);
}

TEST_F(MeasurementViewTest, CumulativeGridsOfLinearAndA8Records) {
    auto& r = AddLinear(1, 3, 0, 0);
    r.AEQAverage = {1.5, 2.5, 3.5};
    Show();
    // Tabs 2 and 6 each have a cumulative grid of their own, and both must be filled with the same
    // content.
    for (int tab : {2, 6}) {
        const GridModel& g = state.view.Display.gridCumulative[static_cast<std::size_t>(tab)];
        // Heading, filter and three parameter rows; one label column and one column for each axis.
        ASSERT_EQ(g.Rows(), 5);
        ASSERT_EQ(g.Cols(), 4);
        EXPECT_EQ(g.TextMatrix(0, 3), "Z");
        EXPECT_EQ(g.TextMatrix(1, 0), "Filter");
        EXPECT_EQ(g.TextMatrix(2, 0), ParameterNames(0, 2));
        EXPECT_EQ(g.TextMatrix(2, 2), "2.50");
        EXPECT_EQ(g.TextMatrix(4, 0), "Pmax");
        EXPECT_EQ(g.ColWidth(0), 2500);
    }

    // Empties the workspace and drops the group on show, so the A8 record below is displayed
    // without the linear one.
    state.workspace.RemoveAllFolders();
    state.workspace.ShowGroup(nullptr);
    auto& a = AddA8(2);
    // Axis gives the axis of each channel: channel 0 is Z, 1 is X and 2 is Y. The values are
    // stored by channel but shown by axis, so AEq appears as 0.10, 0.20, 0.30 under X, Y, Z.
    a.EnableVDV = 1, a.BandPass = 1, a.Axis = {2, 0, 1};
    a.AEq = {0.3, 0.1, 0.2};
    Show();
    const GridModel& g = state.view.Display.gridCumulative[2];
    ASSERT_EQ(g.Rows(), 5);  // heading, filter, AEq, Peak, VDV
    EXPECT_EQ(g.TextMatrix(1, 3), "Wk/b");
    // Channel 0 holds Z, so X is channel 1.
    EXPECT_EQ(g.TextMatrix(2, 1), "0.10");
    EXPECT_EQ(g.TextMatrix(2, 3), "0.30");
    EXPECT_EQ(g.TextMatrix(4, 0), ParameterNames(2, 3));
    EXPECT_EQ(state.view.Display.AlarmCaption, "Whole Body Alarm");
    // The caption is set although this record has no graded cells, so caption and grid must be
    // checked apart.
    EXPECT_EQ(state.view.Display.gridAlarms.Rows(), 0);
}

TEST(AlarmGradesTest, ThresholdsOfEveryKind) {
    // Flattens the table row by row and skips the text cells, so an expected list reads the grades
    // left to right, top to bottom.
    auto grades = [](int kind, double v) {
        std::vector<int> out;
        for (const auto& row : AlarmGrades(kind, v))
            for (const auto& cell : row)
                if (!cell.isText) out.push_back(cell.grade);
        return out;
    };
    struct Case { int kind; double v; std::vector<int> expected; };
    // Grades run from 0 to 3. For kind 1 the order is group 1 rigid, group 1 other mounting, then
    // the same for group 2, so 3.0 gives 1, 0, 2, 1. Kind 4 goes from 0 at 0.99 straight to 2 at
    // 1, which shows that the limit itself belongs to the higher grade. Kind 0 yields no cells.
    const Case cases[] = {
        {1, 3.0, {1, 0, 2, 1}},  {1, 7.1, {3, 2, 3, 3}},   {1, 2.29, {0, 0, 1, 0}}, {1, 11, {3, 3, 3, 3}},
        {2, 4.0, {2, 1, 1, 0}},  {2, 9.5, {3, 3, 3, 3}},   {2, 2.4, {0, 0, 0, 0}},
        {3, 49.9, {0}},          {3, 80, {2}},             {3, 130, {3}},
        {4, 0.99, {0}},          {4, 1, {2}},              {4, 2, {3}},
        {5, 1.0, {2, 2, 1, 0, 0}}, {5, 30, {3, 3, 3, 3, 3}}, {5, 0.1, {0, 0, 0, 0, 0}},
        {0, 100, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(grades(c.kind, c.v), c.expected) << c.kind << " " << c.v;
    const auto machine = AlarmGrades(1, 0);
    EXPECT_EQ(machine[0][1].text, "Mounting = Rigid");
    EXPECT_EQ(machine[2][0].text, "Group 2");
    EXPECT_EQ(AlarmGrades(5, 0)[5][0].text, "5000-10000");
}

TEST_F(MeasurementViewTest, AlarmViewByModeAndIntegration) {
    auto& r = AddLinear(3, 0, 0, 0);
    r.Instrument = "Solvane KT4410S";
    struct Case { const char* mode; int metric; const char* caption; int rows, fixedRows, markers; };
    // Metric 0 selects displacement, 1 velocity and 2 acceleration. There is one marker for each
    // graded cell: two groups by two mountings give 4, the five bearing bands give 5. A pump in
    // acceleration has no table, so caption and grid are both empty.
    const Case cases[] = {
        {"Machine", 1, "Machine Alarm", 3, 1, 4},
        {"Pump", 1, "Pump Velocity Alarm", 3, 1, 4},
        {"Pump", 0, "Pump Displacement Alarm", 1, 0, 1},
        {"Bearing", 1, "Bearings Velocity Alarm", 1, 0, 1},
        {"Bearing", 2, "Bearings Acceleration Alarm", 6, 1, 5},
        {"Pump", 2, "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        r.Mode = c.mode, r.Metric = static_cast<int16_t>(c.metric);
        // The first element is the value that gets graded; the other two axes are unused by a
        // single-axis record.
        r.Amax = {3.0, 0, 0};
        Show();
        const auto& view = state.view.Display;
        const GridModel& g = view.gridAlarms;
        EXPECT_EQ(view.AlarmCaption, c.caption) << c.mode << c.metric;
        EXPECT_EQ(g.Rows(), c.rows) << c.mode << c.metric;
        EXPECT_EQ(g.FixedRows, c.fixedRows) << c.mode << c.metric;
        std::size_t markers = 0;
        for (const auto& list : view.AlarmMarkers) markers += list.size();
        EXPECT_EQ(markers, static_cast<std::size_t>(c.markers)) << c.mode << c.metric;
        // An empty grid has no column to measure, so the layout is checked only where rows exist.
        if (c.rows) {
            EXPECT_EQ(g.FixedCols, 1);
            EXPECT_EQ(g.ColWidth(1), 2500);
        }
    }
    // Pump displacement: "Alarm Status" in the fixed first column, graded cell beside it.
    r.Mode = "Pump", r.Metric = 0, r.Amax = {85, 0, 0};
    Show();
    const GridModel& g = state.view.Display.gridAlarms;
    EXPECT_EQ(g.TextMatrix(0, 0), "Alarm Status");
    EXPECT_EQ(g.CellBackColor(0, 1), kOrange);
    // The marker lists are indexed by grade: 85 reaches the limit of 80 but not 130, which is
    // grade 2 and orange.
    EXPECT_EQ(state.view.Display.AlarmMarkers[2].size(), 1u);
}

TEST_F(MeasurementViewTest, ColumnResizesBecomeFieldWidthsAndToolTipsNameUnits) {
    ThreeHavRecords();
    Show();
    const int cols = Grid(0).Cols();
    // One width for each column is passed. Column 0 gets a value of its own, so the check after
    // the rebuild cannot pass on the common width.
    std::vector<int> widths(static_cast<std::size_t>(cols), 700);
    widths[0] = 1234;
    GridColumnsResized(state, 0, widths);
    // The rebuild takes widths from the fields, so a resize that reached only the grid would be
    // lost here.
    Show();
    EXPECT_EQ(Grid(0).ColWidth(0), 1234);
    const int x = Grid(0).ColumnOf("X");
    ASSERT_GT(x, 0);
    EXPECT_EQ(GridColumnToolTip(state, 0, x), "ms-2");
    EXPECT_EQ(GridColumnToolTip(state, 0, 0), "");
    EXPECT_EQ(GridColumnToolTip(state, 1, x), "");
}

TEST_F(MeasurementViewTest, ExposurePointColoursChangeAtTheirThresholds) {
    // Each record's magnitude gives exactly `points` over 8 h: (a/AV)^2 * 100 lands in [points-1, points).
    struct Case { int type; int points; Rgb colour; };
    // Each pair straddles a limit, and the limit belongs to the higher colour. Hand-arm turns red
    // at (5 / 2.5)^2 * 100 = 400, whole-body at (1.15 / 0.5)^2 * 100 = 529.
    const Case cases[] = {
        {1, 99, kLightGreen}, {1, 100, kOrange}, {1, 399, kOrange}, {1, 400, kRed},
        {2, 99, kLightGreen}, {2, 100, kOrange}, {2, 528, kOrange}, {2, 529, kRed},
    };
    for (const Case& c : cases) {
        state.workspace.RemoveAllFolders();
        state.workspace.ShowGroup(nullptr);
        // Index 0 makes Show pick record 1 of the new group instead of keeping the index from the
        // previous case.
        state.workspace.SelectMeasurement(0);
        MakeGroup(false).iMeasurementType = static_cast<int16_t>(c.type);
        // Aims half a point below the target, so floating-point error cannot push it over a whole
        // number: for hand-arm 400 the magnitude is 2.5 * sqrt(3.995), about 4.997, which gives
        // 399.5 and is shown as 400.
        const double a = (c.type == 1 ? 2.5 : 0.5) * std::sqrt((c.points - 0.5) / 100.0);
        if (c.type == 1) AddLinear(1, a, 0, 0);
        else AddLinear(2, 0, 0, a);
        Show();
        const GridModel& g = Grid(0);
        const int col = g.ColumnOf("Exposure Points");
        ASSERT_GT(col, 0);
        ASSERT_EQ(g.TextMatrix(1, col), std::to_string(c.points)) << c.type;
        EXPECT_EQ(g.CellBackColor(1, col), c.colour) << c.type << " " << c.points;
        // With a single record, row 2 is the totals row and carries the same points, so it must
        // get the same colour.
        EXPECT_EQ(g.CellBackColor(2, col), c.colour) << "totals " << c.type << " " << c.points;
    }
}

TEST_F(MeasurementViewTest, ExposurePointsGroupedWithAWideSeparatorAreColoured) {
    state.edition.DecimalSeparator = ",";
    state.edition.ThousandsSeparator = "\u202f";  // a separator of more than one byte
    MakeGroup(false).iMeasurementType = 1;
    AddLinear(1, 2.5 * std::sqrt(11.995), 0, 0);  // 1200 points
    Show();
    const GridModel& g = Grid(0);
    const int col = g.ColumnOf("Exposure Points");
    ASSERT_EQ(g.TextMatrix(1, col), "1\u202f200");
    // The colour depends on the number read from the grouped text. Reading that stopped at the
    // separator would see 1 and give light green.
    EXPECT_EQ(g.CellBackColor(1, col), kRed);
}

TEST_F(MeasurementViewTest, SummaryModeTextOfSingleAxisModelsAndA8Records) {
    auto& r = AddLinear(3, 1, 0, 0);
    r.Instrument = "Torvix RV3320S", r.Mode = "Machine";
    Show();
    const RichText& box = state.view.Display.rtfSummary;
    // The mode is padded to 21 characters so that the next column lines up.
    EXPECT_NE(box.Text.find("\tMode: Single-Machine       \tRecord: "), std::string::npos) << box.Text;
    r.Mode = "A very long mode name indeed";
    Show();
    // A longer mode is cut at the same 21 characters, counting the "Single-" prefix.
    EXPECT_NE(box.Text.find("\tMode: Single-A very long mo\tRecord: "), std::string::npos) << box.Text;
    r.Instrument = "Other S100";
    Show();
    // With this instrument name the record's mode is left out, although it is still set.
    EXPECT_NE(box.Text.find("\tMode: Single               \tRecord: "), std::string::npos) << box.Text;

    state.workspace.RemoveAllFolders();
    state.workspace.ShowGroup(nullptr);
    auto& a = AddA8(1);
    // An A8 record holds numbers where a linear one holds text: serial 42 is padded to 000042,
    // version 105 means 1.05, and the elapsed time is printed in seconds.
    a.ElapsedTime = 3600, a.SerialNumber = 42, a.VersionNumber = 105, a.FactoryCalDate = {5, 6, 25};
    a.AccelerometerStr = "Acc 1", a.RangeStr = "R 1", a.Units = 0, a.Metric = 3;
    Show();
    EXPECT_NE(box.Text.find("\tMode: Hand-Arm Vibration   \t"), std::string::npos) << box.Text;
    EXPECT_NE(box.Text.find("\tRange: R 1\t"), std::string::npos);
    EXPECT_NE(box.Text.find("\tAccelerometer: Acc 1\t"), std::string::npos);
    EXPECT_NE(box.Text.find("\tLog Duration: 3600 Seconds\n"), std::string::npos);
    EXPECT_NE(box.Text.find("\tFactory Calibration Due: 05/06/25\n"), std::string::npos);
    EXPECT_NE(box.Text.find("\tSerial Number: 000042\tFirmware Version Number:  1.05\n"), std::string::npos);
    EXPECT_NE(box.Text.find("\tUnits: Metric\n"), std::string::npos);
}

TEST_F(MeasurementViewTest, CumulativeGridOfSingleAxisRecords) {
    auto& r = AddLinear(3, 1, 0, 0);
    r.Instrument = "Solvane KT4410S", r.Metric = 0;
    r.Amax = {4.0, 0, 0}, r.Pmax = {5.0, 0, 0}, r.CrestFactor = 3.25;
    r.Filter = {4, 0, 0};
    Show();
    const GridModel& g = state.view.Display.gridCumulative[2];
    // Heading, filter, average, maximum, peak and crest factor, with one value column since there
    // is a single axis.
    ASSERT_EQ(g.Rows(), 6);
    ASSERT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.TextMatrix(0, 0), "Parameter");
    EXPECT_EQ(g.TextMatrix(1, 1), "Wh");
    EXPECT_EQ(g.TextMatrix(2, 0), "Deq");
    EXPECT_EQ(g.TextMatrix(3, 0), "Dmax");
    EXPECT_EQ(g.TextMatrix(4, 0), "Pk-Pk");
    EXPECT_EQ(g.TextMatrix(5, 0), "Crest Factor");
    EXPECT_EQ(g.ColWidth(1), 1500);

    // Model and metric change together, so these checks pin the combination and not which of the
    // two picks the peak label. The crest factor row is gone for this model.
    r.Instrument = "Solvane KT4400", r.Metric = 1;
    Show();
    ASSERT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.TextMatrix(4, 0), "Peak");
    r.Instrument = "Other", r.Metric = 2;
    Show();
    EXPECT_EQ(g.TextMatrix(4, 0), "Pmax");

    state.workspace.RemoveAllFolders();
    state.workspace.ShowGroup(nullptr);
    AddA8(3).Instrument = "Solvane KT4410S";
    Show();
    // An A8 record of type 3 gets the single-axis heading but no parameter rows.
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_EQ(g.Cols(), 2);
}

}  // namespace
}  // namespace jx::test

namespace jx::test {
namespace {

TEST_F(MeasurementViewTest, AFieldFailingInEveryCellIsReportedOncePerRedisplay) {
    // Accelerometer 7 has no column in the range table; Range shown first on the Calculator.
    MakeGroup(false).iMeasurementType = 1;
    for (int k = 0; k < 3; ++k) AddLinear(1, 3, 0, 0).Accelerometer = 7;
    // The list holds field numbers in display order, so field 31 becomes column 0 and field 1
    // column 1. The check below ties 31 to its name, since the rest of the test depends on it.
    state.ColumnLists.LoadStoredText(1, kScreen, "31,1,19", 32);
    ASSERT_EQ(state.catalogue.FieldName(1, 31), "Range");
    prompts.ExpectMsgBox("Error. Error Occured displaying field Range");
    Show();
    // Three records fail in the same column, yet only one message appears.
    EXPECT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown.back().prompt, "Error. Error Occured displaying field Range");
    EXPECT_EQ(Grid(0).TextMatrix(1, 0), "");
    EXPECT_EQ(Grid(0).TextMatrix(1, 1), "1");  // the fill went on
    // The log information still shows, with an empty range.
    EXPECT_NE(state.view.Display.rtfSummary.Text.find("\tRange: \t"), std::string::npos);
    // The next redisplay reports it again, once; a lone cell outside a redisplay reports each time.
    prompts.ExpectMsgBox("displaying field Range");
    Show();
    EXPECT_EQ(prompts.shown.size(), 2u);
    // The flag that silences repeats is down again once the redisplay ends; left up, it would hide
    // the failure from the next one.
    EXPECT_FALSE(state.view.CellFailuresReported);
    prompts.ExpectMsgBox("displaying field Range");
    prompts.ExpectMsgBox("displaying field Range");
    // Called outside a redisplay, so nothing holds back the second message and both must be
    // scripted.
    Cell("Range", 1);
    Cell("Range", 2);
}

TEST_F(MeasurementViewTest, TotalsRowWritesThePointsLikeTheCellsAndTheClipboard) {
    struct Case {
        bool a8;
        const char* cell;
        const char* total;
        Rgb colour;
    };
    // Points go up to the next whole number: 1601 + 1 and 150 + 1.
    for (const Case& c : {Case{false, "1,601", "1,602", kRed}, Case{true, "150.00", "151.00", kOrange}}) {
        MakeGroup(c.a8).iMeasurementType = 1;
        if (c.a8) {
            // 3.0567 gives (3.0567 / 2.5)^2 * 100 = 149.5 and so 150, while 0.2 gives 0.64 and so
            // 1.
            for (double a : {3.0567, 0.2}) {
                auto& r = AddA8(1);
                r.EnableVectorSum = 1;
                r.VectorSum = a;
                // Eight hours in seconds, the reference period, so the points depend on the
                // magnitude alone.
                r.ExposureTime = 8 * 3600;
            }
        } else {
            // 10.0 gives exactly 1600 and is still taken up to 1601, while 0.2 gives 1. Rounding
            // the raw sum of 1600.64 would give 1,601, so the expected 1,602 shows that the
            // rounded points are added.
            for (double x : {10.0, 0.2}) AddLinear(1, x, 0, 0);
        }
        state.workspace.SelectMeasurement(1);
        Show();
        const GridModel& g = Grid(0);
        const int col = g.ColumnOf("Exposure Points");
        ASSERT_GT(col, 0);
        EXPECT_EQ(g.TextMatrix(1, col), c.cell) << c.a8;
        EXPECT_EQ(g.TextMatrix(3, col), c.total) << c.a8;
        EXPECT_EQ(g.CellBackColor(3, col), c.colour);  // read back from the grouped text
        const std::string copy = MeasurementViewClipboardText(state, prompts, 0);
        // Takes what follows the last line break, which works only because the copied text does
        // not end with one.
        const std::string totals = copy.substr(copy.rfind("\r\n") + 2);
        EXPECT_NE(totals.find(std::string(c.total) + "\t"), std::string::npos) << totals;
    }
}

TEST_F(MeasurementViewTest, BothCalculatorGridsShowTheSelectedRecord) {
    MakeGroup(false).iMeasurementType = 2;
    // VDV is enabled on each record, as the second calculator tab is needed for the comparison.
    for (int k = 0; k < 3; ++k) AddLinear(2, 0.5, 0.5, 0.9).EnableVDV = 1;
    state.workspace.SelectMeasurement(2);
    Show(0);
    ASSERT_TRUE(state.view.Display.TabVisible[1]);
    for (int tab : {0, 1}) {
        EXPECT_EQ(Grid(tab).Highlight, GridModel::HighLight::Always) << tab;
        EXPECT_EQ(std::tie(Grid(tab).Row, Grid(tab).RowSel), std::make_tuple(2, 2)) << tab;
    }
    // A row chosen on the VDV Calculator: the Calculator, not refilled, keeps its selection.
    GridSelectionChanged(state, services, 1, 3, 3);
    EXPECT_EQ(state.workspace.currentMeasurementIndex(), 3);
    EXPECT_EQ(Grid(1).Row, 3);
    EXPECT_EQ(Grid(0).Row, 2);
}

}  // namespace
}  // namespace jx::test

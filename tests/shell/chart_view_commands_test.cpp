// Location and octave nodes through the main-window flow: the views, their menu commands and the
// chart copy text, with no window.
#include <limits>

#include <gtest/gtest.h>

#include "analysis/octave_view.h"
#include "app/preferences_io.h"
#include "shell/chart_view_commands.h"
#include "state/app_state.h"
#include "support/memory_settings_store.h"
#include "support/recording_main_window_view.h"
#include "support/scripted_prompts.h"
#include "tree/tree_manager.h"

namespace jx::test {
namespace {

// Builds one folder of known readings and octave snapshots, then drives it as a user would: a
// click on a tree node picks the view, and a menu command acts on whatever that click left
// current. All of this passes through one shared state, so each test reads its results from the
// grid, the chart, the tree and the workspace there. Dialogs are answered from a script, and an
// expected question has to be queued before the call that raises it. Steps within a test build on
// each other, so their order matters.
class NoPictures : public PictureProbe {
public:
    bool CanLoad(const std::string&) override { return false; }
};

// The number also becomes the minute of the sample time, so reading 3 shows as 14:03 and a chart
// series can be traced back to its reading by name.
LocationReading Reading(int number, float value, const std::string& include = "Y") {
    LocationReading d;
    d.Number = static_cast<int16_t>(number);
    d.SampleDate = {12, 3, 25};
    d.SampleTime = {14, static_cast<int16_t>(number), 0, 0};
    d.Value = value;
    d.Detector = "RMS";
    d.Filter = "Lin";
    d.xType = "ACC";
    d.Include = include;
    return d;
}

// The band values are picked for the footnote: 1.25 must round to 1.3, and 1234.5 nearly fills its
// column. Name and note differ per snapshot, so a mix-up of two snapshots shows in the text.
OctaveSnapshot Snapshot(const std::string& name, const std::string& type, const std::string& filter) {
    OctaveSnapshot o;
    o.Name = name;
    o.xType = type;
    o.Filter = filter;
    o.Range = "10";
    o.xDate = {1, 2, 25};
    o.Time = {8, 30, 0, 0};
    o.Oct16 = 1.25f, o.Oct31 = 2, o.Oct63 = 3, o.Oct125 = 4, o.Oct250 = 5;
    o.Oct500 = 6, o.Oct1k = 7, o.Oct2k = 8, o.Oct4k = 9, o.Oct8k = 1234.5f;
    o.Note = "note of " + name;
    return o;
}

class ChartViews : public ::testing::Test {
protected:
    void SetUp() override {
        MemorySettingsStore store;
        LoadPreferences({store, "Hexamon", "/tmp"}, RunningVersionText(), state.prefs, state.catalogue,
                        state.ColumnLists, state.ExposureLimits);
        Folder& f = state.workspace.AddFolder();
        f.Name = "Survey";
        f.GroupBy = "Date";
        f.iTreeID = static_cast<int16_t>(state.workspace.NextTreeId());
        // Starts as saved, so that a later false can only come from the command under test.
        f.File->DataSaved = true;
        Location& l = f.Locations->Add();
        l.Name = "Press hall";
        l.Note = "north wall";
        // Values are 12.3456, 24.6912 and 37.0368, and only the second reading is excluded. The
        // table therefore has three readings to list and the chart two to draw.
        for (int n = 1; n <= 3; ++n) l.LocationDatas.Add(Reading(n, 12.3456f * static_cast<float>(n), n == 2 ? "N" : "Y"));
        f.Locations->Add().Name = "Yard";  // no readings
        // Fan and Pump share a type but not a filter, while Motor differs in type. That gives the
        // comparison both of its cases: one it may question and one it refuses.
        f.Octaves->Add(std::make_unique<OctaveSnapshot>(Snapshot("Fan", "ACC", "Lin")));
        f.Octaves->Add(std::make_unique<OctaveSnapshot>(Snapshot("Pump", "ACC", "A")));
        f.Octaves->Add(std::make_unique<OctaveSnapshot>(Snapshot("Motor", "VEL", "Lin")));
        // The tree is built last because its nodes come from the locations and octaves added
        // above; the keys used by Click must already exist in it.
        ASSERT_TRUE(BuildTree(state, prompts, logic, f, false));
    }
    // Catches a question that was queued but never raised, which the checks inside a test would
    // miss.
    void TearDown() override { prompts.VerifyAllAsked(); }
    Folder& TheFolder() { return state.workspace.folder(1); }
    // Positions count from 1, as they do in the node keys, so 1 is "Press hall" and 2 is "Yard"
    // until something is deleted.
    Location& TheLocation(int j = 1) { return (*TheFolder().Locations)(j); }
    int Id() { return TheFolder().iTreeID; }
    void Click(const std::string& key) { NodeClick(state, prompts, logic, key); }
    GridModel& Table() { return state.view.Display.gridCalculator[0]; }
    ChartModel& Chart() { return state.view.Chart1; }

    // Members are constructed in the order declared: services is built from prompts and pictures,
    // and logic from state, services and view. Each must stay below what it is built from.
    AppState state;
    ScriptedPrompts prompts;
    NoPictures pictures;
    ViewServices services{prompts, pictures};
    RecordingView view;
    MainWindowLogic logic{state, services, view};
};

TEST_F(ChartViews, LocationTableListsEveryReadingAndTheChartTheIncludedOnes) {
    Click(LocationKey(Id(), 1));
    // The view kind and the page are set separately, so both are checked. In these tests 10 goes
    // with the location table, 1 with the location chart and 9 with the home page.
    EXPECT_EQ(state.view.CurrentViewKind, 10);
    EXPECT_EQ(logic.Page(), RightPanePage::LocationTable);
    EXPECT_EQ(view.statusTexts.back(), " ");
    GridModel& t = Table();
    EXPECT_EQ(t.FormatString(), "<No|<Date|<Time|>Value|^Detector|^Filter|^Type|^Include");
    EXPECT_EQ(t.ColWidth(0), 500);
    EXPECT_EQ(t.ColWidth(7), 1000);
    // One heading row plus three readings; the excluded one is listed too and is told apart only
    // by its last column.
    ASSERT_EQ(t.Rows(), 4);
    EXPECT_EQ(t.TextMatrix(1, 0), "1");
    EXPECT_EQ(t.TextMatrix(1, 1), "12/03/25");
    EXPECT_EQ(t.TextMatrix(1, 2), "14:01");
    EXPECT_EQ(t.TextMatrix(1, 3), "12.35um");
    EXPECT_EQ(t.TextMatrix(2, 7), "No");
    EXPECT_EQ(t.TextMatrix(3, 7), "Yes");
    // The whole first reading is selected from the start, columns 0 to 7, so the row commands have
    // a target before the user picks one.
    EXPECT_EQ(std::vector<int>({t.Row, t.Col, t.RowSel, t.ColSel}), std::vector<int>({1, 0, 1, 7}));

    // Captions name what the command would do next, not the present state: the table offers the
    // chart, and an included row offers to be excluded.
    LocationMenuState menu = PrepareLocationMenu(state);
    EXPECT_EQ(menu.chartCaption, "Show as Chart");
    EXPECT_EQ(menu.includeCaption, "Exclude Measurement");
    EXPECT_TRUE(menu.rowCommandsEnabled);

    LocationShowAsChart(state, prompts, logic);
    EXPECT_EQ(state.view.CurrentViewKind, 1);
    EXPECT_EQ(logic.Page(), RightPanePage::Chart);
    ChartModel& c = Chart();
    EXPECT_EQ(c.type, ChartModel::Type::Line);
    EXPECT_EQ(c.title, "Press hall");
    // Each included reading is a series of its own, so 14:02 is missing here.
    ASSERT_EQ(c.series.size(), 2u);
    EXPECT_EQ(c.series[0].name, "12/03/25 14:01");
    EXPECT_EQ(c.series[1].name, "12/03/25 14:03");
    EXPECT_EQ(c.x.labelEvery, 1);  // fewer than ten readings: every one
    EXPECT_FALSE(c.x.majorGrid);
    EXPECT_EQ(c.y.title, "Acceleration / ms-2");
    EXPECT_EQ(c.footnote, "Type: ACC    Detector: RMS    Filter: Lin\r\nnorth wall");
    EXPECT_TRUE(c.legend);
    menu = PrepareLocationMenu(state);
    EXPECT_EQ(menu.chartCaption, "Show as Table");
    EXPECT_FALSE(menu.rowCommandsEnabled);

    // The copied data has the table's two decimals, not the stored float's digits.
    EXPECT_EQ(ChartCopyText(c), "\t12/03/25 14:01\t12/03/25 14:03\r\n\t12.35\t37.04\r\n\r\n" + c.footnote);
    // The same command switches back, choosing its direction from the view now shown.
    LocationShowAsChart(state, prompts, logic);
    EXPECT_EQ(state.view.CurrentViewKind, 10);
}

// Refreshing the menus must neither redraw nor switch the view: table, chart and home page each
// have to survive it.
TEST_F(ChartViews, ALayoutPassKeepsTheShownLocationView) {
    Click(LocationKey(Id(), 1));
    logic.RefreshMenuState();  // as after opening another file
    EXPECT_EQ(state.view.CurrentViewKind, 10);
    EXPECT_EQ(PrepareLocationMenu(state).chartCaption, "Show as Chart");
    LocationShowAsChart(state, prompts, logic);
    logic.RefreshMenuState();
    EXPECT_EQ(state.view.CurrentViewKind, 1);
    Click(FolderKey(Id()));
    EXPECT_EQ(logic.Page(), RightPanePage::Home);
    logic.RefreshMenuState();
    EXPECT_EQ(state.view.CurrentViewKind, 9);
}

TEST_F(ChartViews, IncludingAndDeletingReadings) {
    Click(LocationKey(Id(), 1));
    // The selected row decides which reading the commands act on. Row 2 is the excluded one, so
    // the caption turns to "Include".
    Table().Select(2, 0, 2, 7);
    EXPECT_EQ(PrepareLocationMenu(state).includeCaption, "Include Measurement");
    IncludeLocationMeasurement(state, prompts, logic);
    EXPECT_EQ(TheLocation().LocationDatas(2).Include, "Y");
    EXPECT_EQ(Table().TextMatrix(2, 7), "Yes");
    EXPECT_FALSE(TheFolder().File->DataSaved);

    // The selection is still on row 2 after the inclusion, so the deletion needs no new Select.
    prompts.ExpectMsgBox("Are you sure you wish to delete this measurement?", AnswerCancel);
    DeleteLocationMeasurement(state, prompts, logic);
    EXPECT_EQ(TheLocation().LocationDatas.Count(), 3);

    prompts.ExpectMsgBox("Are you sure you wish to delete this measurement?", AnswerOk);
    DeleteLocationMeasurement(state, prompts, logic);
    ASSERT_EQ(TheLocation().LocationDatas.Count(), 2);
    EXPECT_EQ(TheLocation().LocationDatas(1).Number, 1);
    // The readings are renumbered to close the gap: the former third one, with 37.0368, is now
    // number 2 at position 2.
    EXPECT_EQ(TheLocation().LocationDatas(2).Number, 2);
    EXPECT_FLOAT_EQ(TheLocation().LocationDatas(2).Value, 12.3456f * 3);
    EXPECT_EQ(Table().Rows(), 3);
    EXPECT_EQ(Table().TextMatrix(2, 0), "2");
}

TEST_F(ChartViews, DeletingTheOnlyReadingRemovesTheLocationAndItsNode) {
    // Removed from the end, because taking out 2 first would move the third reading down to
    // position 2 and leave nothing at 3.
    TheLocation().LocationDatas.Remove(3);
    TheLocation().LocationDatas.Remove(2);
    Click(LocationKey(Id(), 1));
    prompts.ExpectMsgBox("Are you sure you wish to delete this measurement?", AnswerOk);
    DeleteLocationMeasurement(state, prompts, logic);
    // A location is not left behind empty when its last reading goes; it is removed, and "Yard"
    // moves up to position 1.
    ASSERT_EQ(TheFolder().Locations->Count(), 1);
    EXPECT_EQ(TheLocation().Name, "Yard");
    const TreeModel& tv = state.tree.tvTreeView;
    EXPECT_EQ(tv.NodeByKey(LocationKey(Id(), 1)).Text, "Yard");  // named by its new position
    EXPECT_FALSE(tv.Exists(LocationKey(Id(), 2)));
    EXPECT_EQ(logic.Page(), RightPanePage::Home);
    EXPECT_FALSE(TheFolder().File->DataSaved);
}

TEST_F(ChartViews, EmptyLocationOffersToDeleteItself) {
    const std::string key = LocationKey(Id(), 2);
    // Merely clicking the empty node raises the question. Answering No must leave both the node
    // and the location unmarked.
    prompts.ExpectMsgBox("This location contains no measurements. Would you like to delete it?", AnswerNo);
    Click(key);
    EXPECT_TRUE(state.tree.tvTreeView.Exists(key));
    EXPECT_EQ(TheLocation(2).Delete, "");

    // Part of the message is enough for a match, as the shorter text here shows against the full
    // one above.
    prompts.ExpectMsgBox("This location contains no measurements.", AnswerYes);
    Click(key);
    EXPECT_FALSE(state.tree.tvTreeView.Exists(key));
    EXPECT_TRUE(state.tree.tvTreeView.Exists(LocationsKey(Id())));  // "Press hall" is still there
    // Here the location is only marked: it can still be reached at position 2 although its node is
    // gone. DeleteLocation, by contrast, lowers the count.
    EXPECT_EQ(TheLocation(2).Delete, "D");
    EXPECT_EQ(state.view.CurrentViewKind, 9);
    EXPECT_EQ(logic.Page(), RightPanePage::Home);
    EXPECT_FALSE(TheFolder().File->DataSaved);
}

TEST_F(ChartViews, DeleteLocationAsksAndSelectsTheParent) {
    Click(LocationKey(Id(), 1));
    prompts.ExpectMsgBox("Are you sure you wish to delete 'Press hall'?", AnswerCancel);
    DeleteLocation(state, prompts, logic);
    EXPECT_EQ(TheFolder().Locations->Count(), 2);
    prompts.ExpectMsgBox("Are you sure you wish to delete 'Press hall'?", AnswerOk);
    DeleteLocation(state, prompts, logic);
    EXPECT_EQ(TheFolder().Locations->Count(), 1);
    // With a sibling left, the selection falls back to the parent node of the locations; once the
    // last one goes, that node cannot be selected and the folder is used instead.
    EXPECT_EQ(state.workspace.currentNodeKey(), LocationsKey(Id()));
    EXPECT_EQ(logic.Page(), RightPanePage::Home);
    // "Yard" now sits at position 1 and has no readings, so the click asks its own question first.
    // No keeps it there for the deletion that follows.
    prompts.ExpectMsgBox("This location contains no measurements.", AnswerNo);
    Click(LocationKey(Id(), 1));
    prompts.ExpectMsgBox("Are you sure you wish to delete 'Yard'?", AnswerOk);
    DeleteLocation(state, prompts, logic);
    EXPECT_EQ(state.workspace.currentNodeKey(), FolderKey(Id()));  // no location is left
    EXPECT_EQ(prompts.shown.back().title, "Delete Location?");
}

TEST_F(ChartViews, LocationNote) {
    Click(LocationKey(Id(), 1));
    // An empty reply leaves the old note standing, and the dialog is offered that note as its
    // default text.
    prompts.ExpectInput(std::string());
    EditLocationNote(state, prompts);
    EXPECT_EQ(TheLocation().Note, "north wall");
    EXPECT_EQ(prompts.lastInputDefault, "north wall");
    EXPECT_FALSE(TheFolder().File->DataSaved);  // marked in any case
    prompts.ExpectInput(std::string("south"));
    EditLocationNote(state, prompts);
    EXPECT_EQ(TheLocation().Note, "south");
}

// The boundary is checked from both sides: 200 stored readings draw at once, 201 raise the
// question. The excluded reading makes the series one fewer, 199 and 200.
TEST_F(ChartViews, ThreeDimensionalChartOfManyReadingsAsksFirst) {
    state.prefs.Use3D = true;
    for (int n = 4; n <= 200; ++n) TheLocation().LocationDatas.Add(Reading(n, 1));
    Click(LocationKey(Id(), 1));
    LocationShowAsChart(state, prompts, logic);  // 200 readings: no question
    EXPECT_TRUE(Chart().threeD);
    EXPECT_EQ(Chart().x.labelEvery, 20);
    EXPECT_EQ(Chart().series.size(), 199u);  // reading 2 is excluded
    // Returns to the table, since the next call must be a switch to the chart for the question to
    // come up.
    LocationShowAsChart(state, prompts, logic);
    TheLocation().LocationDatas.Add(Reading(201, 1));
    prompts.ExpectMsgBox("may cause your computer to hang.\r\nDo you wish to continue?", AnswerNo);
    // The revision tells whether the chart was touched at all; an equal number after No means that
    // nothing was drawn.
    const int revision = Chart().revision;
    LocationShowAsChart(state, prompts, logic);
    EXPECT_EQ(Chart().revision, revision);
    EXPECT_EQ(state.view.CurrentViewKind, 10);  // the table stays, and its menu with it
    prompts.ExpectMsgBox("Drawing a 3D chart", AnswerYes);
    LocationShowAsChart(state, prompts, logic);
    EXPECT_EQ(Chart().series.size(), 200u);  // reading 2 is excluded
}

TEST_F(ChartViews, OctaveSnapshotChartAndFootnote) {
    Click(OctaveKey(Id(), 1));
    EXPECT_EQ(state.view.CurrentViewKind, 2);
    EXPECT_EQ(logic.Page(), RightPanePage::Chart);
    ChartModel& c = Chart();
    EXPECT_EQ(c.type, ChartModel::Type::Bar);
    EXPECT_FALSE(c.legend);
    EXPECT_EQ(c.title, "Fan");
    // One series per band with a single row, unlike the location chart, where a series is a
    // reading.
    ASSERT_EQ(c.series.size(), 10u);
    EXPECT_EQ(c.series[0].name, "16Hz");
    EXPECT_EQ(c.series[9].name, "8kHz");
    EXPECT_EQ(c.RowCount(), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(c.series[9].values[0]), 1234.5f);
    EXPECT_EQ(c.y.title, "Acceleration (ms-2)");
    EXPECT_EQ(c.footnote,
              "Type: ACC    Filter: Lin   Range: 10\r\n"
              " 16Hz: 1.3     31Hz: 2.0    63Hz:  3.0    125Hz: 4.0    250Hz: 5.0    \r\n"
              "500Hz: 6.0    1kHz:  7.0    2kHz:  8.0    4kHz:  9.0    8kHz:  1234.5 \r\n"
              "Recorded on 01/02/25 at 08:30\r\n"
              "note of Fan");

    // The chart is redrawn by the edit itself, so the new note appears in the footnote without
    // another click.
    prompts.ExpectInput(std::string("new note"));
    EditOctaveNote(state, prompts, logic);
    EXPECT_NE(Chart().footnote.find("\r\nnew note"), std::string::npos);
}

TEST_F(ChartViews, OctaveBandEntryLongerThanItsColumnIsWrittenWhole) {
    OctaveSnapshot o = Snapshot("Big", "ACC", "Lin");
    o.Oct500 = 123456.7f;
    state.edition.DecimalSeparator = ",";
    // Values are padded to seven characters: "7,0" gets four spaces. "123456,7" already has eight,
    // so it is kept whole with one space after it, and the columns behind it shift. The true
    // argument selects the upper five bands.
    EXPECT_EQ(OctaveBandLine(state, o, true), "500Hz: 123456,7 1kHz:  7,0    2kHz:  8,0    4kHz:  9,0    8kHz:  1234,5 ");
}

TEST_F(ChartViews, ReadingsThatAreNoNumberShowAsTheZeroASaveWrites) {
    // A field beyond single precision reads as infinity; a meter may send NaN. Neither may stop a view.
    OctaveSnapshot o = Snapshot("Odd", "ACC", "Lin");
    o.Oct500 = std::numeric_limits<float>::infinity();
    o.Oct1k = std::numeric_limits<float>::quiet_NaN();
    // Only the two odd bands turn to zero; their neighbours keep their values and places.
    EXPECT_EQ(OctaveBandLine(state, o, true), "500Hz: 0.0    1kHz:  0.0    2kHz:  8.0    4kHz:  9.0    8kHz:  1234.5 ");
    EXPECT_EQ(ShortestDouble(o.Oct500), 0.0);
    EXPECT_EQ(LocationValueText(state, -std::numeric_limits<double>::infinity()), "0.00um");
}

// Comparing takes two steps: the command remembers the current snapshot, and the next click on an
// octave node supplies the other one.
TEST_F(ChartViews, ComparingSnapshots) {
    Click(OctaveKey(Id(), 1));
    prompts.ExpectMsgBox("Click OK, then select the snapshot you wish to compare with.");
    CompareWithSnapshot(state, prompts);
    EXPECT_EQ(prompts.shown.back().title, "Compare Snapshots");
    EXPECT_TRUE(state.tree.compareSnapshotPending);

    const int revision = Chart().revision;
    // Different types are refused outright, with Fan's chart left as it was, whereas a different
    // filter only asks.
    prompts.ExpectMsgBox("These snapshots are not the same type and can not be compared.");
    Click(OctaveKey(Id(), 3));
    EXPECT_EQ(Chart().revision, revision);
    EXPECT_EQ(state.view.CurrentViewKind, 2);

    Click(OctaveKey(Id(), 1));
    prompts.ExpectMsgBox("");
    CompareWithSnapshot(state, prompts);
    prompts.ExpectMsgBox("These snapshots do not use the same filter.  Do you wish to compare anyway?", AnswerNo);
    Click(OctaveKey(Id(), 2));
    EXPECT_EQ(state.view.CurrentViewKind, 2);

    Click(OctaveKey(Id(), 1));
    prompts.ExpectMsgBox("");
    CompareWithSnapshot(state, prompts);
    prompts.ExpectMsgBox("do not use the same filter", AnswerYes);
    Click(OctaveKey(Id(), 2));
    EXPECT_EQ(state.view.CurrentViewKind, 3);
    ChartModel& c = Chart();
    // The snapshot clicked last comes first, and the remembered one follows in brackets. The row
    // labels and the footnote keep the same order, as in "A (Lin)" for the filter.
    EXPECT_EQ(c.title, "Comparison  Pump / (Fan)");
    EXPECT_EQ(c.rowLabels, (std::vector<std::string>{"Pump", "Fan"}));
    ASSERT_EQ(c.series.size(), 10u);
    // Two values per band, one for each row label.
    EXPECT_EQ(c.series[3].values.size(), 2u);
    EXPECT_EQ(c.footnote,
              "Type: ACC   Filter: A (Lin)   Range: 10\r\n"
              "Recorded on 01/02/25 at 08:30  (01/02/25 at 08:30)\r\n"
              "note of Pump\r\n(note of Fan)");
}

TEST_F(ChartViews, DeletingASnapshotGoesHome) {
    Click(OctaveKey(Id(), 1));
    prompts.ExpectMsgBox("Are you sure you wish to delete 'Fan' ?", AnswerOk);
    DeleteOctave(state, prompts, logic);
    ASSERT_EQ(TheFolder().Octaves->Count(), 2);
    // Pump and Motor move up one position and their keys with them, so key 1 now names Pump and
    // key 3 is gone.
    EXPECT_EQ((*TheFolder().Octaves)(1).Name, "Pump");
    EXPECT_EQ(state.tree.tvTreeView.NodeByKey(OctaveKey(Id(), 1)).Text, "Pump");
    EXPECT_FALSE(state.tree.tvTreeView.Exists(OctaveKey(Id(), 3)));
    EXPECT_EQ(state.view.CurrentViewKind, 9);
    EXPECT_EQ(logic.Page(), RightPanePage::Home);
    // The folder owned the deleted snapshot, so the current pointer has to be cleared along with
    // it.
    EXPECT_EQ(state.workspace.currentOctave(), nullptr);
}

// The remembered snapshot no longer exists after the deletion, so the pending state must go too;
// otherwise the next octave click would try to compare with it.
TEST_F(ChartViews, DeletingTheSnapshotAwaitingComparisonEndsTheComparison) {
    Click(OctaveKey(Id(), 2));
    prompts.ExpectMsgBox("Click OK");
    CompareWithSnapshot(state, prompts);
    prompts.ExpectMsgBox("Are you sure you wish to delete 'Pump' ?", AnswerOk);
    DeleteOctave(state, prompts, logic);
    EXPECT_FALSE(state.tree.compareSnapshotPending);
    Click(OctaveKey(Id(), 1));
    EXPECT_EQ(state.view.CurrentViewKind, 2);  // the plain view, not a comparison
}

}  // namespace
}  // namespace jx::test

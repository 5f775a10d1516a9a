// The time-history table windows, the history and trend charts as chart models.
#include <gtest/gtest.h>

#include <tuple>

#include "analysis/history_view.h"
#include "analysis/measurement_view.h"
#include "cell_fixture.h"
#include "model/codes.h"

namespace jx::test {
namespace {

// Refuses each picture, so setting up the display needs no image files.
class NoPictures : public PictureProbe {
public:
    bool CanLoad(const std::string&) override { return false; }
};

// Tests add records first, then call ShowGroup, then fill or draw; the models they inspect are the
// ones inside state.view.Display.
class HistoryView : public CellFixture {
protected:
    // A linear record of `samples` samples at `interval` s from 10:00:00; sample n has X = n / 100.
    MeasurementData& AddHistory(int type, int samples, int interval = 1, int metric = 2) {
        auto& r = AddLinear(type, 1, 2, 2);
        r.Metric = static_cast<int16_t>(metric);
        r.StartTime.Hour = 10;
        r.HistoryInterval = static_cast<int16_t>(interval);
        r.HistoryLength = samples;
        for (int n = 1; n <= samples; ++n) {
            HistorySample& h = r.TimeHistory.Add();
            // With Y at 0.3 and Z at 0.4 the vector sum stays near 0.5 while n is small, and X
            // tells which sample a row came from.
            h.AEqAverageX = static_cast<float>(n) / 100;
            h.AEqAverageY = 0.3f;
            h.AEqAverageZ = 0.4f;
            h.AmaxX = 5, h.AmaxY = 6, h.AmaxZ = 7;
        }
        return r;
    }
    void ShowGroup() {
        // Records have to be in place by now: record 1's history is the one shown, and the setup
        // also fills the trend chart.
        state.workspace.SelectMeasurement(1);
        SetupMeasurementDisplay(state, services, 0, 0);
    }
    GridModel& Table() { return state.view.Display.gridHistory; }
    ChartModel& History() { return state.view.Display.chartHistory; }
    ChartModel& Trend() { return state.view.Display.chartTrend; }

    NoPictures pictures;
    ViewServices services{prompts, pictures};
};

TEST_F(HistoryView, OneSampleGivesOneEmptyTableRowAndOneChartPoint) {
    AddHistory(kTypeHAV, 1);
    ShowGroup();
    FillHistoryTable(state, prompts, 0);
    // Rows counts the heading. The table starts at sample 2, so a single sample leaves one blank
    // row, while the chart, which starts at sample 1, has its point.
    ASSERT_EQ(Table().Rows(), 2);
    EXPECT_EQ(Table().TextMatrix(1, 0), "");
    DrawHistoryChart(state, prompts);
    EXPECT_EQ(History().RowCount(), 1);
    EXPECT_EQ(History().series[0].values.size(), 1u);
    EXPECT_EQ(History().x.labelEvery, 1);
}

TEST_F(HistoryView, ThousandSamplesPageInWindowsOf726StartingEvery600) {
    AddHistory(kTypeHAV, 1000);
    ShowGroup();
    PrepareHistoryTab(state, prompts, kTabHistoryTable);
    GridModel& t = Table();
    EXPECT_EQ(t.FormatString(), "^Time|^X|^Y|^Z|^Vector Sum");
    EXPECT_EQ(t.ColWidth(4), 1200);
    ASSERT_EQ(t.Rows(), 726);  // samples 2..726 and the heading
    EXPECT_EQ(t.TextMatrix(1, 0), "10:00:01");
    EXPECT_EQ(t.TextMatrix(1, 1), "0.02");
    EXPECT_EQ(t.TextMatrix(1, 4), "0.50");  // √(0.02² + 0.3² + 0.4²)
    EXPECT_EQ(t.TextMatrix(725, 0), "10:12:05");
    EXPECT_FALSE(state.view.Display.HistoryHeadingCollapsed);

    // Inside the first window nothing is refilled.
    HistoryScroll s = HistoryTableScrolled(state, prompts, 608);
    EXPECT_FALSE(s.refilled);
    EXPECT_EQ(s.shiftRows, 608);
    EXPECT_EQ(s.tableTop, 2200);

    s = HistoryTableScrolled(state, prompts, 700);  // b = 691
    EXPECT_TRUE(s.refilled);
    // b runs 9 behind the scroll value, and the window starts at b cut down to a multiple of 600:
    // 691 gives 600, while 608 gave 599 and stayed in the first window.
    EXPECT_EQ(s.windowStart, 600);
    EXPECT_FALSE(s.upperControlsShown);
    EXPECT_EQ(s.tableTop, 0);
    EXPECT_EQ(s.shiftRows, 101);
    EXPECT_EQ(s.shiftLessTwips, 2200);
    // Neighbouring windows overlap, so samples 600 to 726 are in both. A later window's first row
    // is the sample at its start value: 401 samples and the heading make 402 rows.
    ASSERT_EQ(t.Rows(), 402);  // samples 600..1000
    EXPECT_EQ(t.TextMatrix(1, 0), "10:09:59");
    EXPECT_EQ(t.TextMatrix(401, 0), "10:16:39");
    EXPECT_TRUE(state.view.Display.HistoryHeadingCollapsed);
    EXPECT_EQ(s.tableHeight, 402 * GridModel::kRowHeight + 90);
    EXPECT_EQ(s.panelHeight, s.tableHeight + 540);

    // Where the view's top stands, in twips counted from sample 1: one step is one row on either
    // side of the window change.
    auto topTwips = [&](int v) {
        const HistoryScroll p = HistoryTableScrolled(state, prompts, v);
        const int shift = p.shiftRows * GridModel::kRowHeight - p.shiftLessTwips;
        // In the first window the shift counts from the top of the record, less tableTop; a later
        // window begins windowStart - 1 samples further on. At 608 this is 608 rows less 2200
        // twips; at 609 it has to be 599 + 10 rows less 2200, one row more.
        return p.windowStart == 0 ? shift - p.tableTop : (p.windowStart - 1) * GridModel::kRowHeight + shift;
    };
    // C++ may evaluate the two operands in either order, so a position must not depend on which
    // window was showing before.
    EXPECT_EQ(topTwips(609) - topTwips(608), GridModel::kRowHeight);
    EXPECT_EQ(topTwips(612) - topTwips(609), 3 * GridModel::kRowHeight);

    s = HistoryTableScrolled(state, prompts, 8);  // b = 0: back to the first window
    EXPECT_TRUE(s.refilled);
    EXPECT_EQ(s.windowStart, 0);
    EXPECT_TRUE(s.upperControlsShown);
    EXPECT_EQ(HistoryScrollMaximum(state.view.Display), 1006);
}

TEST_F(HistoryView, LastSampleOfALongRecordIsReachedWithoutABlankWindow) {
    AddHistory(kTypeSingleAxis, 100000);
    ShowGroup();
    FillHistoryTable(state, prompts, 0);
    const int maximum = HistoryScrollMaximum(state.view.Display);
    const HistoryScroll s = HistoryTableScrolled(state, prompts, maximum);
    EXPECT_EQ(s.windowStart, 99600);
    const GridModel& t = Table();
    EXPECT_EQ(t.FormatString(), "^Time|^X");
    // The shifted top row and the rows below it hold samples, the last one among them.
    const int topRow = (s.shiftRows * GridModel::kRowHeight - s.shiftLessTwips) / GridModel::kRowHeight + 1;
    ASSERT_LT(topRow, t.Rows());
    EXPECT_EQ(t.TextMatrix(t.Rows() - 1, 1), "1,000.00");
    EXPECT_FALSE(t.TextMatrix(topRow, 0).empty());
    // The top row is the last one or the one before it, so the furthest scroll stops at the end of
    // the record.
    EXPECT_GE(topRow, t.Rows() - 2);
}

TEST_F(HistoryView, VelocityChoicesShowThreeDecimals) {
    AddHistory(kTypeWBV, 3, 1, 1);
    ShowGroup();
    EXPECT_EQ(state.view.Display.HistoryDisplayChoices, (std::vector<std::string>{"Veq", "Vmax"}));
    FillHistoryTable(state, prompts, 0);
    EXPECT_EQ(Table().FormatString(), "^Time|^X|^Y|^Z");
    EXPECT_EQ(Table().TextMatrix(1, 1), "20.000");  // below 1: m/s shown in mm/s
    HistoryDisplayChanged(state, prompts, kTabHistoryTable, 1);
    EXPECT_EQ(Table().TextMatrix(1, 3), "7.000");
    DrawHistoryChart(state, prompts);
    EXPECT_EQ(History().y.title, "mms-1");
    EXPECT_DOUBLE_EQ(History().series[2].values[0], 7.0);
}

TEST_F(HistoryView, HandArmChartHasAVectorSumSeriesOnlyForTheEquivalentLevel) {
    AddHistory(kTypeHAV, 150);
    state.prefs.LineWidth = 3;
    ShowGroup();
    PrepareHistoryTab(state, prompts, kTabHistoryGraph);
    EXPECT_TRUE(state.view.Display.HistoryChartDrawn);
    ChartModel& c = History();
    ASSERT_EQ(c.series.size(), 4u);
    EXPECT_EQ(c.series[0].name, "x-axis");
    EXPECT_EQ(c.series[3].name, "vector sum");
    EXPECT_EQ(c.series[3].colour, (Rgb{234, 117, 0}));
    EXPECT_EQ(c.lineWidth, 30);
    EXPECT_EQ(c.RowCount(), 150);
    EXPECT_EQ(c.rowLabels[0], "10:00:00");
    EXPECT_EQ(c.x.labelEvery, 15);
    EXPECT_EQ(c.x.tickEvery, 15);
    EXPECT_EQ(c.x.title, "Time");
    EXPECT_EQ(c.y.title, "ms-2");
    EXPECT_TRUE(c.x.majorGrid && c.y.majorGrid);
    EXPECT_EQ(c.y.gridColour, (Rgb{190, 190, 190}));
    EXPECT_TRUE(c.legend);
    // √(0.01² + 0.3² + 0.4²) is 0.5001, but the chart plots the number as shown, 0.50.
    EXPECT_DOUBLE_EQ(c.series[3].values[0], 0.5);

    HistoryDisplayChanged(state, prompts, kTabHistoryGraph, 1);  // "Amax"
    ASSERT_EQ(History().series.size(), 3u);
    EXPECT_DOUBLE_EQ(History().series[2].values[0], 7.0);
    // The table follows the choice made on the graph tab, so it loses its vector sum column too.
    FillHistoryTable(state, prompts, 0);
    EXPECT_EQ(Table().FormatString(), "^Time|^X|^Y|^Z");
    EXPECT_EQ(Table().ColWidth(0), 1500);
}

TEST_F(HistoryView, ChartPlotsTheShownValueInAnyNotation) {
    auto& r = AddHistory(kTypeHAV, 1);
    r.TimeHistory(1).AEqAverageX = 1234.567f;
    ShowGroup();
    for (const auto& [decimal, thousands, shown] :
         {std::tuple{",", ".", "1.234,57"}, std::tuple{",", "\u00a0", "1\u00a0234,57"}, std::tuple{".", ",", "1,234.57"}}) {
        // The number plotted must not change with the notation: a text such as "1.234,57" read as
        // a plain number would stop at 1.234.
        state.edition.DecimalSeparator = decimal;
        state.edition.ThousandsSeparator = thousands;
        FillHistoryTable(state, prompts, 0);
        DrawHistoryChart(state, prompts);
        EXPECT_DOUBLE_EQ(History().series[0].values[0], 1234.57) << shown;
    }
    // The table shows sample 1 of no window; its text is checked through a second sample.
    r.TimeHistory.Add(r.TimeHistory(1));
    FillHistoryTable(state, prompts, 0);
    // The loop ended on "." and ",", which this text relies on. HistoryLength is still 1, so the
    // table goes by the samples present.
    EXPECT_EQ(Table().TextMatrix(1, 1), "1,234.57");
}

TEST_F(HistoryView, A8RecordOffersTheCrestFactorAndChartsItsOwnVectorSum) {
    auto& r = AddA8(kTypeHAV);
    r.EnableCrestFactor = 1;
    r.Interval = 60;
    r.StartTime = {23, 59, 30, 0};
    r.HistoryLength = 3;
    for (int n = 1; n <= 3; ++n) {
        A8HistorySample& h = r.TimeHistory.Add();
        h.AEq = {1, 2, 2};
        h.Peak = {7, 8, 9};
        h.CrestFactor = {3.25, 4, 5};
        h.VectorSum = 9.5;  // the meter's own figure, not √(1 + 4 + 4)
    }
    ShowGroup();
    EXPECT_EQ(state.view.Display.HistoryDisplayChoices.back(), "Crest Factor");
    FillHistoryTable(state, prompts, 0);
    EXPECT_EQ(Table().TextMatrix(1, 0), "00:00:30");  // past midnight
    EXPECT_EQ(Table().TextMatrix(1, 4), "9.50");
    HistoryDisplayChanged(state, prompts, kTabHistoryGraph, 2);
    ASSERT_EQ(History().series.size(), 3u);  // no vector sum but for the equivalent level
    EXPECT_DOUBLE_EQ(History().series[0].values[0], 3.25);
    EXPECT_EQ(History().rowLabels[2], "00:01:30");
}

TEST_F(HistoryView, LabelSpacingRoundsHalvesToEven) {
    // The cases fit samples / 10 up to 200, / 20 at 210 and 250, and / 50 from 501. So 25 gives
    // 2.5 and then 2, 35 gives 3.5 and then 4, and 525 gives 10.5 and then 10.
    struct Case { int samples, every; };
    for (const Case c : {Case{10, 1}, Case{11, 1}, Case{25, 2}, Case{35, 4}, Case{200, 20}, Case{210, 10},
                         Case{250, 12}, Case{501, 10}, Case{525, 10}, Case{575, 12}}) {
        state.workspace.RemoveAllFolders();
        // AddLinear makes a group only when none is current, so clearing it starts each case with
        // a fresh group and its record at position 1.
        state.workspace.ShowGroup(nullptr);
        AddHistory(kTypeSingleAxis, c.samples);
        ShowGroup();
        DrawHistoryChart(state, prompts);
        EXPECT_EQ(History().x.labelEvery, c.every) << c.samples;
        EXPECT_EQ(History().series.size(), 1u);
    }
}

TEST_F(HistoryView, TrendChartsIncludedRecordsOnly) {
    auto& a = AddHistory(kTypeHAV, 2);
    a.StartDate = {3, 4, 25};
    a.StartTime = {9, 5, 7, 0};
    // √(3² + 4²) = 5 is what the trend plots, from the record's own values and not from its
    // history.
    a.ValueX = 3, a.ValueY = 4, a.ValueZ = 0;
    auto& b = AddHistory(kTypeHAV, 2);
    b.Include = "N";
    ShowGroup();
    EXPECT_TRUE(state.view.Display.TabVisible[kTabTrend]);
    ChartModel& c = Trend();
    ASSERT_EQ(c.series.size(), 1u);
    ASSERT_EQ(c.RowCount(), 1);
    EXPECT_EQ(c.rowLabels[0], "03/04/25 09:05:07");
    EXPECT_DOUBLE_EQ(c.series[0].values[0], 5.0);
    EXPECT_EQ(c.x.title, "Time and Date");
    EXPECT_EQ(c.y.title, "ms-2");
    // The copied data's heading names the series.
    EXPECT_EQ(c.DataText(), "\tvector sum\r\n03/04/25 09:05:07\t5");
}

TEST_F(HistoryView, TrendSpacingFollowsTheWholeGroup) {
    struct Case { int records, label, tick; };
    for (const Case c : {Case{10, 1, 1}, Case{150, 15, 8}, Case{300, 15, 8}, Case{1000, 20, 10}}) {
        state.workspace.RemoveAllFolders();
        state.workspace.ShowGroup(nullptr);
        for (int i = 0; i < c.records; ++i) {
            auto& r = AddLinear(kTypeSingleAxis, 1, 0, 0);
            // A single-axis record's trend point is this average, 1.5, and not ValueX, which is 1.
            r.AEQAverage[0] = 1.5;
            // Records at odd i are left out, so half are plotted and the first one is among them.
            if (i % 2) r.Include = "N";
        }
        ShowGroup();
        // Spacing is worked out from the whole group: 150 records give 15 although 75 are plotted.
        // Ticks come at about half of it: 7.5 gives 8, and 20 gives 10.
        EXPECT_EQ(Trend().x.labelEvery, c.label) << c.records;
        EXPECT_EQ(Trend().x.tickEvery, c.tick) << c.records;
        EXPECT_EQ(Trend().RowCount(), c.records / 2);
        EXPECT_DOUBLE_EQ(Trend().series[0].values[0], 1.5);
    }
}

}  // namespace
}  // namespace jx::test

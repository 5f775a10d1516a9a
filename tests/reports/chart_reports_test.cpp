#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/cell_fixture.h"
#include "model/location.h"
#include "model/octave.h"
#include "reports/print_manager.h"
#include "support/recording_printer.h"

using namespace jx;
using jx::test::CellFixture;
using jx::test::PrintedText;
using jx::test::RecordingPrinter;

namespace {

class ChartReportFixture : public CellFixture {
protected:
    ChartReportFixture() {
        auto& folder = state.workspace.AddFolder();
        state.workspace.SelectFolder(state.workspace.PositionOf(&folder));
        state.workspace.SelectFolder(1);
        // The view's chart, as ShowOctave or ShowLocationChart leave it.
        ChartModel& chart = state.view.Chart1;
        chart.type = ChartModel::Type::Bar;
        chart.title = "Node text";
        chart.footnote = "Type: VEL";
        chart.rowLabels = {""};
        chart.series = {{"16Hz", std::nullopt, {1.75}}};
    }
    OctaveSnapshot& AddOctave(const std::string& name, const std::string& type, float first) {
        auto o = std::make_unique<OctaveSnapshot>();
        o->Name = name;
        o->xType = type;
        o->Filter = "10-1k";
        o->Range = "HI";
        o->xDate = {14, 3, 25};
        o->Time.Hour = 10;
        o->Time.Minute = 5;
        float v = first;
        for (float* band : {&o->Oct16, &o->Oct31, &o->Oct63, &o->Oct125, &o->Oct250, &o->Oct500, &o->Oct1k,
                            &o->Oct2k, &o->Oct4k, &o->Oct8k})
            *band = (v += 1);
        return state.workspace.currentFolder()->Octaves->Add(std::move(o));
    }
    bool PrintKind(int kind) {
        state.view.CurrentViewKind = static_cast<int16_t>(kind);
        return PrintManager(state, prompts, printer).PrintData();
    }
    const PrintedText& Text(const std::string& text) const {
        const PrintedText* t = printer.Find(text);
        EXPECT_NE(t, nullptr) << text;
        static const PrintedText none{};
        return t ? *t : none;
    }
    // The text printed right after `text`, the piece behind its tab.
    const PrintedText& After(const std::string& text) const {
        for (std::size_t i = 0; i + 1 < printer.texts.size(); ++i)
            if (printer.texts[i].text == text) return printer.texts[i + 1];
        ADD_FAILURE() << "nothing after " << text;
        static const PrintedText none{};
        return none;
    }
    bool AnyPageNumber() const {
        for (const auto& t : printer.texts)
            if (t.text.rfind("Page ", 0) == 0) return true;
        return false;
    }
    RecordingPrinter printer;
};

TEST_F(ChartReportFixture, OctaveSnapshotPageOnPortraitPaper) {
    OctaveSnapshot& o = AddOctave("Pump inlet", "VEL", 0.75f);
    o.Note = "after the bearing change";
    state.workspace.SetCurrentOctave(&o);
    printer.width = 21.0;
    printer.height = 29.7;
    ASSERT_TRUE(PrintKind(2));
    EXPECT_TRUE(printer.ended);
    EXPECT_EQ(printer.page, 1);
    EXPECT_FALSE(AnyPageNumber());
    EXPECT_EQ(Text("Octave Snapshot").font.size, 18);
    EXPECT_DOUBLE_EQ(Text("Pump inlet").y, 5.5);

    // Portrait paper has room for the chart at its full size; its title and footnote are the page's.
    ASSERT_EQ(printer.charts.size(), 1u);
    const auto& chart = printer.charts[0];
    EXPECT_DOUBLE_EQ(chart.x, 1.5);
    EXPECT_DOUBLE_EQ(chart.y, 7.0);
    EXPECT_DOUBLE_EQ(chart.w, 18.0);
    EXPECT_DOUBLE_EQ(chart.h, 16.0 / 1.5);
    EXPECT_EQ(chart.chart.title, "");
    EXPECT_EQ(chart.chart.footnote, "");
    EXPECT_EQ(chart.chart.series, state.view.Chart1.series);
    EXPECT_EQ(state.view.Chart1.title, "Node text");

    // 12 pt from (page width − 5) / 1.5 + 8; half a line after the type, a line after the range.
    const double top = 16.0 / 1.5 + 8, line = 12 * printer.heightPerPoint;
    const PrintedText& type = Text("Type: ");
    EXPECT_DOUBLE_EQ(type.x, 1.5);
    EXPECT_NEAR(type.y, top, 1e-9);
    EXPECT_EQ(type.font.size, 12);
    EXPECT_EQ(After("Type: ").text, "Velocity");
    EXPECT_NEAR(Text("Filter: ").y, top + 1.5 * line, 1e-9);
    EXPECT_EQ(After("Filter: ").text, "10-1k");
    EXPECT_NEAR(Text("Range:").y, top + 2.5 * line, 1e-9);
    EXPECT_EQ(After("Range:").text, "High");
    EXPECT_NEAR(Text("Recorded on 14/03/25 at 10:05").y, top + 4.5 * line, 1e-9);
    // A tab moves on to the next 1.5 cm stop from the line's start.
    const PrintedText& velocity = After("Type: ");
    EXPECT_NEAR(std::fmod(velocity.x - 1.5, 1.5), 0, 1e-9);
    EXPECT_GT(velocity.x, 1.5 + printer.TextWidth("Type: "));

    // The bands in the second column, the soft hyphen and the superscript one after the unit.
    const PrintedText& band16 = Text("16Hz:");
    EXPECT_DOUBLE_EQ(band16.x, 10.5);
    EXPECT_NEAR(band16.y, top, 1e-9);
    EXPECT_EQ(After("16Hz:").text, "1.8mms\u00ad\u00b9");
    EXPECT_NEAR(Text("8kHz:").y, top + 9 * line, 1e-9);
    EXPECT_EQ(After("8kHz:").text, "10.8mms\u00ad\u00b9");

    const PrintedText& note = Text("after the bearing change");
    EXPECT_TRUE(note.font.italic);
    EXPECT_DOUBLE_EQ(note.x, 1.5);
    EXPECT_NEAR(note.y, top + 12 * line, 1e-9);
}

TEST_F(ChartReportFixture, ComparisonPageNamesTheOtherSnapshotAndStaysOnLandscapePaper) {
    OctaveSnapshot& other = AddOctave("Outlet", "ACC", 1.25f);
    other.Filter = "2-1k";
    other.Range = "LO";
    other.Note = "before";
    OctaveSnapshot& current = AddOctave("Inlet", "ACC", 0.75f);
    current.Note = "after";
    state.workspace.SetCurrentOctave(&current);
    state.view.CompareFolderIndex = 1;
    state.view.CompareOctaveIndex = 1;
    ASSERT_TRUE(PrintKind(3));
    EXPECT_FALSE(AnyPageNumber());
    EXPECT_NE(printer.Find("Octave Comparison"), nullptr);
    EXPECT_DOUBLE_EQ(Text("Inlet / (Outlet)").y, 5.5);
    EXPECT_EQ(After("Filter: ").text, "10-1k (2-1k)");
    EXPECT_EQ(After("Range:").text, "High (Low)");
    EXPECT_EQ(After("Type: ").text, "Acceleration");
    EXPECT_EQ(After("16Hz:").text, "1.8ms\u00ad\u00b2(2.3ms\u00ad\u00b2)");
    const PrintedText& note = Text("after");
    const PrintedText& otherNote = Text("(before)");
    EXPECT_TRUE(otherNote.font.italic);
    EXPECT_NEAR(otherNote.y - note.y, 12 * printer.heightPerPoint, 1e-9);

    // (29.7 − 5) / 1.5 would run the chart past the page: it takes the page down to the lower
    // rule, and the text under it goes on to a second page, below its heading rule.
    ASSERT_EQ(printer.charts.size(), 1u);
    const auto& chart = printer.charts[0];
    EXPECT_NEAR(chart.h, 21.0 - 1.5 - 0.2 - 7.0, 1e-9);
    EXPECT_EQ(chart.page, 1);
    EXPECT_DOUBLE_EQ(Text("Type: ").y, 4.5);
    EXPECT_EQ(Text("Type: ").page, 2);
    EXPECT_EQ(printer.Find("Octave Comparison")->page, 1);
    const auto second = printer.OnPage(2);
    EXPECT_TRUE(std::any_of(second.begin(), second.end(), [](const PrintedText* t) { return t->text == "Octave Comparison"; }));
    EXPECT_LE(otherNote.y + 12 * printer.heightPerPoint, 21.0 - 1.5);

    // Without the remembered snapshot nothing is printed.
    printer = RecordingPrinter{};
    state.view.CompareOctaveIndex = 5;
    EXPECT_FALSE(PrintKind(3));
    EXPECT_FALSE(printer.started);
}

TEST_F(ChartReportFixture, LocationChartPage) {
    auto& location = state.workspace.currentFolder()->Locations->Add();
    location.Name = "Compressor";
    location.Note = "north wall";
    auto& d = location.LocationDatas.Add();
    d.xType = "DIS";
    d.Filter = "10-1k";
    d.Detector = "RMS";
    state.workspace.SetNodeKind("R");
    state.workspace.SetNodePosition(1);
    printer.width = 21.0;
    printer.height = 29.7;
    ASSERT_TRUE(PrintKind(1));
    EXPECT_FALSE(AnyPageNumber());
    EXPECT_NE(printer.Find("Location Report"), nullptr);
    EXPECT_DOUBLE_EQ(Text("Compressor").y, 5.5);
    ASSERT_EQ(printer.charts.size(), 1u);
    EXPECT_DOUBLE_EQ(printer.charts[0].y, 7.0);
    EXPECT_DOUBLE_EQ(printer.charts[0].h, 16.0 / 1.5);
    EXPECT_EQ(printer.charts[0].chart.footnote, "");

    const double top = 16.0 / 1.5 + 8, line = 12 * printer.heightPerPoint;
    EXPECT_NEAR(Text("Type:").y, top, 1e-9);
    EXPECT_EQ(After("Type:").text, "Displacement");
    EXPECT_NEAR(Text("Filter:").y, top + 1.5 * line, 1e-9);
    EXPECT_EQ(After("Filter:").text, "10-1k");
    EXPECT_NEAR(Text("Detector:").y, top + 3 * line, 1e-9);
    EXPECT_EQ(After("Detector:").text, "RMS");
    // "Type:" and "Filter:" are followed by two tabs, "Detector:" by one.
    EXPECT_NEAR(After("Type:").x, 1.5 + 3.0, 1e-9);
    EXPECT_NEAR(After("Detector:").x, 1.5 + 3.0, 1e-9);
    const PrintedText& note = Text("north wall");
    EXPECT_TRUE(note.font.italic);
    EXPECT_NEAR(note.y, top + 6 * line, 1e-9);

    // The table view prints the location table.
    printer = RecordingPrinter{};
    ASSERT_TRUE(PrintKind(10));
    EXPECT_NE(printer.Find("Location Data Table"), nullptr);
    EXPECT_NE(printer.Find("Page 1"), nullptr);
}

TEST_F(ChartReportFixture, HistoryTableRowsAndTheChartPages) {
    MakeGroup(false, "Grinders");
    auto& rec = AddLinear(1, 1, 1, 1);
    for (int i = 1; i <= 3; ++i) rec.TimeHistory.Add().AEqAverageX = static_cast<float>(i);
    rec.HistoryLength = 3;
    state.workspace.SelectMeasurement(1);
    state.view.CurrentViewKind = 20;
    MeasurementViewModel& view = state.view.Display;

    // Tab 3: the rows of the history table, the heading row bold; a sixth column goes on at the
    // spacing of the fifth.
    view.SelectedTab = kTabHistoryTable;
    view.gridHistory.SetCols(6);
    view.gridHistory.SetRows(2);
    for (int c = 0; c < 6; ++c) {
        view.gridHistory.SetTextMatrix(0, c, "h" + std::to_string(c));
        view.gridHistory.SetTextMatrix(1, c, "v" + std::to_string(c));
    }
    ASSERT_TRUE(PrintManager(state, prompts, printer).PrintData());
    const double xs[] = {1.5, 3.5, 5.0, 6.5, 8.0, 9.5};
    for (int c = 0; c < 6; ++c) {
        EXPECT_DOUBLE_EQ(Text("h" + std::to_string(c)).x, xs[c]);
        EXPECT_TRUE(Text("h" + std::to_string(c)).font.bold);
        EXPECT_FALSE(Text("v" + std::to_string(c)).font.bold);
    }
    EXPECT_NEAR(Text("v0").y - Text("h0").y, 0.4, 1e-9);
    EXPECT_TRUE(printer.charts.empty());

    // Tab 4: the log information on page 1, the history chart alone on page 2.
    printer = RecordingPrinter{};
    view.SelectedTab = kTabHistoryGraph;
    view.chartHistory.series = {{"x-axis", std::nullopt, {1, 2}}};
    view.HistoryChartDrawn = true;
    ASSERT_TRUE(PrintManager(state, prompts, printer).PrintData());
    EXPECT_EQ(printer.page, 2);
    EXPECT_NE(printer.Find("Page 2"), nullptr);
    ASSERT_EQ(printer.charts.size(), 1u);
    const auto& history = printer.charts[0];
    EXPECT_EQ(history.page, 2);
    EXPECT_EQ(history.chart, view.chartHistory);
    EXPECT_DOUBLE_EQ(history.x, 1.5);
    EXPECT_DOUBLE_EQ(history.y, 6.0);
    EXPECT_DOUBLE_EQ(history.w, 26.7);
    EXPECT_DOUBLE_EQ(history.h, 24.7 / 2);

    // Tab 5: the trend chart on page 1 and no table; on landscape paper it ends above the rule.
    printer = RecordingPrinter{};
    view.SelectedTab = kTabTrend;
    view.chartTrend.series = {{"", std::nullopt, {3}}};
    ASSERT_TRUE(PrintManager(state, prompts, printer).PrintData());
    EXPECT_EQ(printer.page, 1);
    EXPECT_EQ(printer.Find("No"), nullptr);
    ASSERT_EQ(printer.charts.size(), 1u);
    EXPECT_EQ(printer.charts[0].chart, view.chartTrend);
    EXPECT_DOUBLE_EQ(printer.charts[0].y, 7.0);
    EXPECT_LE(printer.charts[0].y + printer.charts[0].h, 21.0 - 1.5);
    printer = RecordingPrinter{};
    printer.width = 21.0;
    printer.height = 29.7;
    ASSERT_TRUE(PrintManager(state, prompts, printer).PrintData());
    EXPECT_DOUBLE_EQ(printer.charts[0].h, 16.0 / 1.8);
}

}  // namespace

/*
 * Prints reports on a recording printer and checks the text, position, font and page of what was
 * drawn. Most tests fill a group, choose the print columns and run PrintManager::PrintData through
 * the fixture's Print(); others call a title, log information or location table routine directly.
 * Positions are in centimetres from the top left, on landscape paper of 29.7 by 21 unless a test
 * changes it. The recording printer's metrics are fixed, so a 10 pt line is 0.4 high and a 10 pt
 * character 0.2 wide.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/cell_fixture.h"
#include "model/codes.h"
#include "model/location.h"
#include "reports/print_manager.h"
#include "support/recording_printer.h"

using namespace jx;
using jx::test::CellFixture;
using jx::test::PrintedText;
using jx::test::RecordingPrinter;

namespace {

// Adds to the cell fixture a recording printer and the steps of a print run. Tests that print more
// than once assign a new printer in between, which also drops registered pictures and the cancel
// and failure settings.
class PrintFixture : public CellFixture {
protected:
    // Turns field names into the stored form, numbers joined by commas, and loads it as the mode's
    // print list. An unknown name gives number 0; the assertion then leaves only this helper, so
    // the old list stays and the test goes on.
    void SetPrintList(int mode, const std::vector<std::string>& names) {
        std::string stored;
        for (const auto& n : names) {
            const int number = state.catalogue.FieldNumber(mode, n);
            ASSERT_NE(number, 0) << n;
            stored += (stored.empty() ? "" : ",") + std::to_string(number);
        }
        state.ColumnLists.LoadStoredText(mode, kPrint, stored, state.catalogue.Size(mode));
    }
    // Forces view kind 20, so a test of another view has to call PrintData() itself. Record 1 is
    // selected if none is current; a selection made by the test is kept.
    bool Print(int tab) {
        state.view.CurrentViewKind = 20;
        state.view.Display.SelectedTab = tab;
        if (state.workspace.currentMeasurementIndex() == 0) state.workspace.SelectMeasurement(1);
        return PrintManager(state, prompts, printer).PrintData();
    }
    // The texts of a page in the regular or bold 10-pt report font at x, top to bottom.
    std::vector<std::string> Column(int page, double x) const {
        // Size and font keep out the title, the group name and the page footer, so a column holds
        // just its heading, its rows and anything else set in the report font at that x.
        std::vector<std::string> out;
        for (const PrintedText* t : printer.OnPage(page))
            if (std::abs(t->x - x) < 1e-9 && t->font.size == 10 && t->font.name == "Arial") out.push_back(t->text);
        return out;
    }
    RecordingPrinter printer;
};

TEST_F(PrintFixture, CalculatorReportOfThreeRecordsWithTotals) {
    MakeGroup(false, "Grinders");
    AddLinear(1, 2.5, 0, 0);
    AddLinear(1, 1, 0, 0);
    AddLinear(1, 2, 0, 0, 2);
    SetPrintList(1, {"No", "Date", "Ai(8)", "Exposure Points"});
    ASSERT_TRUE(Print(0));
    EXPECT_TRUE(printer.ended);
    EXPECT_EQ(printer.page, 1);

    // Title, group name, headings, three rows and the totals at the left margin.
    ASSERT_NE(printer.Find("Calculator - HARM Data"), nullptr);
    const PrintedText* name = printer.Find("Grinders");
    ASSERT_NE(name, nullptr);
    EXPECT_DOUBLE_EQ(name->y, 5.5);
    EXPECT_EQ(name->font.size, 16);
    // Eight letters at 16 pt are 8 · 0.32 = 2.56 wide, so the name starts at (29.7 − 2.56) / 2 =
    // 13.57.
    EXPECT_DOUBLE_EQ(name->x, (29.7 - printer.TextWidth("Grinders") * 16 / 10) / 2);  // the metrics of 16 pt

    // sqrt(2.5² + 1² + (2·sqrt(2/8))²) = sqrt(6.25 + 1 + 1) = 2.87; points 101 + 17 + 17 = 135.
    EXPECT_EQ(Column(1, 1.5), (std::vector<std::string>{"No", "1", "2", "3", "Total A(8): 2.87", "Tot Exposure Points: 135"}));
    const PrintedText* heading = printer.Find("No");
    EXPECT_DOUBLE_EQ(heading->y, 6.5);
    EXPECT_TRUE(heading->font.bold);
    const PrintedText* row3 = printer.Find("3");
    // Headings stand at 6.5 and each row 0.4 lower, so row 3 is at 7.7.
    EXPECT_NEAR(row3->y, 6.5 + 3 * 0.4, 1e-9);
    EXPECT_FALSE(row3->font.bold);
    EXPECT_TRUE(printer.Find("Total A(8): 2.87")->font.bold);
    // The second column stands one width factor of "No" to the right.
    const double second = 1.5 + PrintHeading("No").factor;
    EXPECT_EQ(Column(1, second).front(), PrintHeading("Date").heading);
}

TEST_F(PrintFixture, PageFrame) {
    MakeGroup(false, "G");
    AddLinear(1, 1, 0, 0);
    SetPrintList(1, {"No"});
    state.prefs.Company = "Acme Surveys";
    state.prefs.Logo = "/pics/logo.png";
    printer.pictures["/pics/logo.png"] = {300, 100};
    ASSERT_TRUE(Print(0));

    const PrintedText* company = printer.Find("Acme Surveys");
    ASSERT_NE(company, nullptr);
    // The name is right-aligned to the margin: 12 characters at 18 pt are 4.32 wide, so it starts
    // at 28.2 − 4.32 = 23.88. Its y is the top edge; the bottom edge is what stands at 2.5.
    EXPECT_NEAR(company->x + printer.widthPerPoint * 18 * 12, 29.7 - 1.5, 1e-9);
    EXPECT_NEAR(company->y + 18 * printer.heightPerPoint, 2.5, 1e-9);
    EXPECT_TRUE(company->font.bold);
    const PrintedText* title = printer.Find("Calculator - HARM Data");
    EXPECT_NEAR(title->y + 18 * printer.heightPerPoint, 3.5, 1e-9);
    ASSERT_EQ(printer.lines.size(), 2u);
    EXPECT_DOUBLE_EQ(printer.lines[0].y1, 4.0);
    EXPECT_DOUBLE_EQ(printer.lines[1].y1, 21.0 - 1.5);
    EXPECT_DOUBLE_EQ(printer.lines[1].x2, 29.7 - 1.5);
    EXPECT_EQ(printer.lines[0].pen, 2);
    const PrintedText* page = printer.Find("Page 1");
    ASSERT_NE(page, nullptr);
    EXPECT_DOUBLE_EQ(page->y, 21.0 - 1.2);
    EXPECT_EQ(page->font.size, 9);
    // The line is recognised by its opening words only, and must lie one 9 pt line, 0.36, below
    // the page number.
    bool footer = false;
    for (const auto& t : printer.texts)
        if (t.text.rfind("Produced using Ravelle Hexamon Vibration Analysis software. For more information: Tel ", 0) == 0) {
            footer = true;
            EXPECT_EQ(t.font.size, 6);
            EXPECT_NEAR(t.y, 21.0 - 1.2 + 9 * printer.heightPerPoint, 1e-9);
        }
    EXPECT_TRUE(footer);
    ASSERT_EQ(printer.drawn.size(), 1u);
    EXPECT_EQ(printer.drawn[0].path, "/pics/logo.png");
    // A logo is scaled to 2 high with its proportions kept: 300 by 100 becomes 6 by 2.
    EXPECT_DOUBLE_EQ(printer.drawn[0].w, 6);
    EXPECT_DOUBLE_EQ(printer.drawn[0].h, 2);

    // A logo that cannot be loaded is left out; the page is still printed.
    printer = RecordingPrinter{};
    state.prefs.Logo = "/pics/missing.png";
    ASSERT_TRUE(Print(0));
    EXPECT_TRUE(printer.drawn.empty());
    EXPECT_NE(printer.Find("Page 1"), nullptr);

    // Without a Logo preference the edition's logo keeps its proportions at 2 cm high.
    printer = RecordingPrinter{};
    state.prefs.Logo.clear();
    printer.pictures["artwork/ravelle/about_logo.svg"] = {150, 100};
    ASSERT_TRUE(Print(0));
    ASSERT_EQ(printer.drawn.size(), 1u);
    EXPECT_TRUE(printer.drawn[0].builtIn);
    EXPECT_DOUBLE_EQ(printer.drawn[0].w, 3);
}

TEST_F(PrintFixture, NotesPrintOnlyFromTheNoteColumnAndWrap) {
    MakeGroup(false, "G");
    // A blank after every nine letters: 60 characters.
    std::string note;
    for (char c = 'a'; c < 'g'; ++c) note += std::string(9, c) + " ";
    // Dropping the last blank and adding an "f" makes the final word ten letters long and the note
    // exactly 60 characters.
    note.pop_back();
    note += "f";
    ASSERT_EQ(note.size(), 60u);
    AddLinear(1, 1, 0, 0).Note = note;
    AddLinear(1, 1, 0, 0);
    SetPrintList(1, {"No", "Ai(8)"});
    ASSERT_TRUE(Print(0));
    for (const auto& t : printer.texts) EXPECT_EQ(t.text.find("aaaa"), std::string::npos) << t.text;

    printer = RecordingPrinter{};
    SetPrintList(1, {"No", "Note", "Ai(8)"});
    ASSERT_TRUE(Print(0));
    const double noteX = 1.5 + PrintHeading("No").factor;
    // A line takes at most 25 characters. Two words with their blank make 19, and a third would
    // bring it to 29, so the break comes after every second word.
    const std::vector<std::string> lines = {"aaaaaaaaa bbbbbbbbb", "ccccccccc ddddddddd", "eeeeeeeee ffffffffff"};
    std::vector<std::string> expected = {PrintHeading("Note").heading};
    expected.insert(expected.end(), lines.begin(), lines.end());
    EXPECT_EQ(Column(1, noteX), expected);
    // The note's lines from the record's line on, then an empty line before the next record.
    EXPECT_NEAR(printer.Find("ccccccccc ddddddddd")->y, 6.5 + 2 * 0.4, 1e-9);
    EXPECT_EQ(Column(1, 1.5), (std::vector<std::string>{"No", "1", "2", "Total A(8): 1.41"}));
    // The note takes the lines at 6.9, 7.3 and 7.7, the empty line is at 8.1, and record 2 follows
    // at 8.5.
    EXPECT_NEAR(printer.Find("2")->y, 6.5 + 5 * 0.4, 1e-9);
}

TEST_F(PrintFixture, ANoteThatFillsThePageStartsNoEmptyPage) {
    MakeGroup(false, "G");
    std::string note;
    // Each wrapped line holds the phrase once, as a further word would pass 25 characters. That
    // makes 40 lines, more than the 30 rows of a page, and still no second page may begin.
    for (int k = 0; k < 40; ++k) note += "twenty-two characters ";
    AddLinear(1, 1, 0, 0).Note = note;
    SetPrintList(1, {"No", "Note"});
    ASSERT_TRUE(Print(0));
    EXPECT_EQ(printer.page, 1);
    for (const auto& t : printer.texts) EXPECT_EQ(t.page, 1) << t.text;
}

TEST(WrapNote, BreaksAtBlanksAndLongRuns) {
    EXPECT_EQ(WrapNote("short note"), (std::vector<std::string>{"short note"}));
    EXPECT_EQ(WrapNote(std::string(60, 'x')),
              (std::vector<std::string>{std::string(25, 'x'), std::string(25, 'x'), std::string(10, 'x')}));
    // The last blank within the first 25 characters is after "one", so the line breaks there and
    // the blank is dropped. The run of 40 has no blank and is cut into 25 and 15.
    EXPECT_EQ(WrapNote("one " + std::string(40, 'y')),
              (std::vector<std::string>{"one", std::string(25, 'y'), std::string(15, 'y')}));
}

// The 62 records are chosen as 30 + 31 + 1: a page that took one row more or less would change the
// counts. Later pages gain a row because they have no headings.
TEST_F(PrintFixture, FirstPageHoldsTheCapacityLaterPagesOneMore) {
    MakeGroup(false, "Long");
    // Capacity (21 − 9) / 0.4 = 30 rows.
    for (int i = 0; i < 62; ++i) AddLinear(3, 0, 0, 0);
    SetPrintList(3, {"No"});
    ASSERT_TRUE(Print(0));
    EXPECT_EQ(printer.page, 3);
    auto rows = [&](int page) {
        int n = 0;
        // The heading shares the column with the rows, so it is left out of the count.
        for (const auto& s : Column(page, 1.5)) n += s != "No";
        return n;
    };
    EXPECT_EQ(rows(1), 30);
    EXPECT_EQ(rows(2), 31);
    EXPECT_EQ(rows(3), 1);
    // Continuation pages have no heading row; their rows start below the group name.
    EXPECT_EQ(Column(2, 1.5).front(), "31");
    for (const PrintedText* t : printer.OnPage(2)) {
        if (t->text == "31") {
            EXPECT_NEAR(t->y, 5.5 + 16 * 0.04, 1e-9);
        }
    }
    EXPECT_NE(printer.Find("Page 3"), nullptr);
}

TEST_F(PrintFixture, TitlesByTabAndType) {
    MakeGroup(false, "G");
    AddLinear(5, 1, 0, 0);
    state.workspace.SelectMeasurement(1);
    // One manager serves all three titles: the type is read from the current record at each call,
    // so changing the record changes the next title. Type 5 adds nothing after the dash.
    PrintManager pm(state, prompts, printer);
    EXPECT_EQ(pm.MeasurementViewTitle(0), "Calculator - ");
    state.workspace.currentGroup()->Measurements(1).iMeasurementType = 2;
    EXPECT_EQ(pm.MeasurementViewTitle(1), "VDV Calculator - WBV Data");
    state.workspace.currentGroup()->Measurements(1).iMeasurementType = 3;
    EXPECT_EQ(pm.MeasurementViewTitle(6), "Alarms - Single");
}

TEST_F(PrintFixture, CancelPrintsNothingAndAFailureIsReported) {
    MakeGroup(false, "G");
    AddLinear(1, 1, 0, 0);
    SetPrintList(1, {"No"});
    // A cancelled print is no error: PrintData() returns false and no message box is expected.
    printer.cancel = true;
    EXPECT_FALSE(Print(0));
    EXPECT_TRUE(printer.texts.empty());

    printer = RecordingPrinter{};
    // The failure strikes in the middle of the page, after the document was started. It must end
    // in a message and an abort, never in a normal end of the document.
    printer.failAtText = 5;
    prompts.ExpectMsgBox("printer offline");
    EXPECT_FALSE(Print(0));
    EXPECT_TRUE(printer.aborted);
    EXPECT_FALSE(printer.ended);

    // Other views print nothing.
    printer = RecordingPrinter{};
    state.view.CurrentViewKind = 9;
    EXPECT_FALSE(PrintManager(state, prompts, printer).PrintData());
    EXPECT_FALSE(printer.started);
}

TEST_F(PrintFixture, LogInformationBlockWithToolPicture) {
    MakeGroup(false, "G");
    AddLinear(1, 1, 0, 0).Image = "drill.jpg";
    state.workspace.SelectMeasurement(1);
    // The sample holds the special cases: two leading blanks, of which one is printed, an empty
    // line, a part "x" that is too short, and a tail without a line break.
    state.view.Display.rtfSummary.Text = "  Log Information: \n\n\tMode: HAV\tRecord: 7\tx\t\n\tRange: High\n tail";
    state.view.Display.ToolPicturePath = "/img/drill.jpg";
    printer.pictures["/img/drill.jpg"] = {400, 300};
    PrintManager pm(state, prompts, printer);
    pm.PrintLogInformation();
    ASSERT_EQ(printer.texts.size(), 4u);
    EXPECT_EQ(printer.texts[0].text, " Log Information: ");
    EXPECT_DOUBLE_EQ(printer.texts[0].x, 1.5);
    EXPECT_DOUBLE_EQ(printer.texts[0].y, 15);
    EXPECT_TRUE(printer.texts[0].font.bold);
    EXPECT_EQ(printer.texts[0].font.size, 12);
    // An empty line, then the parts longer than two characters 6.5 apart; text after the last break is not printed.
    EXPECT_EQ(printer.texts[1].text, "Mode: HAV");
    EXPECT_DOUBLE_EQ(printer.texts[1].x, 2.0);
    EXPECT_NEAR(printer.texts[1].y, 15 + 0.48 + 0.4, 1e-9);
    EXPECT_EQ(printer.texts[2].text, "Record: 7");
    EXPECT_DOUBLE_EQ(printer.texts[2].x, 8.5);
    EXPECT_EQ(printer.texts[3].text, "Range: High");
    // The picture: right of the block, top aligned, as high as the block, in proportion.
    ASSERT_EQ(printer.drawn.size(), 1u);
    const auto& pic = printer.drawn[0];
    // One 12 pt heading line of 0.48 and three 10 pt lines, the empty one included, make 1.68.
    const double blockHeight = 0.48 + 3 * 0.4;
    // The widest line ends with "Record: 7", nine characters from 8.5 to 10.3; the picture follows
    // after a gap of 0.5.
    EXPECT_NEAR(pic.x, 8.5 + 9 * 0.2 + 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(pic.y, 15);
    EXPECT_NEAR(pic.h, blockHeight, 1e-9);
    EXPECT_NEAR(pic.w, blockHeight * 4 / 3, 1e-9);
}

TEST_F(PrintFixture, LocationTablePages) {
    Location location;
    location.Name = "Pump house";
    for (int i = 1; i <= 59; ++i) {
        auto& d = location.LocationDatas.Add();
        d.Number = static_cast<int16_t>(i);
        d.Value = 12.34f;
        d.xType = i == 2 ? "XYZ" : "ACC";
        d.Detector = "RMS";
    }
    location.LocationDatas(1).xType = "VEL";
    PrintManager pm(state, prompts, printer);
    // PrintLocationTable() is called without PrintData(), so the test starts the document itself.
    ASSERT_TRUE(printer.StartDocument());
    pm.PrintLocationTable(location);  // capacity 30: 29 readings a page
    EXPECT_EQ(printer.page, 3);
    // Headings are repeated on each page of this table, unlike the calculator report. They take
    // one of the 30 lines, and the 1 subtracted here.
    auto readings = [&](int page) { return static_cast<int>(Column(page, 10.0).size()) - 1; };
    EXPECT_EQ(readings(1), 29);
    EXPECT_EQ(readings(2), 29);
    EXPECT_EQ(readings(3), 1);
    EXPECT_NE(printer.Find("Page 3"), nullptr);
    EXPECT_NE(printer.Find("Location Data Table"), nullptr);
    // Right-aligned at 7.5 plus the heading's width in whole centimetres; another type keeps the unit.
    const auto values = [&] {
        std::vector<const PrintedText*> v;
        for (const auto& t : printer.texts)
            if (t.text.rfind("12.3", 0) == 0) v.push_back(&t);
        return v;
    }();
    ASSERT_EQ(values.size(), 59u);
    EXPECT_EQ(values[0]->text, "12.3mms-1");
    // Type "XYZ" has no unit of its own, so the reading takes over mms-1 from the one before it.
    // The order of the readings therefore matters.
    EXPECT_EQ(values[1]->text, "12.3mms-1");
    EXPECT_EQ(values[2]->text, "12.3ms-2");
    // Nine characters at 10 pt are 1.8 wide, so the value starts at 6.7 to end at 8.5.
    EXPECT_NEAR(values[0]->x + printer.widthPerPoint * 10 * 9, 7.5 + 1.0, 1e-9);

    // Portrait paper: (29.7 − 9) / 0.4 = 51 lines, 50 readings a page.
    printer = RecordingPrinter{};
    printer.width = 21.0;
    printer.height = 29.7;
    ASSERT_TRUE(printer.StartDocument());
    PrintManager(state, prompts, printer).PrintLocationTable(location);
    EXPECT_EQ(printer.page, 2);
    // The lambda reads the fixture's current printer, so it now counts the portrait pages: 50
    // readings on the first leave 9 for the second.
    EXPECT_EQ(readings(1), 50);
}

TEST_F(PrintFixture, AlarmsReportWithMarkersAndLegend) {
    MakeGroup(false, "Fans");
    AddLinear(3, 1, 0, 0);
    state.workspace.SelectMeasurement(1);
    SetPrintList(3, {"No"});
    auto& view = state.view.Display;
    // The report takes its tables from the grids of the view as they stand, so the test fills them
    // instead of calculating alarms.
    view.gridCumulative[kTabCumulative].SetCols(2);
    view.gridCumulative[kTabCumulative].SetRows(2);
    view.gridCumulative[kTabCumulative].SetTextMatrix(0, 0, "Parameter");
    view.gridCumulative[kTabCumulative].SetTextMatrix(1, 1, "2.00");
    view.AlarmCaption = "Machine Class I";
    GridModel& alarms = view.gridAlarms;
    alarms.SetCols(3);
    alarms.SetRows(2);
    alarms.SetTextMatrix(0, 1, "Class");
    alarms.SetCellBackColor(1, 1, kRed);
    alarms.SetCellBackColor(1, 2, kLightGreen);
    ASSERT_TRUE(Print(6));
    EXPECT_NE(printer.Find("Alarms - Single"), nullptr);
    // A coloured cell is printed as a marker glyph in the marker's own font: red is marker 3 and
    // light green marker 0. Grid columns are 3.5 apart, which puts columns 1 and 2 at 5.0 and 8.5.
    const PrintedText* red = printer.Find("    " + AlarmMarkerGlyph(3).symbol + "    ");
    ASSERT_NE(red, nullptr);
    EXPECT_DOUBLE_EQ(red->x, 5.0);
    EXPECT_EQ(red->font.name, AlarmMarkerGlyph(3).font);
    const PrintedText* green = printer.Find("    " + AlarmMarkerGlyph(0).symbol);
    ASSERT_NE(green, nullptr);
    EXPECT_DOUBLE_EQ(green->x, 8.5);
    // The second column of the cumulative table and the legend's labels share this x, so the value
    // comes first and the four labels follow.
    EXPECT_EQ(Column(1, 3.5), (std::vector<std::string>{"2.00", "OK", "Alert", "Warning", "Danger"}));
    EXPECT_TRUE(printer.Find("Machine Class I")->font.bold);
    EXPECT_TRUE(printer.Find("Parameter")->font.bold);
}

}  // namespace

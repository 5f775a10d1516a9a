#pragma once
// The printed reports of what the right-hand pane shows, laid out in centimetres on a Printer.
#include <functional>
#include <string>
#include <vector>

#include "platform/printer.h"

namespace jx {

struct AppState;
class Prompts;
struct Location;
struct OctaveSnapshot;

class PrintManager {
public:
    PrintManager(AppState& state, Prompts& prompts, Printer& printer)
        : state_(state), prompts_(prompts), printer_(printer) {}

    // Asks for the printer and prints the current view. A cancelled dialog prints nothing; any
    // other failure drops the document and is shown in a message box. False unless a whole
    // document was finished.
    bool PrintData();

    // The page frame: logo, company, title, the two rules, the footer and, unless 0, "Page n".
    void PrintSetPage(const std::string& title, int page);
    // The frame and the current group's name centred at 5.5; leaves the font at 10 pt bold.
    void PrintHeaderAndFooter(const std::string& title, int page);
    // The selected record's log information at the bottom of the page, with its tool picture.
    void PrintLogInformation();

    // The reports, on a document already started; each ends the document.
    void PrintMeasurementView(int tab);
    void PrintLocationTable(const Location& location);
    // The main window's location chart of `location`.
    void PrintLocationChart(const Location& location);
    // `other` is the snapshot compared with, or null for a single snapshot.
    void PrintOctave(const OctaveSnapshot& snapshot, const OctaveSnapshot* other);

    // The title of the measurement view report of tab `tab` for the selected record.
    std::string MeasurementViewTitle(int tab) const;

private:
    void setFont(double size, bool bold, bool italic = false, const std::string& name = "Arial");
    void print(double x, const std::string& text);  // at (x, y_), the line continues
    void endLine();                                  // y_ moves down one line of the current font
    void countLine();                                // counts a printed line, breaks the page when full
    void printGridRows(const class GridModel& grid, const std::vector<double>& columnX, bool alarmMarkers);
    void printCentred(const std::string& text, double y);
    // `text` at x, each tab moving on to the next tab stop (every 1.5 cm from x).
    void printTabbed(double x, const std::string& text);
    // The height of a chart at `top` that asks for `wanted`: less when the `below` centimetres of
    // text under it (and 1 cm of space) would otherwise run past the lower rule.
    double chartHeight(double wanted, double top, double below);
    // The main window's chart without its title and footnote, which the page prints itself.
    void printViewChart(double top, double height);
    // A chart page's text that does not fit under the chart goes on: when `needed` cm no longer
    // fit above the lower rule, a new page with the same frame is started and y_ set below its
    // heading rule, in the font of before.
    void keepRoom(double needed, const std::string& title);
    // `text` at x, wrapped at blanks within the page's right margin, each line after keepRoom.
    void printWrapped(double x, const std::string& text, const std::string& title);

    AppState& state_;
    Prompts& prompts_;
    Printer& printer_;
    double y_ = 0;
    PrintFont font_;
    // The measurement view report's page state.
    std::string title_;
    int page_ = 0, line_ = 0, capacity_ = 0;
    bool breakPending_ = false;
};

// `text` in lines no wider than `width` by `widthOf`, broken at blanks and line breaks; a word
// wider than a line is cut into pieces that fit.
std::vector<std::string> WrapToWidth(const std::string& text, double width,
                                     const std::function<double(const std::string&)>& widthOf);

// Where the note column's text breaks: lines of at most about 25 characters, broken at blanks.
std::vector<std::string> WrapNote(const std::string& note);

// The footer sentence of every page.
std::string ReportFooterText(const AppState& state);

// The symbol and font of an alarm grade's marker (0 green .. 3 red).
struct MarkerGlyph {
    std::string symbol;
    std::string font;
};
MarkerGlyph AlarmMarkerGlyph(int grade);

}  // namespace jx

/*
 * Turns the current view into a paged report: PrintData picks the report from the view kind,
 * starts the document and hands over to one Print method, which draws the page frame first and
 * ends the document itself. The methods share a cursor, y_ and font_: text is placed with print,
 * then endLine moves down by the height of the font set at that moment. Pages break in three ways.
 * The measurement view counts lines and breaks at the next text, the chart and octave reports ask
 * keepRoom whether a block still fits, and the location table works out its pages beforehand.
 */
#include "reports/print_manager.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "analysis/alarm_view.h"  // GradeOfColour
#include "analysis/field_values.h"
#include "analysis/history_view.h"
#include "analysis/location_view.h"
#include "analysis/measurement_value_format.h"
#include "analysis/octave_view.h"
#include "app/locale_numbers.h"
#include "app/edition_profile.h"
#include "controls/chart_model.h"
#include "controls/grid_model.h"
#include "model/codes.h"
#include "model/location.h"
#include "model/octave.h"
#include "platform/prompts.h"
#include "state/app_state.h"

namespace jx {
namespace {

// Kept on all four sides. The frame's rules, the right-aligned texts and the room left for charts
// are all reckoned from it, so changing it moves them together.
constexpr double kMargin = 1.5;
const char* const kTabCaptions[kTabCount] = {"Calculator",      "VDV Calculator", "Cumulative Data", "History (Table)",
                                             "History (Graph)", "Trend Analysis", "Alarms"};

// A type outside these cases gives an empty text, and the report title then ends with the bare " -
// ".
std::string TypeText(int type) {
    switch (type) {
        case kTypeHAV: return "HARM Data";
        case kTypeWBV: return "WBV Data";
        case 3: return "Single";
        case 4: return "Custom";
        default: return "";
    }
}

// Column x of a printed grid: the given positions, then on at the spacing of the last two.
double ColumnX(const std::vector<double>& xs, int col) {
    const auto n = static_cast<int>(xs.size());
    if (col < n) return xs[static_cast<std::size_t>(col)];
    const double step = xs[static_cast<std::size_t>(n - 1)] - xs[static_cast<std::size_t>(n - 2)];
    return xs.back() + step * (col - n + 1);
}

// The log information's printed lines: from the second character, every piece that a line break ends.
std::vector<std::string> LogInformationLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = std::min<std::size_t>(1, text.size());
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
        std::string line = text.substr(start, nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

// "Velocity", "Acceleration" or "Displacement" for a reading's or snapshot's type.
std::string TypeWord(const std::string& type) {
    if (type == "VEL") return "Velocity";
    if (type == "ACC") return "Acceleration";
    if (type == "DIS") return "Displacement";
    return type;
}

std::string RangeWord(const std::string& range) {
    if (range == "HI") return "High";
    if (range == "LO") return "Low";
    return range;
}

// The unit after a band value: a soft hyphen and a superscript power, as the page sets it.
std::string BandUnit(const std::string& type) {
    if (type == "VEL") return "mms\u00ad\u00b9";
    if (type == "ACC") return "ms\u00ad\u00b2";
    if (type == "DIS") return "um";
    return "";
}

// The member pointer lets one loop read the same band from either snapshot, so a comparison cannot
// mix up its bands.
struct Band {
    const char* label;
    float OctaveSnapshot::*level;
};
// The order here is the order on the page. PrintOctave reserves ten lines for this table, so that
// number has to change along with the number of rows.
constexpr Band kBands[] = {{"16Hz:", &OctaveSnapshot::Oct16},   {"31Hz:", &OctaveSnapshot::Oct31},   {"63Hz:", &OctaveSnapshot::Oct63},
                           {"125Hz:", &OctaveSnapshot::Oct125}, {"250Hz:", &OctaveSnapshot::Oct250}, {"500Hz:", &OctaveSnapshot::Oct500},
                           {"1kHz:", &OctaveSnapshot::Oct1k},   {"2kHz:", &OctaveSnapshot::Oct2k},   {"4kHz:", &OctaveSnapshot::Oct4k},
                           {"8kHz:", &OctaveSnapshot::Oct8k}};

constexpr double kTabStop = 1.5;
// Under a chart: its distance from the text below and the text's distance from the lower rule.
constexpr double kChartGap = 1.0, kRuleGap = 0.2;

}  // namespace

std::vector<std::string> WrapNote(const std::string& note) {
    std::vector<std::string> lines;
    if (note.empty()) return lines;
    constexpr std::size_t kRun = 25;
    std::size_t start = 0;
    std::size_t blank = std::string::npos;
    for (std::size_t i = 1; i < note.size(); ++i) {
        if (note[i] == ' ') blank = i;
        // The last character ends the scan before the length test, so a break never leaves an
        // empty rest; what remains goes out as the final line.
        if (i == note.size() - 1) break;
        if (i - start > kRun) {
            // After a cut inside a word the remembered blank can lie before the new start. Without
            // the second test substr would get a length that wrapped round.
            if (blank != std::string::npos && blank > start) {
                lines.push_back(note.substr(start, blank - start));
                start = blank + 1;
            } else {
                // A run without a blank breaks after its 25th character.
                lines.push_back(note.substr(start, kRun));
                start += kRun;
            }
        }
    }
    if (start < note.size()) lines.push_back(note.substr(start));
    return lines;
}

// Fills a line word by word, measuring the joined text rather than adding up word widths. With one
// unit a character and a width of 5, "ab cdefghij" gives "ab", "cdefg" and "hij".
std::vector<std::string> WrapToWidth(const std::string& text, double width,
                                     const std::function<double(const std::string&)>& widthOf) {
    std::vector<std::string> lines;
    std::string line;
    auto flush = [&] {
        // Empty lines are not kept, so blank lines in the text take no room on the page.
        if (!line.empty()) lines.push_back(line);
        line.clear();
    };
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(" \n", start);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(start, end - start);
        const std::string joined = line.empty() ? word : line + " " + word;
        if (widthOf(joined) <= width) {
            line = joined;
        } else {
            flush();
            // A word wider than the line is cut where it must be, no character lost.
            while (widthOf(word) > width && word.size() > 1) {
                // Starts one character short, since the whole word is known to be too wide, and
                // goes down to one character at the least. A single character is accepted even
                // when it is too wide, which lets the loop end for a tiny or negative width.
                std::size_t n = word.size() - 1;
                while (n > 1 && widthOf(word.substr(0, n)) > width) --n;
                lines.push_back(word.substr(0, n));
                word.erase(0, n);
            }
            line = word;
        }
        if (end < text.size() && text[end] == '\n') flush();
        // Steps over the blank or line break. At the end of the text it passes the size and ends
        // the loop.
        start = end + 1;
    }
    flush();
    return lines;
}

std::string ReportFooterText(const AppState& state) {
    return "Produced using " + state.edition.CompanyWord + " " + state.edition.AppTitle +
           " Vibration Analysis software. For more information: " +
           EditionProfileValue(state.edition.edition, "footer_contact");
}

MarkerGlyph AlarmMarkerGlyph(int grade) {
    // The screen's marker symbols: check boxes for the good grades, crosses for warning and danger.
    static const char* const symbols[4] = {"\u2611", "\u2611", "\u2716", "\u2612"};
    // A grade outside 0 to 3 takes the nearest end's symbol instead of reading outside the array.
    return {symbols[std::clamp(grade, 0, 3)], "DejaVu Sans"};
}

// Font changes go through here so that font_ matches the printer's font. The page breaks read
// font_ to restore the font that the page frame has replaced.
void PrintManager::setFont(double size, bool bold, bool italic, const std::string& name) {
    font_ = PrintFont{name, size, bold, italic};
    printer_.SetFont(font_);
}

void PrintManager::keepRoom(double needed, const std::string& title) {
    // The limit lies 0.2 above the lower rule: on a page 29.7 high it is 28.0, so a line of 0.5
    // still fits at y_ = 27.5.
    if (y_ + needed <= printer_.PageHeight() - kMargin - kRuleGap) return;
    // Has to be a copy taken before PrintSetPage, which overwrites font_ several times.
    const PrintFont font = font_;
    printer_.NewPage();
    PrintSetPage(title, 0);
    setFont(font.size, font.bold, font.italic, font.name);
    y_ = 4.5;
}

void PrintManager::printWrapped(double x, const std::string& text, const std::string& title) {
    const double room = printer_.PageWidth() - kMargin - x;
    // Measured once for the whole text. This holds across pages because keepRoom gives back the
    // same font after a break.
    const double line = printer_.TextHeight("Xy");
    for (const std::string& piece : WrapToWidth(text, room, [&](const std::string& t) { return printer_.TextWidth(t); })) {
        keepRoom(line, title);
        print(x, piece);
        endLine();
    }
}

// Carries out a page break that countLine asked for, and only when there is text to draw, so empty
// cells and empty lines never start a page. The new page's header leaves y_ just below the group
// name, where the text is then drawn.
void PrintManager::print(double x, const std::string& text) {
    if (text.empty()) return;
    if (breakPending_) {
        breakPending_ = false;
        const PrintFont font = font_;
        printer_.NewPage();
        PrintHeaderAndFooter(title_, ++page_);
        setFont(font.size, font.bold, font.italic, font.name);
        // The first page starts its count at 1 for the column headings, which later pages do not
        // repeat. With a capacity of 40, the first page takes the headings and 40 lines, later
        // ones 41 lines.
        line_ = 0;
    }
    printer_.DrawText(x, y_, text);
}

void PrintManager::endLine() { y_ += printer_.TextHeight("Xy"); }

void PrintManager::printCentred(const std::string& text, double y) {
    printer_.DrawText((printer_.PageWidth() - printer_.TextWidth(text)) / 2, y, text);
    // Leaves the cursor directly below the text. A continued page of the measurement view starts
    // its rows there, while callers wanting another position set y_ afterwards.
    y_ = y + printer_.TextHeight(text);
}

// Leaves y_ alone, so the caller chooses the line spacing.
void PrintManager::printTabbed(double x, const std::string& text) {
    double at = x;
    for (std::size_t start = 0;;) {
        const std::size_t tab = text.find('\t', start);
        const std::string piece = text.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        print(at, piece);
        if (tab == std::string::npos) break;
        at += printer_.TextWidth(piece);
        // Always moves on to a later stop, even from a position exactly on one. From x = 1.5, a
        // piece 1.2 wide ends at 2.7 and the next starts at 3.0; a second tab straight after it
        // leads to 4.5.
        at = x + (std::floor((at - x) / kTabStop) + 1) * kTabStop;
        start = tab + 1;
    }
}

double PrintManager::chartHeight(double wanted, double top, double below) {
    // On a page 29.7 wide and 21 high, a chart at 7.0 that asks for (29.7 - 5) / 1.5 = 16.5 gets
    // 21 - 1.5 - 0.2 - 7 = 12.3. The floor of 1.0 below keeps the height positive when there is no
    // room.
    const double room = printer_.PageHeight() - kMargin - kRuleGap - below - (below > 0 ? kChartGap : 0) - top;
    return std::max(1.0, std::min(wanted, room));
}

void PrintManager::printViewChart(double top, double height) {
    // A copy, so that clearing the title and footnote does not change the chart in the main
    // window.
    ChartModel chart = state_.view.Chart1;
    chart.title.clear();
    chart.footnote.clear();
    printer_.DrawChart(chart, kMargin, top, printer_.PageWidth() - 2 * kMargin, height);
}

// Changes the font several times and leaves it at 9 pt, so callers set their own font afterwards.
// It does not touch y_.
void PrintManager::PrintSetPage(const std::string& title, int page) {
    const double width = printer_.PageWidth();
    const double height = printer_.PageHeight();
    const std::string& logo = state_.prefs.Logo;
    if (!logo.empty()) {
        // A logo that cannot be loaded is left out; the page is still printed.
        printer_.DrawPicture({logo, false}, kMargin, kMargin, 6, 2);
    } else {
        // The built-in logo is scaled to a height of 2 with its proportions kept: a picture three
        // times as wide as high is drawn 6 by 2. Without a known size, or with a height of zero,
        // it is left out, which also avoids dividing by zero.
        const PictureName builtIn{EditionProfileValue(state_.edition.edition, "report_logo_image"), true};
        if (const auto size = printer_.PictureSizeOf(builtIn); size && size->height > 0)
            printer_.DrawPicture(builtIn, kMargin, kMargin, 2 * size->width / size->height, 2);
    }
    setFont(18, true);
    auto rightAligned = [&](const std::string& text, double bottom) {
        // Takes the bottom edge of the text, not its top, so company and title end at 2.5 and 3.5
        // whatever the font height, clear of the rule at 4.0.
        printer_.DrawText(width - kMargin - printer_.TextWidth(text), bottom - printer_.TextHeight(text), text);
    };
    if (!state_.prefs.Company.empty()) rightAligned(state_.prefs.Company, 2.5);
    rightAligned(title, 3.5);
    printer_.DrawLine(kMargin, 4.0, width - kMargin, 4.0, 2);
    printer_.DrawLine(kMargin, height - kMargin, width - kMargin, height - kMargin, 2);
    setFont(9, false);
    // The footer stands one 9-pt line below the page number's line.
    const double footerY = height - 1.2 + printer_.TextHeight("Xy");
    setFont(6, false);
    printer_.DrawText(kMargin, footerY, ReportFooterText(state_));
    setFont(9, false);
    if (page != 0) {
        const std::string number = "Page " + std::to_string(page);
        printer_.DrawText(width - kMargin - printer_.TextWidth(number), height - 1.2, number);
    }
}

void PrintManager::PrintHeaderAndFooter(const std::string& title, int page) {
    PrintSetPage(title, page);
    setFont(16, false);
    // Without a current group an empty name is drawn. The call still matters then, because it sets
    // y_ for what follows.
    printCentred(state_.workspace.currentGroup() ? state_.workspace.currentGroup()->Name : std::string(), 5.5);
    setFont(10, true);
}

// Starts 6 above the page's bottom edge whatever was printed before, and moves y_.
// PrintMeasurementView therefore calls it first and sets its own y_ for the table afterwards.
void PrintManager::PrintLogInformation() {
    const double top = printer_.PageHeight() - 6;
    y_ = top;
    double right = 0;
    bool first = true;
    for (const std::string& line : LogInformationLines(state_.view.Display.rtfSummary.Text)) {
        if (first) setFont(12, true); else setFont(10, false);
        double x = first ? 1.5 : 2.0;
        first = false;
        for (std::size_t start = 0;;) {
            const std::size_t tab = line.find('\t', start);
            const std::string part = line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
            // Pieces of two characters or fewer are skipped and take no column, so the next longer
            // piece moves up into their place. Printed pieces start 6.5 apart.
            if (part.size() > 2) {
                print(x, part);
                // The widest extent over all lines, not just the last one; the picture is placed
                // to the right of it.
                right = std::max(right, x + printer_.TextWidth(part));
                x += 6.5;
            }
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        endLine();
    }
    const std::string& picture = state_.view.Display.ToolPicturePath;
    const auto* group = state_.workspace.currentGroup();
    const int i = state_.workspace.currentMeasurementIndex();
    // Records are numbered from 1, so the index is checked at both ends before the record is read.
    if (picture.empty() || !group || i < 1 || i > group->Measurements.Count() || group->Measurements(i).Image.empty())
        return;
    // Beside the block, top aligned, no wider than 6 cm nor higher than the block, inside the page.
    const double blockHeight = y_ - top;
    const double left = right + 0.5;
    const double maxWidth = std::min(6.0, printer_.PageWidth() - kMargin - left);
    const auto size = printer_.PictureSizeOf({picture, false});
    if (!size || size->width <= 0 || size->height <= 0 || maxWidth <= 0 || blockHeight <= 0) return;
    // The smaller factor fits the picture both ways and keeps its proportions. A picture of 8 by 4
    // with a width limit of 6 and a block 2 high gets min(0.75, 0.5) = 0.5 and is drawn 4 by 2.
    const double scale = std::min(maxWidth / size->width, blockHeight / size->height);
    printer_.DrawPicture({picture, false}, left, top, size->width * scale, size->height * scale);
}

// Needs a current group, a valid selected record and a tab within the captions, none of which it
// checks. PrintData tests the first two and clamps the tab.
std::string PrintManager::MeasurementViewTitle(int tab) const {
    const Group& group = *state_.workspace.currentGroup();
    const int type = group.Measurements(state_.workspace.currentMeasurementIndex()).iMeasurementType;
    return std::string(kTabCaptions[tab]) + " - " + TypeText(type);
}

void PrintManager::countLine() {
    // The page breaks when the next text comes: a full page at the end starts no empty one.
    if (++line_ > capacity_) breakPending_ = true;
}

// Row 0 is the heading and is set bold. With alarmMarkers, a cell whose back colour gives a grade
// shows that grade's symbol in place of its text; a negative grade leaves the text.
void PrintManager::printGridRows(const GridModel& grid, const std::vector<double>& columnX, bool alarmMarkers) {
    for (int r = 0; r < grid.Rows(); ++r) {
        setFont(10, r == 0);
        for (int c = 0; c < grid.Cols(); ++c) {
            const double x = ColumnX(columnX, c);
            const int grade = alarmMarkers ? GradeOfColour(grid.CellBackColor(r, c).value_or(Rgb{1, 2, 3})) : -1;
            if (grade < 0) {
                print(x, grid.TextMatrix(r, c));
                continue;
            }
            const MarkerGlyph glyph = AlarmMarkerGlyph(grade);
            setFont(10, false, false, glyph.font);
            print(x, "    " + glyph.symbol + (grade == 3 ? "    " : ""));
            // The symbol needed another font, so the row's own font is set again for the cells
            // after it and for the line height that endLine measures.
            setFont(10, r == 0);
        }
        endLine();
        countLine();
    }
}

// Has the same preconditions as MeasurementViewTitle. The tab decides what comes after the title:
// a table of all records or of the selected one, then that tab's totals, grids or chart. The trend
// tab has no table, just its chart.
void PrintManager::PrintMeasurementView(int tab) {
    Group& group = *state_.workspace.currentGroup();
    const double height = printer_.PageHeight();
    setFont(10, false);
    // Measured right after the 10 pt font is set, since the table's lines use that size. The 9
    // held back covers the header and the foot of the page.
    capacity_ = static_cast<int>(std::floor((height - 9) / printer_.TextHeight("Xy")));
    const MeasurementBase& selected = group.Measurements(state_.workspace.currentMeasurementIndex());
    // The VDV calculator lists its columns and values as VDV whatever the selected record's own
    // type is; the other tabs follow that type.
    const int mode = tab == kTabVdvCalculator ? static_cast<int>(kTypeVDV) : selected.iMeasurementType;
    title_ = MeasurementViewTitle(tab);

    auto& totals = state_.view.GroupTotals;
    // Cleared before the rows are printed and read after them for the total lines, so nothing from
    // an earlier printout gets into the sums.
    totals.Reset();
    page_ = 1;
    PrintHeaderAndFooter(title_, page_);
    if (tab == kTabCumulative || tab == kTabHistoryGraph) PrintLogInformation();
    // Count and position are set only now, because the header and the log information have both
    // moved y_.
    line_ = 1;
    y_ = 6.5;

    if (tab != kTabTrend) {
        setFont(10, true);
        const std::vector<int> columns = state_.ColumnLists.Columns(mode, kPrint);
        std::vector<double> xs;
        int noteColumn = -1;
        double x = kMargin;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const std::string& name = state_.catalogue.FieldName(mode, columns[c]);
            const PrintHeadingInfo heading = PrintHeading(name);
            print(x, heading.heading);
            // The factor is the distance to the next heading, so the positions stored here line up
            // the record values with their headings.
            xs.push_back(x);
            x += heading.factor;
            if (name == "Note") noteColumn = static_cast<int>(c);
        }
        endLine();

        // The two calculator tabs list the whole group; the other tabs with a table show one line,
        // for the selected record.
        const bool all = tab == kTabCalculator || tab == kTabVdvCalculator;
        const int first = all ? 1 : state_.workspace.currentMeasurementIndex();
        const int last = all ? group.Measurements.Count() : state_.workspace.currentMeasurementIndex();
        for (int i = first; i <= last; ++i) {
            setFont(10, false);
            // The A(8) axis channels belong to one record, so they are set before that record's
            // fields are read.
            if (const auto* a8 = AsA8(&group.Measurements(i))) SetA8AxisChannels(state_.view.A8AxisChannel, *a8);
            for (std::size_t c = 0; c < columns.size(); ++c) {
                // The note is printed last because it may need several lines, while the other
                // columns must all stand on the record's first line.
                if (static_cast<int>(c) == noteColumn) continue;
                print(xs[c], FieldValueText(state_, prompts_, kPrint, columns[c], i, mode));
            }
            const std::string& note = group.Measurements(i).Note;
            // A note of a single character is not printed.
            if (noteColumn >= 0 && note.size() > 1) {
                const auto lines = WrapNote(note);
                for (const std::string& l : lines) {
                    print(xs[static_cast<std::size_t>(noteColumn)], l);
                    endLine();
                }
                // The note's own lines count too, so that a page of notes never runs into the footer.
                line_ += static_cast<int>(lines.size());
            }
            // After a note this leaves one empty line before the next record. A note of two lines
            // thus moves y_ by three lines, and the count rises by three as well: two above and
            // one here.
            endLine();
            countLine();
        }

        // The first record's units serve for the total lines of the whole group.
        const int units = group.Measurements(1).Units;
        const NumberFormat format = CurrentNumberFormat(state_);
        auto totalLine = [&](const std::string& text) {
            setFont(10, true);
            print(kMargin, text);
            endLine();
            countLine();
        };
        if (tab == kTabCalculator) {
            if (totals.SumA8Squares > 0)
                totalLine("Total A(8): " + FormatMeasurementValue(format, totals.TotalA8(), 2, kAcceleration, units, ""));
            if (totals.TotalPoints > 0)
                // A count of points: never converted to the group's units.
                totalLine("Tot Exposure Points: " +
                          FormatMeasurementValue(format, totals.TotalPoints, 0, kAcceleration, kMetric, ""));
        } else if (tab == kTabVdvCalculator && totals.SumShiftVdvFourth > 0) {
            totalLine("Total VDV: " + FormatMeasurementValue(format, totals.TotalVDV(), 2, kAcceleration, units, ""));
        }
    }

    const MeasurementViewModel& view = state_.view.Display;
    // Counts towards the page like a printed line, but as it draws nothing, a break that falls due
    // here waits for the next text. The font is set first because it decides the line's height.
    auto emptyLine = [&] {
        setFont(10, false);
        endLine();
        countLine();
    };
    if (tab == kTabHistoryTable) {
        emptyLine();
        printGridRows(view.gridHistory, {1.5, 3.5, 5.0, 6.5, 8.0}, false);
    }
    if (tab == kTabHistoryGraph) {
        // The chart the tab shows; drawn here when the tab was never brought to the front.
        if (!view.HistoryChartDrawn) PrepareHistoryTab(state_, prompts_, kTabHistoryGraph);
        // The chart's page is started here in any case, so a break still waiting is dropped;
        // otherwise it would add a second page at the next text.
        breakPending_ = false;
        printer_.NewPage();
        PrintHeaderAndFooter(title_, ++page_);
        const double width = printer_.PageWidth();
        printer_.DrawChart(view.chartHistory, kMargin, 6.0, width - 2 * kMargin,
                           chartHeight((width - 5) / 2, 6.0, 0));
    }
    if (tab == kTabTrend) {
        const double width = printer_.PageWidth();
        printer_.DrawChart(view.chartTrend, kMargin, 7.0, width - 2 * kMargin, chartHeight((width - 5) / 1.8, 7.0, 0));
    }
    if (tab == kTabCumulative || tab == kTabAlarms) {
        emptyLine();
        // The alarms tab prints the cumulative grid as well, ahead of its own, which is why the
        // index is fixed and not the current tab.
        printGridRows(view.gridCumulative[kTabCumulative], {1.5, 3.5, 5.0, 6.5}, false);
        if (tab == kTabAlarms) {
            emptyLine();
            setFont(10, true);
            print(kMargin, view.AlarmCaption);
            endLine();
            countLine();
            emptyLine();
            printGridRows(view.gridAlarms, {1.5, 5.0}, true);
            emptyLine();
            // The legend: each grade's symbol beside its word, drawn with the glyphs used in the
            // grid above.
            for (int grade : {0, 1, 2, 3}) {
                const MarkerGlyph glyph = AlarmMarkerGlyph(grade);
                setFont(10, false, false, glyph.font);
                print(kMargin, glyph.symbol);
                setFont(10, false);
                static const char* const words[4] = {"OK", "Alert", "Warning", "Danger"};
                print(3.5, words[grade]);
                endLine();
                countLine();
            }
        }
    }
    printer_.EndDocument();
}

// Unlike the measurement view it knows the number of pages before printing, so it needs neither
// the line counter nor a waiting break.
void PrintManager::PrintLocationTable(const Location& location) {
    setFont(10, false);
    const int capacity = static_cast<int>(std::floor((printer_.PageHeight() - 9) / printer_.TextHeight("Xy")));
    const int perPage = std::max(1, capacity - 1);
    const auto& readings = location.LocationDatas;
    const int count = readings.Count();
    // Rounds up, and gives at least one page so that a location without readings still prints its
    // headings. With 39 readings a page, 80 readings give (80 + 38) / 39 = 3 pages.
    const int pages = std::max(1, (count + perPage - 1) / perPage);
    std::string unit;
    for (int page = 1, next = 1; page <= pages; ++page) {
        if (page > 1) printer_.NewPage();
        PrintSetPage("Location Data Table", page);
        setFont(16, false);
        printCentred(location.Name, 5.5);
        setFont(10, true);
        y_ = 6.5;
        // The right edge for the values, measured in the bold heading font. A heading 1.1 wide
        // rounds to 1 and puts the edge at 8.5; each value is then set to end there.
        const double valueEnd = 7.5 + std::round(printer_.TextWidth("Value"));
        const std::pair<double, const char*> headings[] = {{1.5, "Date"},    {3.5, "Time"},    {7.5, "Value"},
                                                           {10.0, "Detector"}, {13.0, "Filter"}, {16.0, "Type"}};
        for (const auto& [x, text] : headings) print(x, text);
        endLine();
        setFont(10, false);
        // next runs on across pages while k counts the rows of this page, so each reading is
        // printed once.
        for (int k = 0; k < perPage && next <= count; ++k, ++next) {
            const LocationReading& d = readings(next);
            if (d.xType == "VEL") unit = "mms-1";
            else if (d.xType == "ACC") unit = "ms-2";
            else if (d.xType == "DIS") unit = "um";
            print(1.5, d.SampleDate.FormDate());
            print(3.5, d.SampleTime.FormTime(false));
            const std::string value = FormatReadingValue(d.Value, 1, state_.edition.DecimalSeparator,
                                                         state_.edition.ThousandsSeparator) + unit;
            print(valueEnd - printer_.TextWidth(value), value);
            print(10.0, d.Detector);
            print(13.0, d.Filter);
            print(16.0, d.xType);
            endLine();
        }
    }
    printer_.EndDocument();
}

void PrintManager::PrintLocationChart(const Location& location) {
    const double width = printer_.PageWidth();
    PrintSetPage("Location Report", 0);
    setFont(16, false);
    printCentred(location.Name, 5.5);
    setFont(12, false);
    const double line = printer_.TextHeight("Xy");
    // The chart keeps its height; the lines under it go on to a next page when they do not fit.
    const double chart = chartHeight((width - 5) / 1.5, 7.0, 0);
    printViewChart(7.0, chart);
    // The first reading stands for the whole location. Without readings the three captions are
    // printed with nothing after them.
    const LocationReading* first = location.LocationDatas.Count() ? &location.LocationDatas(1) : nullptr;
    y_ = 7.0 + chart + kChartGap;
    // Type, half a line, Filter, half a line, Detector stay together.
    keepRoom(4 * line, "Location Report");
    printTabbed(kMargin, "Type:\t\t" + (first ? TypeWord(first->xType) : std::string()));
    y_ += 1.5 * line;
    printTabbed(kMargin, "Filter:\t\t" + (first ? first->Filter : std::string()));
    y_ += 1.5 * line;
    printTabbed(kMargin, "Detector:\t" + (first ? first->Detector : std::string()));
    y_ += 3 * line;
    setFont(12, false, true);
    printWrapped(kMargin, location.Note, "Location Report");
    printer_.EndDocument();
}

void PrintManager::PrintOctave(const OctaveSnapshot& snapshot, const OctaveSnapshot* other) {
    const double width = printer_.PageWidth();
    PrintSetPage(other ? "Octave Comparison" : "Octave Snapshot", 0);
    setFont(16, false);
    printCentred(other ? snapshot.Name + " / (" + other->Name + ")" : snapshot.Name, 5.5);
    setFont(12, false);
    const double line = printer_.TextHeight("Xy");
    const std::string title = other ? "Octave Comparison" : "Octave Snapshot";
    // The chart keeps its height; the columns and the notes go on to a next page when they do not
    // fit under it.
    const double chart = chartHeight((width - 5) / 1.5, 7.0, 0);
    printViewChart(7.0, chart);
    y_ = 7.0 + chart + kChartGap;
    keepRoom(10 * line, title);  // the band column
    // Taken after keepRoom, which may have moved to a new page. Both columns start from this
    // height.
    const double top = y_;
    printTabbed(kMargin, "Type: \t" + TypeWord(snapshot.xType));
    y_ += 1.5 * line;
    std::string filter = "Filter: \t" + snapshot.Filter;
    // The second snapshot's filter, and below it the range, appear in brackets only when they
    // differ from the first one's.
    if (other && other->Filter != snapshot.Filter) filter += " (" + other->Filter + ")";
    printTabbed(kMargin, filter);
    y_ += line;
    std::string range = "Range:\t" + RangeWord(snapshot.Range);
    if (other && other->Range != snapshot.Range) range += " (" + RangeWord(other->Range) + ")";
    printTabbed(kMargin, range);
    y_ += 2 * line;
    print(kMargin, "Recorded on " + snapshot.xDate.FormDate() + " at " + snapshot.Time.FormTime(false));

    const auto value = [&](const OctaveSnapshot& o, const Band& band) {
        return FormatReadingValue(ShortestDouble(o.*band.level), 1, state_.edition.DecimalSeparator,
                                  state_.edition.ThousandsSeparator) +
               BandUnit(o.xType);
    };
    // Back up for the right-hand column. It is the longer one, ten lines against about five and a
    // half on the left, so the notes can follow from where it ends.
    y_ = top;
    for (const Band& band : kBands) {
        std::string text = std::string(band.label) + "\t" + value(snapshot, band);
        if (other) text += "(" + value(*other, band) + ")";
        printTabbed(width / 2, text);
        y_ += line;
    }
    y_ += 2 * line;
    setFont(12, false, true);
    printWrapped(kMargin, snapshot.Note, title);
    if (other && !other->Note.empty()) printWrapped(kMargin, "(" + other->Note + ")", title);
    printer_.EndDocument();
}

bool PrintManager::PrintData() {
    const int kind = state_.view.CurrentViewKind;
    const Group* group = state_.workspace.currentGroup();
    const bool measurementView = kind == 20 && group && state_.workspace.currentMeasurementIndex() >= 1 &&
                                 state_.workspace.currentMeasurementIndex() <= group->Measurements.Count();
    // Kind 10 is the location table and kind 1 its chart; kinds 2 and 3 are the single octave and
    // the comparison. A pointer is fetched only for its own kind, so the tests below also settle
    // which report can run.
    const Location* location = kind == 10 || kind == 1 ? CurrentLocation(state_) : nullptr;
    const OctaveSnapshot* octave = kind == 2 || kind == 3 ? state_.workspace.currentOctave() : nullptr;
    const OctaveSnapshot* other = kind == 3 ? RememberedOctave(state_) : nullptr;
    if (!measurementView && !location && !octave) return false;
    // A comparison needs both snapshots; without the remembered one nothing is printed.
    if (kind == 3 && !other) return false;
    bool started = false;
    try {
        std::string name = octave ? (other ? octave->Name + " / " + other->Name : octave->Name)
                           : location ? location->Name
                                      : group->Name + " - " + MeasurementViewTitle(std::clamp(state_.view.Display.SelectedTab, 0, kTabCount - 1));
        printer_.SetDocumentTitle(state_.edition.AppTitle + " - " + name);
        if (!printer_.StartDocument()) return false;
        // Set only once the document is open, so that a failure before this point does not abort a
        // document that was never started.
        started = true;
        if (measurementView) PrintMeasurementView(std::clamp(state_.view.Display.SelectedTab, 0, kTabCount - 1));
        else if (kind == 10) PrintLocationTable(*location);
        else if (kind == 1) PrintLocationChart(*location);
        else PrintOctave(*octave, other);
        return true;
    } catch (const std::exception& e) {
        if (started) printer_.AbortDocument();
        prompts_.MsgBox(std::string("The report could not be printed: ") + e.what(), MsgOkOnly | MsgCritical, "");
        return false;
    }
}

}  // namespace jx

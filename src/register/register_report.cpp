/*
 * Prints register tables and a worker's exposure record, and builds the chart that goes with them.
 * PrintWorkerReport works out the days and assembles two tables and the chart; PrintRegisterTables
 * opens the document and passes them to TablePages, which sets each piece below the last.
 * TablePages carries the vertical position and page number from call to call and starts a new page
 * when the next piece does not fit. StartFirstPage has to run before anything is placed, and an
 * exception during layout aborts the whole document.
 */
#include "register/register_report.h"

#include <algorithm>
#include <stdexcept>

#include "analysis/measurement_value_format.h"
#include "model/codes.h"
#include "platform/prompts.h"
#include "reports/print_manager.h"
#include "state/app_state.h"

namespace jx {
namespace {

// In centimetres, for the left, right and bottom edges.
constexpr double kMargin = 1.5;
// Where content begins on every page, below what PrintSetPage puts at the top.
constexpr double kTop = 4.6;

// `y_` is the top edge of the next piece; whatever draws a piece also has to move it down, or the
// next one prints over it.
class TablePages {
public:
    TablePages(AppState& state, Prompts& prompts, Printer& printer, std::string title)
        : frame_(state, prompts, printer), printer_(printer), title_(std::move(title)) {}

    // Calls no NewPage, unlike Room, because the caller has just started the document.
    void StartFirstPage() {
        frame_.PrintSetPage(title_, ++page_);
        y_ = kTop;
    }

    void Table(const RegisterTable& table) {
        // Text is measured in the current font, so the font has to be set before any height or
        // width is asked for.
        printer_.SetFont({"Arial", 9, false, false});
        const double line = printer_.TextHeight("Xy") * 1.15;
        const double width = printer_.PageWidth() - 2 * kMargin;
        // Columns as wide as their widest text, shrunk in proportion when the page is narrower.
        std::vector<double> widths(table.headings.size(), 0);
        auto measure = [&](std::size_t c, const std::string& text) {
            // The extra 0.4 cm is the gap between columns; Row needs 0.2 cm of it to remain, so an
            // unshrunk column never cuts its text.
            widths[c] = std::max(widths[c], printer_.TextWidth(text) + 0.4);
        };
        // Headings are measured in bold because they are printed in bold and would otherwise come
        // out too wide for their column.
        printer_.SetFont({"Arial", 9, true, false});
        for (std::size_t c = 0; c < widths.size(); ++c) measure(c, table.headings[c]);
        printer_.SetFont({"Arial", 9, false, false});
        for (const auto& row : table.rows)
            for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c) measure(c, row[c].text);
        double total = 0;
        for (double w : widths) total += w;
        // With 24 cm of columns on 18 cm of page, each width is multiplied by 0.75, so a column of
        // 8 cm becomes 6 cm.
        if (total > width)
            for (double& w : widths) w *= width / total;

        // Asks for three lines at once, so that the title is not left at the foot of a page
        // without its headings.
        Room(3 * line);
        printer_.SetFont({"Arial", 12, true, false});
        printer_.DrawText(kMargin, y_, table.title);
        y_ += printer_.TextHeight("Xy") * 1.3;
        // Ends by setting the regular font again, so the rows that follow are not printed in bold,
        // also after a page break.
        auto headings = [&] {
            printer_.SetFont({"Arial", 9, true, false});
            Row(table.headings, widths);
            y_ += line;
            // `total` still holds the width before shrinking, so the smaller of the two is the
            // width the table really takes.
            printer_.DrawLine(kMargin, y_ - 0.1, kMargin + std::min(total, width), y_ - 0.1, 1);
            printer_.SetFont({"Arial", 9, false, false});
        };
        headings();
        if (table.rows.empty()) {
            printer_.DrawText(kMargin, y_, "(none)");
            y_ += line;
        }
        for (const auto& row : table.rows) {
            // After a break the headings are repeated on the new page, but not the table's title.
            if (Room(line)) headings();
            std::vector<std::string> cells;
            for (const auto& cell : row) cells.push_back(cell.text);
            Row(cells, widths);
            y_ += line;
        }
        y_ += line;
    }

    void Chart(const ChartModel& chart) {
        const double height = 9;
        // The chart is never split: if its 9 cm do not fit, it moves to the next page as a whole.
        Room(height + 0.5);
        printer_.DrawChart(chart, kMargin, y_, printer_.PageWidth() - 2 * kMargin, height);
        y_ += height + 0.5;
    }

private:
    // Breaks the page when `needed` centimetres do not fit above the lower rule; true on a break.
    bool Room(double needed) {
        // On a page 29.7 cm high the limit is 29.7 - 1.5 - 0.3 = 27.9, so a line of 0.45 cm at
        // 27.5 goes to the next page.
        if (y_ + needed <= printer_.PageHeight() - kMargin - 0.3) return false;
        printer_.NewPage();
        frame_.PrintSetPage(title_, ++page_);
        y_ = kTop;
        // Restores the font of the table rows, whichever one the page frame left behind.
        printer_.SetFont({"Arial", 9, false, false});
        return true;
    }

    // Draws at `y_` without moving it; the caller adds the line height. Cells beyond the last
    // column are left out.
    void Row(const std::vector<std::string>& cells, const std::vector<double>& widths) {
        double x = kMargin;
        for (std::size_t c = 0; c < cells.size() && c < widths.size(); ++c) {
            std::string text = cells[c];
            // A cell wider than its column is cut rather than printed over its neighbour.
            while (text.size() > 1 && printer_.TextWidth(text) > widths[c] - 0.2) text.pop_back();
            printer_.DrawText(x, y_, text);
            x += widths[c];
        }
    }

    PrintManager frame_;
    Printer& printer_;
    std::string title_;
    int page_ = 0;
    double y_ = kTop;
};

}  // namespace

// Every series gets one value per day, so that the values stay in step with the row labels. A day
// without points is drawn as 0.
ChartModel WorkerHistoryChart(const std::vector<WorkerDay>& days) {
    ChartModel chart;
    chart.type = ChartModel::Type::Line;
    chart.title = days.empty() ? "" : "Daily exposure points: " + days.front().employee;
    chart.legend = true;
    chart.x.title = "Date";
    chart.y.title = "Exposure Points";
    chart.y.majorGrid = true;
    ChartSeries hav{"HAV points", Rgb{0, 0, 200}, {}}, wbv{"WBV points", Rgb{0, 140, 140}, {}};
    ChartSeries action{"Action value (100)", kOrange, {}}, limit{"Limit value (400)", kRed, {}};
    // The WBV line is added only if at least one day has WBV points, so that it does not run along
    // zero for workers without any.
    bool anyWbv = false;
    for (const auto& d : days) {
        chart.rowLabels.push_back(DayText(d.day));
        hav.values.push_back(d.havPoints.value_or(0));
        wbv.values.push_back(d.wbvPoints.value_or(0));
        anyWbv = anyWbv || d.wbvPoints.has_value();
        // Repeating the constant for each day draws the threshold as a level line across the
        // chart.
        action.values.push_back(100);
        limit.values.push_back(400);
    }
    chart.series = {hav};
    if (anyWbv) chart.series.push_back(wbv);
    chart.series.push_back(action);
    chart.series.push_back(limit);
    // A single day would read as one line through the series: bars show it plainly.
    if (chart.RowCount() == 1) chart.type = ChartModel::Type::Bar;
    chart.x.labelEvery = chart.x.tickEvery = ChartSpacing(chart.RowCount(), 12);
    return chart;
}

bool PrintRegisterTables(AppState& state, Prompts& prompts, Printer& printer, const std::string& title,
                         const std::vector<RegisterTable>& tables, const ChartModel* chart) {
    // If the document cannot be started there is nothing to abort, so this returns before the try
    // block.
    if (!printer.StartDocument()) return false;
    try {
        TablePages pages(state, prompts, printer, title);
        pages.StartFirstPage();
        for (std::size_t i = 0; i < tables.size(); ++i) {
            pages.Table(tables[i]);
            // The chart belongs to the first table and follows it directly; a null chart or one
            // without rows is skipped.
            if (i == 0 && chart && chart->RowCount() > 0) pages.Chart(*chart);
        }
        printer.EndDocument();
        return true;
    } catch (const std::exception& e) {
        // Aborts before showing the message, so that the print job is not left open while the user
        // reads it.
        printer.AbortDocument();
        prompts.MsgBox(std::string("The report could not be printed: ") + e.what(), MsgExclamation, "");
        return false;
    }
}

bool PrintWorkerReport(AppState& state, Prompts& prompts, Printer& printer, const RegisterFilter& filter,
                       std::vector<StoredMeasurement>& records, const FigureRules& rules) {
    const NumberFormat format{state.edition.DecimalSeparator, state.edition.ThousandsSeparator, false};
    const auto days = WorkerDays(records, rules);
    // With no days to take the name from, the heading falls back to the employee that was asked
    // for.
    const std::string who = days.empty() ? EmployeeLabel(filter.employee) : days.front().employee;
    RegisterTable daily = WorkerDaysTable(days, format);
    daily.title = "Daily exposure of " + who;
    // An open end is shown as "...": with only `from` set, the title ends in that day followed by
    // "to ...".
    if (!filter.from.empty() || !filter.to.empty())
        daily.title += " (" + (filter.from.empty() ? std::string("...") : DayText(filter.from)) + " to " +
                       (filter.to.empty() ? std::string("...") : DayText(filter.to)) + ")";
    RegisterTable measurements = MeasurementsTable(records, rules, format);
    measurements.title = "Contributing measurements";
    const ChartModel chart = WorkerHistoryChart(days);
    // The daily table has to come first, because the chart is placed after the first table.
    return PrintRegisterTables(state, prompts, printer, "Exposure Record", {daily, measurements}, &chart);
}

}  // namespace jx

#pragma once
// Texts that the copy commands put on the clipboard: tab between cells, CR LF between lines.
#include <optional>
#include <string>
#include <vector>

namespace jx {

struct AppState;
class Clipboard;
class ChartModel;
class GridModel;
class Prompts;
struct Location;

// The Calculator (tab 0) or VDV Calculator (tab 1) view of the current group, with the Clipboard
// column lists: group name, headings, an empty line, one line per record and, when any total is
// positive, a totals line without line break. Resets and fills GroupTotals; cell failures are
// reported through `prompts` as the grids do. Throws std::logic_error without a current group and
// std::invalid_argument for another tab or a measurement type without column list.
std::string MeasurementViewClipboardText(AppState& state, Prompts& prompts, int tab);

// The same content before it is joined into text, for callers that want named cells.
struct MeasurementTable {
    std::string groupName;
    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> rows;  // one cell per heading
    std::optional<std::vector<std::string>> totals;  // one cell per heading, "" where no total
};
MeasurementTable MeasurementViewTable(AppState& state, Prompts& prompts, int tab);
std::string ClipboardText(const MeasurementTable& table);

// Every cell of a grid, each followed by a tab, each row by CR LF. With `gradeWords` a cell of an
// alarm grade colour is written as its grade ("OK", "Alert", "Warning", "Danger").
std::string GridClipboardText(const GridModel& grid, bool gradeWords);

// The history text of the selected record: a heading line and one line per sample from the
// second, each labelled with its time of day. Throws std::logic_error without a selected record.
void DisplayTimeHistoryClipboard(AppState& state, std::string& text);

// The "LOGTABLE" text of a location: its name, headings, an empty line, one line per reading.
std::string LocationTableClipboardText(const AppState& state, const Location& location);

// The summary text of the selected record with CR LF line breaks.
std::string LogInformationClipboardText(const AppState& state);

// The text of the chart copy: the chart's data text, two line breaks and its footnote.
std::string ChartCopyText(const ChartModel& chart);
// The chart copy of the location and octave views: the picture of the main window's chart beside
// ChartCopyText. A chart that cannot be drawn is shown as a critical message, the clipboard empty.
void CopyChart(const ChartModel& chart, Clipboard& clipboard, Prompts& prompts);

// The copy commands. `mode` is "SetupMeasurementDisplay" (the measurement view's selected tab)
// or "LOGTABLE" (`location`, which may be null for the other mode). A failure is shown with the
// critical icon and leaves the clipboard empty.
void CopyViewText(AppState& state, Prompts& prompts, Clipboard& clipboard, const std::string& mode,
                  const Location* location = nullptr);
// The log information copy: the summary text and the tool picture shown beside it.
void CopyLogInformation(AppState& state, Clipboard& clipboard);
// The toolbar's copy: what the right-hand pane shows (kind 20 the measurement view, 10 the
// location table, 1, 2 and 3 the chart). The history and trend tabs copy their chart.
void CopyCurrentView(AppState& state, Prompts& prompts, Clipboard& clipboard);

}  // namespace jx

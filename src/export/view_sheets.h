#pragma once
// The tables of the views as sheets: the cells the clipboard copies (the Clipboard column lists),
// typed, with units in the headings and the points cells coloured as on screen.
#include <string>
#include <vector>

#include "export/sheet_table.h"

namespace jx {

struct AppState;
class ChartModel;
class GridModel;
class Prompts;
struct Location;
struct OctaveSnapshot;

// The user's decimal and thousands separators, in which the views write their numbers.
ShownNotation CurrentNotation(const AppState& state);

// The Calculator (tab 0) or VDV Calculator (tab 1) of the current group with its totals row.
// Throws as MeasurementViewTable does.
SheetTable MeasurementViewSheet(AppState& state, Prompts& prompts, int tab);
// The Cumulative Data or Alarms grid as shown; its first row gives the headings. Alarm grades are
// written as their words, in their colours.
SheetTable GridSheet(const AppState& state, const GridModel& grid, const std::string& name, bool alarms);
// Every sample of the selected record from the second, as the history table lists them. The rows
// are made while the sheet is written: `state` and the record must outlive the sheet.
SheetTable HistorySheet(AppState& state);
// A chart's data: one row per row label, one column per series.
SheetTable ChartSheet(const ChartModel& chart, const std::string& name);
SheetTable LocationSheet(const AppState& state, const Location& location);
// One row per snapshot (two for a comparison): when, how, and the ten band levels.
SheetTable OctaveSheet(const std::vector<const OctaveSnapshot*>& snapshots, const std::string& name);

// The measurement view's tab `tab` after SetupMeasurementDisplay showed it: the history's graph
// tab gives the whole history, the trend tab its chart's data.
SheetTable MeasurementTabSheet(AppState& state, Prompts& prompts, int tab);

// A whole data file or folder: a sheet per group (its Calculator rows and totals), per location
// and per snapshot of each folder in `folderIndexes` (1-based). The selection is left as it was.
std::vector<SheetTable> FolderSheets(AppState& state, Prompts& prompts, const std::vector<int>& folderIndexes);

}  // namespace jx

#pragma once
// The export commands: what the right-hand pane shows, or a whole data file, as a spreadsheet.
#include <string>
#include <vector>

#include "export/csv_table.h"
#include "export/sheet_table.h"

namespace jx {

struct AppState;
class FileSystem;
class Prompts;

// The sheets of what the pane shows for the current group, location or snapshot node: the
// measurement view's selected tab, the location table or chart, the octave snapshot or comparison;
// a folder node gives that folder, any other node (or none) the whole data file of the current
// folder. Empty when no folder is open.
std::vector<SheetTable> CurrentViewSheets(AppState& state, Prompts& prompts);

// Every folder that shares the current folder's data file, as FolderSheets makes them.
std::vector<SheetTable> WholeFileSheets(AppState& state, Prompts& prompts);

// The user's numbers: "," decimals with ";" separators where the user writes "," decimals.
CsvStyle UserCsvStyle(const AppState& state);

// Writes the current view to `path` (.xlsx or .csv); a failure is shown with the critical icon and
// the earlier file is left as it was. True when the file was written.
bool ExportCurrentView(AppState& state, Prompts& prompts, FileSystem& files, const std::string& path);

}  // namespace jx

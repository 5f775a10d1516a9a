// jentrix-cli export: a view's table, a folder or a whole data file as a spreadsheet.
#include <exception>

#include "cli/cli_commands.h"
#include "cli/cli_session.h"
#include "export/spreadsheet_export.h"
#include "export/spreadsheet_file.h"
#include "export/view_sheets.h"
#include "platform/posix_file_system.h"
#include "state/measurement_view_model.h"

namespace jx::cli {
namespace {

// The --tab digits listed here match the "01236" passed to ParseViewArgs below; change both
// together.
const char* kUsage =
    "usage: jentrix-cli export FILE --out OUT.xlsx|OUT.csv [--folder F [--group G [--tab 0|1|2|3|6] [--record R]] | "
    "--location L | --octave O [--compare O2]] [--csv-locale]";

}  // namespace

int CmdExport(const Args& args) {
    const Args pos = Positionals(args, {"--out", "--folder", "--group", "--tab", "--record", "--location", "--octave",
                                        "--compare"});
    const std::string out = Option(args, "--out");
    const auto view = ParseViewArgs(args, "01236");
    // No view at all is allowed here, unlike in show and report: it means a folder or the whole
    // file. Two views at once are refused, and so is a chart.
    if (pos.size() != 1 || out.empty() || !view || view->views > 1 || view->choice.chart) return Fail(kUsage);
    // The format comes from the name of OUT and is settled before loading, so a wrong ending fails
    // without reading the data file.
    const SpreadsheetFormat format = SpreadsheetFormatOf(out);
    if (format == SpreadsheetFormat::None) return Fail(out + ": the file name must end in .xlsx or .csv");
    const int tab = view->choice.tab;

    // A location or snapshot lies in the first folder unless --folder says otherwise.
    Args loadArgs = args;
    // Remembers what was typed, because loadArgs names a folder in either case. With only FILE and
    // --out, folder 1 is loaded but folderGiven stays false, so the export still reaches
    // WholeFileSheets.
    const bool folderGiven = !Option(args, "--folder").empty();
    if (!folderGiven) loadArgs.insert(loadArgs.end(), {"--folder", "1"});
    CliSession session;
    if (const std::string error = session.Load(pos[0], loadArgs); !error.empty()) return Fail(error);
    AppState& state = session.state;

    try {
        std::vector<SheetTable> sheets;
        // The two calculator tabs are built directly from the state. The other views must go
        // through ShowView first, because CurrentViewSheets takes whatever view is current.
        if (view->group && (tab == kTabCalculator || tab == kTabVdvCalculator)) {
            sheets.push_back(MeasurementViewSheet(state, session.prompts, tab));
        } else if (view->views == 1) {
            if (const std::string error = session.ShowView(view->choice); !error.empty()) return Fail(error);
            sheets = CurrentViewSheets(state, session.prompts);
        } else if (folderGiven) {
            sheets = FolderSheets(state, session.prompts, {state.workspace.currentFolderIndex()});
        } else {
            sheets = WholeFileSheets(state, session.prompts);
        }
        const CsvStyle csv = HasFlag(args, "--csv-locale") ? CsvStyleFor(",") : CsvStyle{};
        PosixFileSystem files;
        // Building the sheets and writing them share one try block, so an exception from either
        // ends as a message and a failing exit code.
        WriteSpreadsheet(files, out, sheets, csv);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return 0;
}

}  // namespace jx::cli

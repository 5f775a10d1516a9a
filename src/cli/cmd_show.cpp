// jentrix-cli show: the text a copy of the measurement view or of a location table puts on the clipboard.
#include <iostream>

#include <nlohmann/json.hpp>

#include "cli/cli_commands.h"
#include "cli/cli_session.h"
#include "reports/clipboard_export.h"
#include "state/measurement_view_model.h"

namespace jx::cli {
namespace {

const char* kUsage =
    "usage: jentrix-cli show FILE --folder F (--group G [--tab 0|1|2|3|6] [--record R] | --location L | "
    "--octave O [--compare O2]) [--json]";

// The table with its cells named by their column headings.
nlohmann::ordered_json TableJson(const MeasurementTable& table) {
    // Rows become objects keyed by heading. If two columns had the same heading, the later cell
    // would replace the earlier one.
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
    for (const auto& row : table.rows) {
        nlohmann::ordered_json record = nlohmann::ordered_json::object();
        for (std::size_t c = 0; c < row.size() && c < table.headings.size(); ++c) record[table.headings[c]] = row[c];
        records.push_back(std::move(record));
    }
    // Stays null when the table has no totals row. A row whose cells are all empty gives an empty
    // object instead, so the two cases can be told apart.
    nlohmann::ordered_json totals = nullptr;
    if (table.totals) {
        totals = nlohmann::ordered_json::object();
        for (std::size_t c = 0; c < table.totals->size() && c < table.headings.size(); ++c)
            if (!(*table.totals)[c].empty()) totals[table.headings[c]] = (*table.totals)[c];
    }
    return {{"groupName", table.groupName}, {"columns", table.headings}, {"records", std::move(records)},
            {"totals", std::move(totals)}};
}

}  // namespace

int CmdShow(const Args& args) {
    const Args pos = Positionals(args, {"--folder", "--group", "--tab", "--record", "--location", "--octave", "--compare"});
    const bool json = HasFlag(args, "--json");
    const auto view = ParseViewArgs(args, "01236");
    // Exactly one view must be named, since the output is a single text; a chart of a location has
    // no text form here.
    if (pos.size() != 1 || !view || view->views != 1 || view->choice.chart) return Fail(kUsage);
    const int tab = view->choice.tab;
    // Locations count from 1, and 0 means that none was asked for, which is why the index also
    // serves as a condition below.
    const int locationIndex = view->choice.location;
    // Refused before the file is loaded. Only the two calculator tabs have a MeasurementTable
    // behind them; the other views exist only as finished text.
    if (json && (locationIndex || view->choice.octave || (tab != kTabCalculator && tab != kTabVdvCalculator)))
        return Fail("--json prints the Calculator and VDV Calculator tables (--tab 0|1)");

    CliSession session;
    if (const std::string error = session.Load(pos[0], args); !error.empty()) return Fail(error);
    AppState& state = session.state;

    std::string text;
    try {
        // The octave text is read from Chart1 of the view, so ShowView has to run first to fill
        // it.
        if (view->choice.octave) {
            if (const std::string error = session.ShowView(view->choice); !error.empty()) return Fail(error);
            text = ChartCopyText(state.view.Chart1);
        } else if (locationIndex) {
            // A location table is made straight from the loaded folder, without showing a view.
            // The index is compared with the count first because the call below fetches that
            // location directly.
            const auto& locations = *session.folder->Locations;
            if (locationIndex > locations.Count())
                return Fail("no location " + std::to_string(locationIndex) + " in the folder");
            text = LocationTableClipboardText(state, locations(locationIndex));
        } else if (const std::string error = tab == kTabCalculator ? std::string() : session.ShowMeasurementView(tab);
                   !error.empty()) {
            // The tabs the window shows for the record, as report and the window have them; the
            // Calculator always shows, an empty group's too.
            return Fail(error);
        } else if (tab == kTabCalculator || tab == kTabVdvCalculator) {
            // Reached by the Calculator without ShowMeasurementView and by the VDV Calculator
            // after it, as the condition above lets only the former skip that call.
            const MeasurementTable table = MeasurementViewTable(state, session.prompts, tab);
            if (json) {
                nlohmann::ordered_json out = {{"file", pos[0]},
                                              {"folder", state.workspace.currentFolderIndex()},
                                              {"group", state.workspace.currentGroupIndex()},
                                              {"tab", tab}};
                // Adds the table's keys after file, folder, group and tab. The ordered type keeps
                // them in that sequence in the output.
                out.update(TableJson(table));
                // Invalid UTF-8 in a name or cell is replaced instead of making dump throw.
                std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
                return 0;
            }
            text = ClipboardText(table);
        } else {
            // Only the history, cumulative and alarms tabs are left. The history text is returned
            // through the second argument; the other two are read from grids of the view, so
            // ShowMeasurementView must have succeeded before.
            if (tab == kTabHistoryTable) DisplayTimeHistoryClipboard(state, text);
            else text = GridClipboardText(tab == kTabCumulative ? state.view.Display.gridCumulative[kTabCumulative]
                                                                : state.view.Display.gridAlarms,
                                          tab == kTabAlarms);
        }
    } catch (const std::exception& e) {
        return Fail(e.what());  // a group type without column list
    }
    // Written without an added line end, so the output is exactly the text a copy would give.
    std::cout << text << std::flush;
    return 0;
}

}  // namespace jx::cli

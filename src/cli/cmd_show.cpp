// jentrix-cli show: the text a copy of the measurement view or of a location table puts on the clipboard.
#include <iostream>

#include "cli/cli_commands.h"
#include "cli/cli_session.h"
#include "state/measurement_view_model.h"
#include "reports/clipboard_export.h"

namespace jx::cli {
namespace {

const char* kUsage =
    "usage: jentrix-cli show FILE --folder F (--group G [--tab 0|1|2|3|6] [--record R] | --location L)";

}  // namespace

int CmdShow(const Args& args) {
    const Args pos = Positionals(args, {"--folder", "--group", "--tab", "--record", "--location"});
    const std::string tabText = Option(args, "--tab", "0");
    const std::string locationText = Option(args, "--location");
    const bool group = !Option(args, "--group").empty();
    int locationIndex = 0;
    if (pos.size() != 1 || group == !locationText.empty() ||
        (!locationText.empty() && !PositiveNumber(locationText, locationIndex)) ||
        (tabText != "0" && tabText != "1" && tabText != "2" && tabText != "3" && tabText != "6"))
        return Fail(kUsage);

    CliSession session;
    if (const std::string error = session.Load(pos[0], args); !error.empty()) return Fail(error);
    AppState& state = session.state;

    std::string text;
    try {
        if (locationIndex) {
            const auto& locations = *session.folder->Locations;
            if (locationIndex > locations.Count()) return Fail("no location " + locationText + " in the folder");
            text = LocationTableClipboardText(state, locations(locationIndex));
        } else {
            const int tab = tabText[0] - '0';
            if (tab == kTabCalculator || tab == kTabVdvCalculator) {
                text = MeasurementViewClipboardText(state, session.prompts, tab);
            } else {
                if (const std::string error = session.ShowMeasurementView(tab); !error.empty()) return Fail(error);
                if (tab == kTabHistoryTable) DisplayTimeHistoryClipboard(state, text);
                else text = GridClipboardText(tab == kTabCumulative ? state.view.Display.gridCumulative[kTabCumulative]
                                                                    : state.view.Display.gridAlarms,
                                              tab == kTabAlarms);
            }
        }
    } catch (const std::exception& e) {
        return Fail(e.what());  // a group type without column list
    }
    std::cout << text << std::flush;
    return 0;
}

}  // namespace jx::cli

// jentrix-cli report: the report that File > Print prints, written to a PDF file.
#include <exception>

#include "cli/cli_commands.h"
#include "cli/cli_session.h"
#include "reports/print_manager.h"
#include "state/measurement_view_model.h"

#ifdef JENTRIX_CLI_HAS_QT
#include <QGuiApplication>

#include "qt_platform/qt_printer.h"
#endif

namespace jx::cli {
namespace {

const char* kUsage =
    "usage: jentrix-cli report FILE --folder F (--group G [--tab N] [--record R] | --location L) --out OUT.pdf";

}  // namespace

int CmdReport(const Args& args) {
#ifndef JENTRIX_CLI_HAS_QT
    (void)args;
    (void)kUsage;
    return Fail("report needs the Qt adapters, which this build does not have");
#else
    const Args pos = Positionals(args, {"--folder", "--group", "--tab", "--record", "--location", "--out"});
    const std::string out = Option(args, "--out");
    const std::string tabText = Option(args, "--tab", "0");
    const std::string locationText = Option(args, "--location");
    const bool group = !Option(args, "--group").empty();
    int tab = -1, locationIndex = 0;
    if (tabText.size() == 1 && tabText[0] >= '0' && tabText[0] < '0' + kTabCount) tab = tabText[0] - '0';
    if (pos.size() != 1 || out.empty() || tab < 0 || group == !locationText.empty() ||
        (!locationText.empty() && !PositiveNumber(locationText, locationIndex)))
        return Fail(kUsage);

    // The fonts and the PDF writer need a GUI application; the offscreen platform serves without a display.
    int argc = 1;
    char name[] = "jentrix-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

    CliSession session;
    if (const std::string error = session.Load(pos[0], args); !error.empty()) return Fail(error);
    AppState& state = session.state;
    QtPrinter printer(QString::fromStdString(out));
    PrintManager manager(state, session.prompts, printer);
    if (locationIndex) {
        const auto& locations = *session.folder->Locations;
        if (locationIndex > locations.Count()) return Fail("no location " + locationText + " in the folder");
        try {
            printer.StartDocument();
            manager.PrintLocationTable(locations(locationIndex));
        } catch (const std::exception& e) {
            printer.AbortDocument();
            return Fail(std::string("the report could not be written: ") + e.what());
        }
        return 0;
    }
    if (const std::string error = session.ShowMeasurementView(tab); !error.empty()) return Fail(error);
    // PrintData reports its own failure (on stderr) and removes a half-written file.
    return manager.PrintData() ? 0 : 2;
#endif
}

}  // namespace jx::cli

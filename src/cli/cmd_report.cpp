// jentrix-cli report: the report that File > Print prints, written to a PDF file.
#include <exception>

#include "cli/cli_commands.h"
#include "cli/cli_session.h"
#include "reports/print_manager.h"
#include "state/measurement_view_model.h"

#ifdef JENTRIX_CLI_HAS_QT
#include <QApplication>

#include "qt_platform/qt_printer.h"
#endif

namespace jx::cli {
namespace {

const char* kUsage =
    "usage: jentrix-cli report FILE --folder F (--group G [--tab N] [--record R] | --location L [--chart] | "
    "--octave O [--compare O2]) --out OUT.pdf";

}  // namespace

int CmdReport(const Args& args) {
#ifndef JENTRIX_CLI_HAS_QT
    (void)args;
    (void)kUsage;
    return Fail("report needs the Qt adapters, which this build does not have");
#else
    const Args pos = Positionals(args, {"--folder", "--group", "--tab", "--record", "--location", "--octave",
                                        "--compare", "--out"});
    const std::string out = Option(args, "--out");
    const auto view = ParseViewArgs(args, "0123456");
    if (pos.size() != 1 || out.empty() || !view || view->views != 1) return Fail(kUsage);

    // The fonts, the charts and the PDF writer need an application; the offscreen platform serves
    // without a display (over ssh, from cron).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "jentrix-cli";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    CliSession session;
    if (const std::string error = session.Load(pos[0], args); !error.empty()) return Fail(error);
    // A printed chart is flat: the command line asks nothing about 3D.
    session.state.prefs.Use3D = false;
    if (const std::string error = session.ShowView(view->choice); !error.empty()) return Fail(error);
    AppState& state = session.state;
    QtPrinter printer(QString::fromStdString(out));
    // PrintData reports its own failure (on stderr) and removes a half-written file.
    return PrintManager(state, session.prompts, printer).PrintData() ? 0 : 2;
#endif
}

}  // namespace jx::cli

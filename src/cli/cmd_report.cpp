// jentrix-cli report: the report that File > Print prints, written to a PDF file.
#include <exception>

#include "analysis/history_view.h"
#include "analysis/location_view.h"
#include "analysis/octave_view.h"
#include "cli/cli_commands.h"
#include "cli/cli_session.h"
#include "cli/stderr_prompts.h"
#include "model/octave.h"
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

// --compare asks for the comparison: the question whether to compare snapshots of different
// filters is answered yes (and still shown on stderr).
class CompareAnywayPrompts : public StderrPrompts {
public:
    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override {
        StderrPrompts::MsgBox(prompt, buttons, title);
        return (buttons & 7) == MsgYesNo ? AnswerYes : AnswerOk;
    }
};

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
    const std::string tabText = Option(args, "--tab", "0");
    const std::string locationText = Option(args, "--location");
    const std::string octaveText = Option(args, "--octave");
    const std::string compareText = Option(args, "--compare");
    const bool group = !Option(args, "--group").empty();
    const bool chart = HasFlag(args, "--chart");
    int tab = -1, locationIndex = 0, octaveIndex = 0, compareIndex = 0;
    if (tabText.size() == 1 && tabText[0] >= '0' && tabText[0] < '0' + kTabCount) tab = tabText[0] - '0';
    const int views = int{group} + int{!locationText.empty()} + int{!octaveText.empty()};
    if (pos.size() != 1 || out.empty() || tab < 0 || views != 1 ||
        (!locationText.empty() && !PositiveNumber(locationText, locationIndex)) ||
        (!octaveText.empty() && !PositiveNumber(octaveText, octaveIndex)) ||
        (!compareText.empty() && (octaveText.empty() || !PositiveNumber(compareText, compareIndex))) ||
        (chart && locationText.empty()))
        return Fail(kUsage);

    // The fonts, the charts and the PDF writer need an application; the offscreen platform serves
    // without a display.
    int argc = 1;
    char name[] = "jentrix-cli";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    CliSession session;
    if (const std::string error = session.Load(pos[0], args); !error.empty()) return Fail(error);
    AppState& state = session.state;
    if (locationIndex) {
        if (locationIndex > session.folder->Locations->Count())
            return Fail("no location " + locationText + " in the folder");
        state.workspace.SetNodeKind("R");
        state.workspace.SetNodePosition(locationIndex);
        const PaneOutcome shown =
            chart ? ShowLocationChart(state, session.prompts) : ShowLocationTable(state, session.prompts);
        if (shown != PaneOutcome::Shown) return Fail("the location has no readings");
    } else if (octaveIndex) {
        auto& octaves = *session.folder->Octaves;
        if (octaveIndex > octaves.Count()) return Fail("no octave " + octaveText + " in the folder");
        if (compareIndex > octaves.Count()) return Fail("no octave " + compareText + " in the folder");
        state.workspace.SetNodeKind("S");
        state.workspace.SetCurrentOctave(&octaves(octaveIndex));
        if (compareIndex) {
            state.view.CompareFolderIndex = state.workspace.currentFolderIndex();
            state.view.CompareOctaveIndex = compareIndex;
            state.view.CompareNodeText = octaves(compareIndex).Name;
            CompareAnywayPrompts answers;
            if (CompareOctaves(state, answers) != PaneOutcome::Shown)
                return Fail("the snapshots cannot be compared");
        } else {
            ShowOctave(state);
        }
    } else {
        if (const std::string error = session.ShowMeasurementView(tab); !error.empty()) return Fail(error);
        // As the window lays out a history or trend tab when it comes to the front.
        if (tab >= kTabHistoryTable && tab <= kTabTrend) PrepareHistoryTab(state, session.prompts, tab);
    }
    QtPrinter printer(QString::fromStdString(out));
    // PrintData reports its own failure (on stderr) and removes a half-written file.
    return PrintManager(state, session.prompts, printer).PrintData() ? 0 : 2;
#endif
}

}  // namespace jx::cli

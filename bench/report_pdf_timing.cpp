// Writes the Calculator report of a 10,000-record hand-arm group as a PDF, as File > Export
// Report as PDF... does, and prints the time it took (goal: under 2 s).
#include <QGuiApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "qt_platform/qt_printer.h"
#include "reports/print_manager.h"
#include "state/app_state.h"
#include "platform/prompts.h"
#include "qt_platform/charts_module.h"

namespace {

using namespace jx;

constexpr int kRecords = 10000;

// A message box throws, and nothing here catches it, so a report that stops to say something ends
// the program without printing a time. The other dialogs answer as if cancelled.
class FailingPrompts : public Prompts {
public:
    int MsgBox(const std::string& prompt, int, const std::string&) override { throw std::runtime_error(prompt); }
    std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<FileDialogResult> OpenFileDialog(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<FileDialogResult> SaveFileDialog(const FileDialogRequest&) override { return std::nullopt; }
    void Beep() override {}
};

// Fills the state by hand, field catalogue and limits included, since no preferences are loaded
// here. Selection then goes from folder to group to record.
void Fill(AppState& state) {
    BuildFieldCatalogue(state.catalogue, state.ColumnLists);
    state.ExposureLimits = {{{2.5, 5}, {0.5, 1.15}, {17, 17}, {0.5, 1.15}, {9.1, 21}}};
    auto& folder = state.workspace.AddFolder();
    auto& group = folder.Groups.Add();
    group.Name = "Grinding shop";
    group.Measurements.Reserve(kRecords);
    for (int i = 1; i <= kRecords; ++i) {
        auto r = std::make_unique<MeasurementData>();
        r->iMeasurementType = 1;
        r->Metric = 2;
        r->Number = i;
        // Every seventh record is left out: 1,428 of the 10,000 get N and 8,572 get Y.
        r->Include = i % 7 ? "Y" : "N";
        // Every tenth record carries a long note, so 1,000 rows have more text to lay out than the
        // rest.
        r->Note = i % 10 ? "" : "Grinder, left hand, with the heavy disc fitted";
        r->StartDate = {12, 3, 24};
        r->StartTime.Hour = 8 + i % 9;
        r->StartTime.Minute = static_cast<int16_t>(i % 60);
        // Runs from 0.5 to 3.47 and repeats every 100 records. For i = 50 it is 2.0, giving axes
        // of 2.0, 1.6 and 1.2.
        const double v = 0.5 + (i % 100) * 0.03;
        r->ValueX = v, r->ValueY = v * 0.8, r->ValueZ = v * 0.6;
        r->ExpTime.Hour = 2;
        group.Measurements.Add(std::move(r));
    }
    state.workspace.SelectFolder(state.workspace.PositionOf(&folder));
    state.workspace.ShowGroup(&group);
    state.workspace.SelectMeasurement(1);
    // PrintManager is told of no report by argument, only given the state, so the view and the tab
    // have to be set here beforehand.
    state.view.CurrentViewKind = 20;
    state.view.Display.SelectedTab = 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to precede the application object, which chooses its platform plugin when constructed; a
    // platform set by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The charts code linked in: the program would load it as a module once.
    jx::UseChartsModule(&jx::LinkedChartsModule());
    // The folder and the PDF in it are deleted when this object goes at the end of main, so the
    // file's size is read before then.
    QTemporaryDir dir;
    auto state = std::make_unique<AppState>();
    Fill(*state);
    FailingPrompts prompts;
    const QString path = dir.path() + "/report.pdf";
    // Starts after the records are made, so the time covers setting up the printer and producing
    // the report, not filling the group.
    const auto start = std::chrono::steady_clock::now();
    QtPrinter printer(path);
    // A report that was not made gives exit code 1 and no time, so a failure cannot pass for a
    // fast run.
    if (!PrintManager(*state, prompts, printer).PrintData()) return 1;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("PDF report of a %d-record group: %.3f s (goal: under 2 s), %lld bytes\n", kRecords, seconds,
                static_cast<long long>(QFileInfo(path).size()));
    return 0;
}

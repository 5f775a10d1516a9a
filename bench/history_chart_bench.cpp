// Builds the history chart model of a hand-arm record of 10,000 and 1,000,000 samples and draws it
// with the chart widget into an offscreen image (goals: under 50 ms and at most 0.3 s); fills one
// window of the history table.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "analysis/history_view.h"
#include "platform/prompts.h"
#include "state/app_state.h"
#include "ui/chart_widget.h"
#include "qt_platform/charts_module.h"

namespace {

using namespace jx;

// A message box throws its text, and nothing here catches it, so a message raised while drawing
// ends the program instead of being timed as a good run. The input box and the file dialogs answer
// as if cancelled.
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

// Makes one folder, one group and one hand-arm record, then selects them in that order, since each
// selection is made inside the one before. Only the AEq averages are given values; the Amax
// figures, also chosen for display, keep what a new sample starts with.
std::unique_ptr<AppState> MakeState(int samples) {
    auto state = std::make_unique<AppState>();
    Folder& folder = state->workspace.AddFolder();
    Group& group = folder.Groups.Add();
    auto r = std::make_unique<MeasurementData>();
    r->iMeasurementType = 1;
    r->Metric = 2;
    r->Include = "Y";
    r->Instrument = "Solvane KT4400";
    r->StartTime.Hour = 7;
    r->HistoryInterval = 1;
    r->HistoryLength = samples;
    // The count must not be negative: the cast would turn it into a huge size.
    r->TimeHistory.Reserve(static_cast<std::size_t>(samples));
    for (int n = 1; n <= samples; ++n) {
        HistorySample& h = r->TimeHistory.Add();
        // A slow wave with a ripple of about nine samples on top, so neighbouring points differ. X
        // stays within 0.7 to 5.3; for n = 1 it is 3 + 0.002 + 0.193, about 3.2.
        h.AEqAverageX = static_cast<float>(3 + 2 * std::sin(n * 0.001) + 0.3 * std::sin(n * 0.7));
        h.AEqAverageY = static_cast<float>(2 + std::cos(n * 0.002));
        h.AEqAverageZ = static_cast<float>(4 + 2 * std::sin(n * 0.0005));
    }
    group.Measurements.Add(std::move(r));
    state->workspace.SelectFolder(state->workspace.PositionOf(&folder));
    state->workspace.ShowGroup(&group);
    state->workspace.SelectMeasurement(1);
    state->view.Display.HistoryDisplayChoices = {"AEq", "Amax"};
    return state;
}

// The state is made once, outside the timed loop. The widget is given a pointer to the model
// inside that state, so the state is declared first and outlives it.
void BM_HistoryChartBuildAndDraw(benchmark::State& s) {
    const auto state = MakeState(static_cast<int>(s.range(0)));
    FailingPrompts prompts;
    ChartWidget widget;
    widget.resize(1200, 600);
    QImage image(1200, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : s) {
        DrawHistoryChart(*state, prompts);
        widget.setChart(&state->view.Display.chartHistory);
        // The painter ends with each pass, which matters because an image can have only one active
        // painter at a time.
        QPainter painter(&image);
        widget.render(&painter);
    }
    s.SetLabel(std::to_string(s.range(0)) + " samples");
}
BENCHMARK(BM_HistoryChartBuildAndDraw)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The model alone: formatting, reading back and labelling every sample.
void BM_HistoryChartModel(benchmark::State& s) {
    const auto state = MakeState(static_cast<int>(s.range(0)));
    FailingPrompts prompts;
    for (auto _ : s) DrawHistoryChart(*state, prompts);
}
BENCHMARK(BM_HistoryChartModel)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Each pass fills the table from a later start, so no pass repeats the one just before. The
// remainder keeps the start below 99,600, which leaves about 400 of the 100,000 samples to show
// even at the far end.
void BM_FillHistoryTableWindow(benchmark::State& s) {
    const auto state = MakeState(100000);
    FailingPrompts prompts;
    int start = 0;
    for (auto _ : s) {
        FillHistoryTable(*state, prompts, start);
        start = (start + kHistoryWindowStep) % 99600;
        benchmark::DoNotOptimize(state->view.Display.gridHistory.Rows());
    }
}
BENCHMARK(BM_FillHistoryTableWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Must come before the QApplication, which picks its platform plugin as it is constructed. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The charts code linked in: the program would load it as a module once.
    jx::UseChartsModule(&jx::LinkedChartsModule());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

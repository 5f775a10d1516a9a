// Fills the default Calculator columns of a 10,000-record group, cell by cell as the measurement
// view does, for a linear and an A(8) group; prints records per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "analysis/field_values.h"
#include "state/app_state.h"
#include "platform/prompts.h"

namespace {

using namespace jx;

constexpr int kRecords = 10000;

// A cell failure would mean the figures measure the error path: stop the run.
class FailingPrompts : public Prompts {
public:
    // An exception thrown here passes through FieldValueText and the timing loop uncaught, so the
    // process ends with no figure for that benchmark. InputBox and both file dialogs answer as if
    // the user had cancelled.
    int MsgBox(const std::string& prompt, int, const std::string&) override { throw std::runtime_error(prompt); }
    std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<FileDialogResult> OpenFileDialog(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<FileDialogResult> SaveFileDialog(const FileDialogRequest&) override { return std::nullopt; }
    void Beep() override {}
};

// Sets the fields that both record classes inherit. Values follow i, so rows differ but each run
// builds the same group. Include is "N" for multiples of 7, which makes 1,428 of the 10,000
// records.
void FillRecord(MeasurementBase& r, int i, int type) {
    r.iMeasurementType = static_cast<int16_t>(type);
    r.Number = i;
    r.Include = i % 7 ? "Y" : "N";
    r.Note = "Grinder, left hand";
    r.StartDate = {12, 3, 24};
    // Hours stay within 8 to 16 and minutes within 0 to 59, so each start is a valid time of day.
    r.StartTime.Hour = 8 + i % 9;
    r.StartTime.Minute = static_cast<int16_t>(i % 60);
}

std::unique_ptr<AppState> MakeState(bool a8, int type) {
    auto state = std::make_unique<AppState>();
    BuildFieldCatalogue(state->catalogue, state->ColumnLists);
    state->ExposureLimits = {{{2.5, 5}, {0.5, 1.15}, {17, 17}, {0.5, 1.15}, {9.1, 21}}};
    auto& folder = state->workspace.AddFolder();
    auto& group = folder.Groups.Add();
    folder.IsQuadrix = group.IsQuadrix = a8;
    group.Measurements.Reserve(kRecords);
    for (int i = 1; i <= kRecords; ++i) {
        // Cycles through 100 values from 0.5 to 3.47; record 150, for example, gets 0.5 + 50 *
        // 0.03 = 2.0.
        const double v = 0.5 + (i % 100) * 0.03;
        if (a8) {
            auto r = std::make_unique<A8MeasurementData>();
            FillRecord(*r, i, type);
            r->AEq = {v, v * 0.8, v * 0.6};
            r->VectorSum = v * 1.41;
            r->DominantAxis = v;
            r->Axis = {0, 1, 2};
            r->ElapsedTime = 600 + i % 3000;
            // Half-hour steps from 3600 to 16200: i = 3 gives 3600 + 3 * 1800 = 9000.
            r->ExposureTime = 3600 + (i % 8) * 1800;
            r->EnableVectorSum = i % 2;
            group.Measurements.Add(std::move(r));
        } else {
            auto r = std::make_unique<MeasurementData>();
            FillRecord(*r, i, type);
            r->Metric = 2;
            r->ValueX = v, r->ValueY = v * 0.8, r->ValueZ = v * 0.6;
            r->OverX = i % 50 ? "N" : "Y";
            r->MeasurePeriod.Minute = static_cast<int16_t>(10 + i % 40);
            r->ExpTime.Hour = 1 + i % 8;
            r->ExpTime.Minute = static_cast<int16_t>(i % 60);
            group.Measurements.Add(std::move(r));
        }
    }
    // Selection comes after the group is filled, because the timed loop reaches its records only
    // through the workspace's current group.
    state->workspace.SelectFolder(state->workspace.PositionOf(&folder));
    state->workspace.ShowGroup(&group);
    return state;
}

void FillCalculator(benchmark::State& bs, bool a8, int type) {
    auto state = MakeState(a8, type);
    FailingPrompts prompts;
    const auto columns = state->ColumnLists.Columns(type, 0);
    std::size_t chars = 0;
    for (auto _ : bs) {
        // Group totals live in the view and would otherwise carry over from the previous
        // iteration, so each pass starts without them.
        state->view.GroupTotals.Reset();
        for (int i = 1; i <= kRecords; ++i) {
            auto& record = state->workspace.currentGroup()->Measurements(i);
            // The axis channels are kept in the view and not per row, so they must be set from
            // this record before its cells are formatted.
            if (a8) SetA8AxisChannels(state->view.A8AxisChannel, *AsA8(&record));
            // Summing the text lengths uses each result, which with DoNotOptimize below keeps the
            // formatting from being dropped as dead code.
            for (int field : columns) chars += FieldValueText(*state, prompts, 0, field, i, type).size();
        }
        benchmark::DoNotOptimize(chars);
    }
    // kIsRate divides by the measured time: 50 iterations count as 500,000 records, and over 2 s
    // that prints 250,000 per second.
    bs.counters["records/s"] = benchmark::Counter(static_cast<double>(bs.iterations()) * kRecords,
                                                  benchmark::Counter::kIsRate);
    bs.counters["columns"] = static_cast<double>(columns.size());
}

void BM_LinearHandArm(benchmark::State& bs) { FillCalculator(bs, false, 1); }
void BM_LinearWholeBody(benchmark::State& bs) { FillCalculator(bs, false, 2); }
void BM_A8HandArm(benchmark::State& bs) { FillCalculator(bs, true, 1); }
void BM_A8WholeBody(benchmark::State& bs) { FillCalculator(bs, true, 2); }

BENCHMARK(BM_LinearHandArm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinearWholeBody)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_A8HandArm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_A8WholeBody)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Exports the whole history of a record of 1,000,000 samples as .xlsx and as .csv, as
// jentrix-cli export --tab 3 does, and prints the time each took (goal: under 5 s) and the memory
// it needed beyond the loaded record against the size of the file (goal: at most 2 times). For
// reference, the time libxlsxwriter alone takes to write the same number of numeric cells.
// JENTRIX_BENCH_KEEP=1 leaves the files in the temporary folder, to compare them.
#include <sys/resource.h>
#include <sys/wait.h>
#include <xlsxwriter.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "export/spreadsheet_file.h"
#include "export/view_sheets.h"
#include "platform/posix_file_system.h"
#include "platform/prompts.h"
#include "state/app_state.h"

namespace {

using namespace jx;

constexpr int kSamples = 1000000;

long PeakBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024L;
}

void Fill(AppState& state) {
    auto& folder = state.workspace.AddFolder();
    auto& group = folder.Groups.Add();
    group.Name = "Grinding shop";
    group.iMeasurementType = 1;
    auto r = std::make_unique<MeasurementData>();
    r->iMeasurementType = 1;
    r->Metric = 2;
    r->Number = 1;
    r->StartTime.Hour = 6;
    r->HistoryIntervalEnabled = 1;
    r->HistoryInterval = 1;
    r->TimeHistory.Reserve(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        auto& s = r->TimeHistory.Add();
        s.AEqAverageX = 0.5f + static_cast<float>(i % 1000) * 0.013f;
        s.AEqAverageY = s.AEqAverageX * 0.8f;
        s.AEqAverageZ = s.AEqAverageX * 0.6f;
    }
    r->HistoryLength = kSamples;
    group.Measurements.Add(std::move(r));
    state.workspace.SelectFolder(1);
    state.workspace.SelectGroup(1, group, 1);
}

}  // namespace

int main() {
    AppState state;
    Fill(state);
    PosixFileSystem files;
    const auto dir = std::filesystem::temp_directory_path() / "jentrix-export-bench";
    std::filesystem::create_directories(dir);
    // Each format in a child of its own: the peak of one does not hide the other's.
    for (const char* name : {"history.xlsx", "history.csv"}) {
        const pid_t child = fork();
        if (child == 0) {
            const std::string path = (dir / name).string();
            const long before = PeakBytes();
            const auto start = std::chrono::steady_clock::now();
            WriteSpreadsheet(files, path, {HistorySheet(state)});
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const long extra = PeakBytes() - before;
            const auto size = static_cast<double>(std::filesystem::file_size(path));
            std::printf("export of %d history samples to %s: %.2f s (goal < 5), %.1f MB file, peak memory +%.1f MB, "
                        "%.2f times the file (goal <= 2)\n",
                        kSamples - 1, name, seconds, size / 1e6, static_cast<double>(extra) / 1e6,
                        static_cast<double>(extra) / size);
            std::fflush(stdout);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
    }
    // The library by itself: the same rows of five numbers in one number format.
    const auto start = std::chrono::steady_clock::now();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const std::string path = (dir / "library.xlsx").string();
    lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "S");
    lxw_format* format = workbook_add_format(book);
    format_set_num_format(format, "0.00");
    for (lxw_row_t r = 0; r < kSamples - 1; ++r)
        for (lxw_col_t c = 0; c < 5; ++c) worksheet_write_number(sheet, r, c, (r % 1000) * 0.013 + c, format);
    const auto written = std::chrono::steady_clock::now();
    workbook_close(book);
    const auto closed = std::chrono::steady_clock::now();
    std::printf("reference: libxlsxwriter alone, %d rows of 5 numbers: %.2f s (cells %.2f s, packing %.2f s)\n",
                kSamples - 1, std::chrono::duration<double>(closed - start).count(),
                std::chrono::duration<double>(written - start).count(),
                std::chrono::duration<double>(closed - written).count());
    if (!std::getenv("JENTRIX_BENCH_KEEP")) std::filesystem::remove_all(dir);
    return 0;
}

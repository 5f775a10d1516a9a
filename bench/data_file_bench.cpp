// Writes and reads a generated .cd8 of about 100 MB (time histories) and a .cd5 of 20,000
// records, and sorts a group of 100,000 records; prints MB/s beside a cat-like read of the same bytes and
// open-then-save beside a dd-like write. bench/data_file_processes.sh measures the same as processes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>

#include <fcntl.h>
#include <unistd.h>

#include "files/data_file_io.h"
#include "tree/tree_manager.h"

using namespace jx;
namespace fs = std::filesystem;

namespace {

// Runs f once and returns its wall time. The steady clock does not jump when the system time is
// adjusted. Destroying f's local objects counts too, since that happens before f returns.
double Seconds(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Spreads the starts over valid dates, as day 28 exists in each month. k = 100 gives day 17, month
// 5, 04:40. Starts do not rise with k (k = 1 is in month 2, k = 12 in month 1), and the pattern
// repeats after 840 records, so large groups hold many equal starts.
void SetStart(MeasurementBase& m, int k) {
    m.StartDate.Day = static_cast<int16_t>(1 + k % 28);
    m.StartDate.Month = static_cast<int16_t>(1 + k % 12);
    m.StartDate.Year = 21;
    m.StartTime.Hour = k % 24;
    m.StartTime.Minute = static_cast<int16_t>(k % 60);
    m.Include = "Y";
    m.UserRecord = "Record";
    m.Employee = "Employee " + std::to_string(k % 17);
    m.Tool = "Tool";
    m.Location = "Location";
}

// Builds groups * records measurements, each with its own history; samples = 0 leaves the
// histories empty. The caller owns the folder, and Measure only borrows it.
std::unique_ptr<Folder> A8Folder(int groups, int records, int samples) {
    auto f = std::make_unique<Folder>();
    f->Name = "Bench";
    f->GroupBy = "Employee";
    f->IsQuadrix = true;
    // The fixed seed gives the same values on each run, so file sizes and times can be compared
    // between runs.
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> value(0, 20);
    for (int g = 1; g <= groups; ++g) {
        auto& group = f->Groups.Add();
        group.Name = "Employee " + std::to_string(g);
        group.iMeasurementType = 1;
        group.IsQuadrix = true;
        for (int k = 1; k <= records; ++k) {
            auto m = std::make_unique<A8MeasurementData>();
            SetStart(*m, k);
            m->iMeasurementType = 1;
            m->Number = k;
            m->AEq = {value(rng), value(rng), value(rng)};
            for (int s = 0; s < samples; ++s) {
                A8HistorySample h;
                // Braced lists are evaluated left to right, so the order of the random draws, and
                // with it the generated data, is well defined.
                h.AEq = {value(rng), value(rng), value(rng)};
                h.Peak = {value(rng) * 10, value(rng) * 10, value(rng) * 10};
                h.VDV = {value(rng), value(rng), value(rng)};
                h.CrestFactor = {value(rng) / 4, value(rng) / 4, value(rng) / 4};
                h.VectorSum = value(rng);
                h.DominantAxis = value(rng);
                h.VDVVectorSum = value(rng);
                h.VDVDominantAxis = value(rng);
                h.DominantAxisDirection = s % 3;
                h.Overload = {"N", "N", "N"};
                h.Underrange = {"N", "N", "N"};
                m->TimeHistory.Add(std::move(h));
            }
            group.Measurements.Add(std::move(m));
        }
    }
    return f;
}

// Leaves IsQuadrix at its default, unlike A8Folder. Measure picks the layout from the DataFile and
// not from the folder, so the two must be paired by the caller.
std::unique_ptr<Folder> LinearFolder(int records) {
    auto f = std::make_unique<Folder>();
    f->Name = "Bench";
    f->GroupBy = "Employee";
    std::mt19937 rng(2);
    std::uniform_real_distribution<double> value(0, 20);
    auto& group = f->Groups.Add();
    group.Name = "Employee";
    group.iMeasurementType = 1;
    for (int k = 1; k <= records; ++k) {
        auto m = std::make_unique<MeasurementData>();
        SetStart(*m, k);
        m->iMeasurementType = 1;
        m->Number = k;
        m->ValueX = value(rng);
        m->ValueY = value(rng);
        m->ValueZ = value(rng);
        m->Pmax = {value(rng), value(rng), value(rng)};
        m->Instrument = "Solvane KT4410";
        group.Measurements.Add(std::move(m));
    }
    return f;
}

// `goals`: the file with long histories, whose read and write speeds have goals.
void Measure(const char* label, const std::string& path, const Folder& folder, const DataFile& file,
             bool goals = false) {
    // Holds the whole serialised file. It is what the dd reference writes and what the read-back
    // check compares against, so it must stay unchanged to the end.
    std::string bytes;
    // Layout and storing are timed apart, so the report can show how much of the write is
    // formatting and how much is disk.
    const double serialise = Seconds([&] {
        bytes = file.IsQuadrix ? WriteA8Layout({&folder}, file, folder.GroupBy)
                               : WriteLinearLayout({&folder}, folder.GroupBy, false);
    });
    const double store = Seconds([&] { WriteFileReplacing(path, bytes); });
    // The reference of the write: what dd conv=fsync does, the bytes in 1 MiB writes and one fsync.
    const std::string ddPath = path + ".dd";
    // The fsync belongs inside the timed span, because the write it is compared with also syncs. A
    // failed open leaves fd at -1 and skips both the loop and the sync.
    const double ddLike = Seconds([&] {
        const int fd = ::open(ddPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The last block is cut to what remains: 2.5 MiB goes out as 1, 1 and 0.5 MiB.
        for (std::size_t o = 0; fd >= 0 && o < bytes.size(); o += std::size_t{1} << 20)
            if (::write(fd, bytes.data() + o, std::min(std::size_t{1} << 20, bytes.size() - o)) < 0) break;
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    });
    fs::remove(ddPath);
    const double mb = static_cast<double>(bytes.size()) / 1e6;
    // The reference of the read: what cat does, the cached file through one reused buffer.
    const double rawRead = Seconds([&] {
        // Each read overwrites the same 128 KiB, so the loop costs little more than copying out of
        // the page cache. End of file (0) and an error (-1) both end it.
        static char buffer[1 << 17];
        const int fd = ::open(path.c_str(), O_RDONLY);
        while (fd >= 0 && ::read(fd, buffer, sizeof buffer) > 0) {
        }
        if (fd >= 0) ::close(fd);
    });
    FolderReadResult r;
    auto readFile = std::make_shared<DataFile>();
    const double read = Seconds([&] { r = ReadDataFile(path, readFile); });
    // Checked outside the timed span. A mismatch prints a line and the measurement goes on.
    if (!r.complete || ReadFileBytes(path) != bytes) std::printf("%s: READ BACK FAILED\n", label);
    // What a user does: open the file, then save it.
    const std::string savedPath = path + ".saved";
    const double openSave = Seconds([&] {
        FolderReadResult opened = ReadDataFile(path, std::make_shared<DataFile>());
        // These pointers borrow from opened.folders, so opened has to live until WriteDataFile
        // returns.
        std::vector<const Folder*> list;
        for (const auto& f : opened.folders) list.push_back(f.get());
        WriteDataFile(savedPath, list, file, folder.GroupBy);
    });
    fs::remove(savedPath);
    std::printf("%s: %.1f MB\n", label, mb);
    // The rate covers both steps: 100 MB with 0.2 s of layout and 0.3 s of storing prints 200
    // MB/s.
    std::printf("  write  %7.3f s  %8.1f MB/s  (a built folder: layout %.3f s, to disk with sync %.3f s)\n",
                serialise + store, mb / (serialise + store), serialise, store);
    std::printf("  read   %7.3f s  %8.1f MB/s\n", read, mb / read);
    std::printf("  open and save %7.3f s  %8.1f MB/s\n", openSave, mb / openSave);
    std::printf("  cat    %7.3f s  %8.1f MB/s  (the cached file through one reused buffer)\n", rawRead, mb / rawRead);
    std::printf("  dd     %7.3f s  %8.1f MB/s  (the same bytes in 1 MiB writes and an fsync)\n", ddLike, mb / ddLike);
    // Both sides handle the same number of bytes, so the reference's time over ours equals our
    // speed over the reference's. A cat of 0.01 s and a read of 0.05 s give 0.2, which meets the
    // 0.125 goal.
    std::printf("  ratios read %.3f of cat%s, open and save %.3f of dd%s\n", rawRead / read,
                goals ? " (goal >= 0.125)" : "", ddLike / openSave, goals ? " (goal >= 0.333)" : "");
}

}  // namespace

int main() {
    // The process id keeps two runs at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("jentrix-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);

    {
        DataFile file;
        file.IsQuadrix = true;
        // 4 groups of 100 records with 1,700 samples each make 680,000 history samples. The
        // enclosing block frees the folder before the next one is built.
        auto folder = A8Folder(4, 100, 1700);
        Measure(".cd8, 400 records x 1,700 samples", (dir / "bench.cd8").string(), *folder, file, true);
    }
    {
        DataFile file;
        auto folder = LinearFolder(20000);
        Measure(".cd5, 20,000 records", (dir / "bench.cd5").string(), *folder, file);
    }
    {
        // A folder grouped by Record: one record a group.
        DataFile file;
        file.IsQuadrix = true;
        // With no samples and a single record per group, the time goes into handling groups. Each
        // record has k = 1, so all share one number and start.
        auto folder = A8Folder(100000, 1, 0);
        Measure(".cd8, 100,000 groups of one record", (dir / "groups.cd8").string(), *folder, file);
    }
    {
        // Two blocks of one name: the second merges into the first, record by record.
        DataFile file;
        file.IsQuadrix = true;
        auto folder = A8Folder(2, 50000, 0);
        // Both groups also number their records 1 to 50,000 with the same starts, so the merge
        // meets a counterpart for each record.
        folder->Groups(2).Name = folder->Groups(1).Name;
        Measure(".cd8, two same-named blocks of 50,000 records", (dir / "merge.cd8").string(), *folder, file);
    }
    {
        auto folder = LinearFolder(100000);
        auto& list = folder->Groups(1).Measurements;
        // A fixed seed makes the same permutation each run. Shuffling stays outside the timed
        // call.
        std::mt19937 rng(3);
        std::shuffle(list.raw().begin(), list.raw().end(), rng);
        const double t = Seconds([&] { SortMeasurements(list); });
        std::printf("SortMeasurements, 100,000 shuffled records: %.3f s\n", t);
    }
    // JENTRIX_BENCH_KEEP=DIR keeps the generated files there (bench/window_ready.sh opens the .cd8).
    if (const char* keep = std::getenv("JENTRIX_BENCH_KEEP")) {
        // Must happen before the directory is removed below. Existing copies are overwritten, so
        // the same target can be used again.
        fs::create_directories(keep);
        for (const char* name : {"bench.cd8", "bench.cd5", "groups.cd8", "merge.cd8"})
            fs::copy_file(dir / name, fs::path(keep) / name, fs::copy_options::overwrite_existing);
    }
    fs::remove_all(dir);
}

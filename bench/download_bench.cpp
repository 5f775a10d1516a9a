// Downloads an A(8) meter holding 20 logs of 8 hours at 1-second intervals from meter-sim over a
// pseudo-terminal with jentrix-cli, and prints the transfer rate and the CPU time jentrix-cli used.
// A second run against a silent meter shows what waiting alone costs.
//   download_bench [--logs N] [--samples N]   (METER_SIM / JENTRIX_CLI override the program paths)
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim_process.h"

namespace {

namespace fs = std::filesystem;

std::string ProgramPath(const char* env, const fs::path& relative) {
    if (const char* p = std::getenv(env)) return p;
    return (fs::read_symlink("/proc/self/exe").parent_path() / relative).lexically_normal().string();
}

struct Run {
    int status = -1;
    double wallSeconds = 0, cpuSeconds = 0;
    long maxRssKb = 0;
};

Run RunCli(const std::string& cliPath, const std::vector<std::string>& args) {
    std::vector<std::string> all{cliPath};
    all.insert(all.end(), args.begin(), args.end());
    const auto start = std::chrono::steady_clock::now();
    rusage usage{};
    Run r;
    r.status = jx::sim::WaitForExit(jx::sim::Spawn(all), &usage);
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    r.maxRssKb = usage.ru_maxrss;
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    int logs = 20, samples = 8 * 3600;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--logs") logs = std::atoi(argv[i + 1]);
        if (a == "--samples") samples = std::atoi(argv[i + 1]);
    }
    const std::string simPath = ProgramPath("METER_SIM", "../tools/meter-sim/meter-sim");
    const std::string cliPath = ProgramPath("JENTRIX_CLI", "../src/cli/jentrix-cli");
    const fs::path dir = fs::temp_directory_path() / ("jentrix-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path description = dir / "meter.txt";
    {
        std::ofstream f(description);
        f << "family = a8\nproduct = 143\nmodel = 3\nserial = 9001\n";
        for (int i = 0; i < logs; ++i)
            f << "[log]\nMode = 1\nEnableTimeInterval = 1\nInterval = 1\nStart = 01/03/24 " << (i % 24) / 10
              << (i % 24) % 10 << ":00:00\nsamples = " << samples << "\nFileName = LOG" << i + 1 << "\n";
    }
    const double logBytes = 152.0 + samples * 144.0 + 220.0;
    const double totalBytes = logs * (logBytes - 152.0) + logs * 160.0;

    Run download, waiting;
    {
        const jx::sim::MeterSimProcess sim(simPath, description.string());
        if (sim.device().empty()) {
            std::fprintf(stderr, "download_bench: meter-sim did not start (%s)\n", simPath.c_str());
            return 1;
        }
        download = RunCli(cliPath, {"download", "--port", sim.device(), "--out", (dir / "bench.cd8").string()});
    }
    {
        const jx::sim::MeterSimProcess silent(simPath, description.string(), {"--misbehave", "silent"});
        waiting = RunCli(cliPath, {"download", "--port", silent.device(), "--out", (dir / "none.cd8").string()});
    }

    std::printf("download: %d logs x %d samples, %.1f MB from the meter, exit %d\n", logs, samples, totalBytes / 1e6,
                download.status);
    std::printf("  wall %.2f s, %.2f MB/s (%.0f bytes/s), jentrix-cli CPU %.2f s, peak memory %.0f MB\n",
                download.wallSeconds, totalBytes / 1e6 / download.wallSeconds, totalBytes / download.wallSeconds,
                download.cpuSeconds, download.maxRssKb / 1024.0);
    std::printf("silent meter: waited %.2f s for an answer, jentrix-cli CPU %.3f s (%.1f %% of one core)\n",
                waiting.wallSeconds, waiting.cpuSeconds, 100.0 * waiting.cpuSeconds / waiting.wallSeconds);
    fs::remove_all(dir);
    return download.status == 0 ? 0 : 1;
}

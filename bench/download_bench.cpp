// Downloads an A(8) meter holding 20 logs of 8 hours at 1-second intervals from meter-sim over a
// pseudo-terminal with jentrix-cli, and prints the transfer rate and the CPU time jentrix-cli used.
// A second run against a silent meter shows what waiting alone costs.
//   download_bench [--logs N] [--samples N]   (METER_SIM / JENTRIX_CLI override the program paths)
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ProgramPath(const char* env, const fs::path& relative) {
    if (const char* p = std::getenv(env)) return p;
    return (fs::read_symlink("/proc/self/exe").parent_path() / relative).lexically_normal().string();
}

pid_t Spawn(const std::vector<std::string>& args, int stdoutFd) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

struct Sim {
    pid_t pid = -1;
    std::string device;
};

Sim StartSim(const std::string& simPath, const std::string& description, const std::vector<std::string>& extra) {
    int fds[2];
    Sim sim;
    if (pipe(fds) != 0) return sim;
    std::vector<std::string> args{simPath, description};
    args.insert(args.end(), extra.begin(), extra.end());
    sim.pid = Spawn(args, fds[1]);
    close(fds[1]);
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') sim.device += c;
    close(fds[0]);
    return sim;
}

void StopSim(Sim& sim) {
    if (sim.pid > 0) {
        kill(sim.pid, SIGTERM);
        waitpid(sim.pid, nullptr, 0);
    }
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
    const pid_t pid = Spawn(all, -1);
    Run r;
    int status = 0;
    rusage usage{};
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) r.status = WEXITSTATUS(status);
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

    Sim sim = StartSim(simPath, description.string(), {});
    if (sim.device.empty()) {
        std::fprintf(stderr, "download_bench: meter-sim did not start (%s)\n", simPath.c_str());
        return 1;
    }
    const Run download = RunCli(cliPath, {"download", "--port", sim.device, "--out", (dir / "bench.cd8").string()});
    StopSim(sim);

    Sim silent = StartSim(simPath, description.string(), {"--misbehave", "silent"});
    const Run waiting = RunCli(cliPath, {"download", "--port", silent.device, "--out", (dir / "none.cd8").string()});
    StopSim(silent);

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

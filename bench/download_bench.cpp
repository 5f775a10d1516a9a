// Downloads an A(8) meter holding 20 logs of 8 hours at 1-second intervals from meter-sim over a
// pseudo-terminal with jentrix-cli, against its reference: the same conversation, captured once
// through a relay, replayed by a plain C client (replay_client) on the same kind of pty. Runs in
// pairs; prints medians of time and CPU, and jentrix-cli's peak memory against the bytes received.
// A last run against a silent meter shows what waiting alone costs.
//   download_bench [--logs N] [--samples N] [--pairs N]   (METER_SIM / JENTRIX_CLI override the paths)
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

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

// A set variable is used as it stands. Otherwise the path is resolved from the directory of the
// running executable, so the current directory does not matter: /b/bench with
// ../src/cli/jentrix-cli becomes /b/src/cli/jentrix-cli.
std::string ProgramPath(const char* env, const fs::path& relative) {
    if (const char* p = std::getenv(env)) return p;
    return (fs::read_symlink("/proc/self/exe").parent_path() / relative).lexically_normal().string();
}

// Status stays -1 until a child has been waited for. Linux reports the peak resident size in KiB,
// hence the unit of maxRssKb.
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
    // User and system time together, since serial traffic spends much of its work in kernel calls.
    // Microseconds are scaled to seconds: 1 s and 250,000 us make 1.25.
    r.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    r.maxRssKb = usage.ru_maxrss;
    return r;
}

// Without raw mode the terminal layer would echo bytes, translate line ends and act on control
// characters, which would alter a binary conversation.
void MakeRaw(int fd) {
    termios t{};
    ::tcgetattr(fd, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(fd, TCSANOW, &t);
}

// A write to a terminal may accept only part of the data, so it goes on from where the last one
// stopped. An error ends it without a report.
void WriteAll(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w <= 0) return;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

// Four bytes, lowest first, whatever the host's byte order: 300 is stored as 2C 01 00 00.
void PutLength(std::ofstream& out, std::size_t n) {
    const auto v = static_cast<uint32_t>(n);
    const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v >> 16 & 0xFF),
                       static_cast<char>(v >> 24)};
    out.write(b, 4);
}

// Runs the download through a relay between jentrix-cli and the meter, writing each exchange (the
// request's bytes, then how many bytes came back before the next) for replay_client. The bytes received.
std::size_t Capture(const std::string& cliPath, const std::string& meterDevice, const fs::path& out,
                    const fs::path& script) {
    int master = -1, slave = -1;
    char name[256] = {};
    // A return of 0 here or after the failed open below means that nothing was captured.
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) return 0;
    MakeRaw(slave);  // kept open, so the client's closing and opening the port does not hang the relay up
    // O_NOCTTY keeps the meter's terminal from becoming this process's controlling terminal.
    const int meter = ::open(meterDevice.c_str(), O_RDWR | O_NOCTTY);
    if (meter < 0) return 0;
    MakeRaw(meter);
    std::ofstream file(script, std::ios::binary);
    const pid_t pid = jx::sim::Spawn({cliPath, "download", "--port", name, "--out", out.string()});
    std::string request;
    std::size_t reply = 0, received = 0;
    // False while request bytes are being collected, true while reply bytes are being counted.
    // Each change of direction completes one half of an exchange. If the client sends 3 and 5
    // bytes and the meter answers with 40 and 60, the script gets the length 8, those 8 bytes,
    // then 100.
    bool replying = false;
    static char buffer[1 << 16];
    // waitpid gives 0 while the client is still running. Once it has exited, this call also reaps
    // it and the loop ends.
    for (int status = 0; ::waitpid(pid, &status, WNOHANG) == 0;) {
        pollfd p[2] = {{master, POLLIN, 0}, {meter, POLLIN, 0}};
        // The 100 ms limit lets the loop notice the client's exit even when no more bytes arrive.
        if (::poll(p, 2, 100) <= 0) continue;
        if (p[0].revents & POLLIN) {
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0) {
                // The client's first byte after a reply shows that the reply is over, so its count
                // can be written and a new request begun.
                if (replying) {
                    PutLength(file, reply);
                    replying = false;
                    request.clear();
                }
                request.append(buffer, static_cast<std::size_t>(n));
                WriteAll(meter, buffer, static_cast<std::size_t>(n));
            }
        }
        if (p[1].revents & POLLIN) {
            const ssize_t n = ::read(meter, buffer, sizeof buffer);
            if (n > 0) {
                // The first reply byte closes the request. Its length goes first, so the reader
                // knows how many bytes to take.
                if (!replying) {
                    PutLength(file, request.size());
                    file.write(request.data(), static_cast<std::streamsize>(request.size()));
                    replying = true;
                    reply = 0;
                }
                reply += static_cast<std::size_t>(n);
                // Unlike reply, which restarts with each exchange, this total runs over the whole
                // conversation and becomes the base for MB/s and the memory ratio.
                received += static_cast<std::size_t>(n);
                WriteAll(master, buffer, static_cast<std::size_t>(n));
            }
        }
    }
    // A final request that got no answer is still written, with a reply count of 0, so the script
    // keeps its request and reply pairs.
    if (!replying && !request.empty()) {
        PutLength(file, request.size());
        file.write(request.data(), static_cast<std::streamsize>(request.size()));
        replying = true;
        reply = 0;
    }
    // No further request follows to trigger this last count. With no traffic at all, nothing is
    // written.
    if (replying) PutLength(file, reply);
    ::close(meter);
    ::close(master);
    ::close(slave);
    return received;
}

// Takes a copy, so sorting leaves the caller's order alone. {3, 1, 2} gives 2, {1, 2, 3, 4} gives
// 2.5, and an empty list gives 0.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    int logs = 20, samples = 8 * 3600, pairs = 3;
    // Options come as name and value. Unknown names are skipped with their value, and a last name
    // without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--logs") logs = std::atoi(argv[i + 1]);
        if (a == "--samples") samples = std::atoi(argv[i + 1]);
        // At least one pair is needed: the report dereferences the minimum and maximum of the
        // ratios, which do not exist for an empty list.
        if (a == "--pairs") pairs = std::max(1, std::atoi(argv[i + 1]));
    }
    const std::string simPath = ProgramPath("METER_SIM", "../tools/meter-sim/meter-sim");
    const std::string cliPath = ProgramPath("JENTRIX_CLI", "../src/cli/jentrix-cli");
    const std::string replayPath = ProgramPath("REPLAY_CLIENT", "replay_client");
    const fs::path dir = fs::temp_directory_path() / ("jentrix-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path description = dir / "meter.txt";
    {
        std::ofstream f(description);
        f << "family = a8\nproduct = 143\nmodel = 3\nserial = 9001\n";
        // The start hour is written as two digits and wraps after a day: log 13 starts at
        // 13:00:00, log 27 at 03:00:00.
        for (int i = 0; i < logs; ++i)
            f << "[log]\nMode = 1\nEnableTimeInterval = 1\nInterval = 1\nStart = 01/03/24 " << (i % 24) / 10
              << (i % 24) % 10 << ":00:00\nsamples = " << samples << "\nFileName = LOG" << i + 1 << "\n";
    }
    const fs::path script = dir / "conversation.bin";
    std::size_t received = 0;
    {
        const jx::sim::MeterSimProcess sim(simPath, description.string());
        if (sim.device().empty()) {
            std::fprintf(stderr, "download_bench: meter-sim did not start (%s)\n", simPath.c_str());
            return 1;
        }
        // This run only supplies the script and the byte count. Its time is left out, because the
        // relay adds work of its own.
        received = Capture(cliPath, sim.device(), dir / "captured.cd8", script);
    }

    std::vector<double> wall, cpu, replayWall, replayCpu, timeRatio, cpuRatio;
    long peakKb = 0;
    int status = 0;
    for (int k = 0; k < pairs; ++k) {
        {
            // Each timed run gets a new simulator in a scope of its own, so neither program
            // inherits state from the run before.
            const jx::sim::MeterSimProcess sim(simPath, description.string());
            const Run r = RunCli(cliPath, {"download", "--port", sim.device(), "--out", (dir / "bench.cd8").string()});
            // Keeps the first failure, so a later success cannot hide it from the exit code.
            status = status != 0 ? status : r.status;
            wall.push_back(r.wallSeconds);
            cpu.push_back(r.cpuSeconds);
            peakKb = std::max(peakKb, r.maxRssKb);
        }
        {
            const jx::sim::MeterSimProcess sim(simPath, description.string());
            const Run r = RunCli(replayPath, {sim.device(), script.string()});
            if (r.status != 0) std::fprintf(stderr, "download_bench: the replay failed (%d)\n", r.status);
            replayWall.push_back(r.wallSeconds);
            replayCpu.push_back(r.cpuSeconds);
        }
        // Dividing within a pair compares runs made right after each other, so slow drifts in
        // machine load largely cancel out: 2.2 s against 2.0 s gives 1.1.
        timeRatio.push_back(wall.back() / replayWall.back());
        // The replay may use too little CPU to register, so 1 ms is the least it counts for; this
        // avoids a division by zero.
        cpuRatio.push_back(cpu.back() / std::max(1e-3, replayCpu.back()));
    }
    Run waiting;
    {
        const jx::sim::MeterSimProcess silent(simPath, description.string(), {"--misbehave", "silent"});
        // Only the times of this run are used; its exit status does not affect the result.
        waiting = RunCli(cliPath, {"download", "--port", silent.device(), "--out", (dir / "none.cd8").string()});
    }

    const double mb = static_cast<double>(received) / 1e6;
    std::printf("download: %d logs x %d samples, %.1f MB received from the meter, exit %d, %d pairs, medians\n", logs,
                samples, mb, status, pairs);
    std::printf("  jentrix-cli   wall %.2f s (%.2f MB/s), CPU %.2f s\n", Median(wall), mb / Median(wall), Median(cpu));
    std::printf("  replay client wall %.2f s, CPU %.2f s (the same exchanges, nothing else)\n", Median(replayWall),
                Median(replayCpu));
    std::printf("  time %.2fx the replay's (min %.2f, max %.2f; goal <= 1.1), CPU %.2fx (min %.2f, max %.2f; goal <= 1.5)\n",
                Median(timeRatio), *std::min_element(timeRatio.begin(), timeRatio.end()),
                *std::max_element(timeRatio.begin(), timeRatio.end()), Median(cpuRatio),
                *std::min_element(cpuRatio.begin(), cpuRatio.end()), *std::max_element(cpuRatio.begin(), cpuRatio.end()));
    std::printf("  peak memory %.1f MiB, %.2f times the bytes received (goal <= 1.5 plus a few MiB)\n", peakKb / 1024.0,
                peakKb * 1024.0 / std::max<double>(1, static_cast<double>(received)));
    // CPU as a share of the waiting time: 0.05 s over 10 s prints 0.5 %.
    std::printf("silent meter: waited %.2f s for an answer, jentrix-cli CPU %.3f s (%.1f %% of one core)\n",
                waiting.wallSeconds, waiting.cpuSeconds, 100.0 * waiting.cpuSeconds / waiting.wallSeconds);
    fs::remove_all(dir);
    return status == 0 ? 0 : 1;
}

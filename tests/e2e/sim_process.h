/*
 * Runs the two programs under test as child processes. MeterSim keeps a simulator alive for as
 * long as the object lives and learns the device path from the first line of its output; RunCli
 * runs one command to its end and returns its exit status and both output streams. Both start
 * their child through Spawn, and the child is reaped with waitpid by whichever of them started it.
 */
#pragma once
// Starts meter-sim on a pseudo-terminal and stops it again; runs jentrix-cli.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace jx::e2e {

// A negative descriptor leaves that stream inherited from the test. args must hold at least the
// program's path, since posix_spawn does not search PATH. Returns -1 when the start fails.
inline pid_t Spawn(const std::vector<std::string>& args, int stdoutFd, int stderrFd) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    if (stderrFd >= 0) posix_spawn_file_actions_adddup2(&actions, stderrFd, 2);
    pid_t pid = -1;
    // posix_spawn returns an error number instead of setting errno, and pid is not reliable after
    // a failure, so it is set back to -1.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

class MeterSim {
public:
    explicit MeterSim(const std::string& description, const std::vector<std::string>& extra = {}) {
        int fds[2];
        if (pipe(fds) != 0) return;
        std::vector<std::string> args{METER_SIM_PATH, description};
        args.insert(args.end(), extra.begin(), extra.end());
        pid_ = Spawn(args, fds[1], -1);
        // Our copy of the write end must go before reading: otherwise a child that failed to start
        // or ended without a newline would leave the read below waiting for ever.
        close(fds[1]);
        // The first line is the pty's slave path.
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') device_ += c;
        close(fds[0]);
    }
    ~MeterSim() {
        if (pid_ > 0) {
            // The wait after SIGTERM reaps the child, so no zombie is left and the simulator is
            // gone before the next test step.
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    // A copy would signal and wait for the same process a second time.
    MeterSim(const MeterSim&) = delete;
    MeterSim& operator=(const MeterSim&) = delete;
    const std::string& device() const { return device_; }

private:
    pid_t pid_ = -1;
    std::string device_;
};

struct CliResult {
    // Stays -1 when the program did not start or was ended by a signal.
    int status = -1;
    std::string errors;
    std::string output;
};

inline std::string TakeFile(const char* path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    unlink(path);
    return ss.str();
}

// Output goes to temporary files, not pipes, so a child that writes a lot to both streams cannot
// block while this function waits for it.
inline CliResult RunCli(const std::vector<std::string>& args) {
    char path[] = "/tmp/jentrix-e2e-stderr-XXXXXX";
    char outPath[] = "/tmp/jentrix-e2e-stdout-XXXXXX";
    const int fd = mkstemp(path);
    const int outFd = mkstemp(outPath);
    std::vector<std::string> all{JENTRIX_CLI_PATH};
    all.insert(all.end(), args.begin(), args.end());
    CliResult r;
    const pid_t pid = Spawn(all, outFd, fd);
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.status = WEXITSTATUS(status);
    close(fd);
    close(outFd);
    // Read after the child has ended, so the texts are complete; TakeFile also removes the files.
    r.errors = TakeFile(path);
    r.output = TakeFile(outPath);
    return r;
}

}  // namespace jx::e2e

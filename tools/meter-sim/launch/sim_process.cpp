/*
 * Runs other programs as children and collects their exit codes. MeterSimProcess starts one
 * through Spawn with a pipe as its standard output, reads the first line from it as the device
 * path, and ends the child when it is destroyed.
 */
#include "sim_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace jx::sim {

pid_t Spawn(const std::vector<std::string>& args, int stdoutFd, int stderrFd) {
    if (args.empty()) return -1;
    std::vector<char*> argv;
    // argv borrows the strings' buffers, so args must outlive the posix_spawn call.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    if (stderrFd >= 0) posix_spawn_file_actions_adddup2(&actions, stderrFd, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int WaitForExit(pid_t pid, rusage* usage) {
    if (pid <= 0) return -1;
    int status = 0;
    if (wait4(pid, &status, 0, usage) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

MeterSimProcess::MeterSimProcess(const std::string& program, const std::string& description,
                                 const std::vector<std::string>& extra) {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::vector<std::string> args{program, description};
    args.insert(args.end(), extra.begin(), extra.end());
    pid_ = Spawn(args, fds[1]);
    // The parent's write end must go first: while it is open, read would block forever if the
    // child ended without printing a line.
    close(fds[1]);
    // meter-sim prints the pty's slave path as its first line once the pty is open.
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') device_ += c;
    close(fds[0]);
}

MeterSimProcess::~MeterSimProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Reaps the child, which would otherwise stay a zombie.
        waitpid(pid_, nullptr, 0);
    }
}

}  // namespace jx::sim

#pragma once
// Child processes for the programs that drive meter-sim from outside (e2e tests, benchmarks):
// meter-sim itself on a pseudo-terminal, and the program under test against it.
#include <sys/resource.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace jx::sim {

// Starts args[0] (a path, no shell, no PATH search) with args as its argv. A descriptor of -1 leaves
// the stream as the caller has it. Returns -1 when the program could not be started.
pid_t Spawn(const std::vector<std::string>& args, int stdoutFd = -1, int stderrFd = -1);

// Waits for the child to end; its exit code, or -1 when it did not exit normally. usage, when given,
// receives the child's resource use.
int WaitForExit(pid_t pid, rusage* usage = nullptr);

// meter-sim serving one meter description on a pseudo-terminal, for as long as this object lives.
class MeterSimProcess {
public:
    MeterSimProcess(const std::string& program, const std::string& description,
                    const std::vector<std::string>& extra = {});
    ~MeterSimProcess();
    MeterSimProcess(const MeterSimProcess&) = delete;
    MeterSimProcess& operator=(const MeterSimProcess&) = delete;

    // The pty's slave path; empty when meter-sim did not start.
    const std::string& device() const { return device_; }

private:
    pid_t pid_ = -1;
    std::string device_;
};

}  // namespace jx::sim

#pragma once
// jentrix-cli run as a script runs it, with what it wrote to standard output and standard error.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sim_process.h"

namespace jx::e2e {

struct CliRun {
    int status = -1;
    std::string out, err;
};

// A temporary file that keeps one stream of the child and is read back once the child has ended.
class CapturedStream {
public:
    CapturedStream() : fd_(mkstemp(path_)) {}
    ~CapturedStream() {
        if (fd_ >= 0) close(fd_);
        unlink(path_);
    }
    CapturedStream(const CapturedStream&) = delete;
    CapturedStream& operator=(const CapturedStream&) = delete;
    int fd() const { return fd_; }
    std::string Text() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

private:
    char path_[32] = "/tmp/jentrix-e2e-XXXXXX";
    int fd_;
};

inline CliRun RunCli(const std::vector<std::string>& args) {
    std::vector<std::string> all{JENTRIX_CLI_PATH};
    all.insert(all.end(), args.begin(), args.end());
    const CapturedStream out, err;
    CliRun r;
    r.status = sim::WaitForExit(sim::Spawn(all, out.fd(), err.fd()));
    r.out = out.Text();
    r.err = err.Text();
    return r;
}

}  // namespace jx::e2e

#pragma once
// Permission checks need a user the system holds to them: root passes every one.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

namespace jx::test {

// Runs `work` as an ordinary user (nobody, when the tests run as root) and returns its result,
// which must fit an exit status.
inline int AsOrdinaryUser(const std::function<int()>& work) {
    if (::geteuid() != 0) return work();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(200);
        ::_exit(work());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 201;
}

// Hands a file or folder to the user AsOrdinaryUser runs as.
inline void GiveToOrdinaryUser(const std::filesystem::path& p) {
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0) << p;
    }
}

}  // namespace jx::test

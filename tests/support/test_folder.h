#pragma once
// Tests that touch real files run in parallel; each makes its folder under a name of its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace jx::test {

// An empty folder named for `prefix`, this process and the running test; removes what an earlier
// run left there.
inline std::filesystem::path FreshTestFolder(const std::string& prefix) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        (prefix + "-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace jx::test

#pragma once
#include <thread>

namespace jx {

// Work the first window waits for, started on other threads as soon as the program runs: the font
// configuration (several dozen files to parse before the first text) and the session bus connection
// that the accessibility bridge makes at the first window's show. Made before the application object.
class StartupWarmUp {
public:
    StartupWarmUp();
    ~StartupWarmUp();
    StartupWarmUp(const StartupWarmUp&) = delete;
    StartupWarmUp& operator=(const StartupWarmUp&) = delete;

private:
    std::thread fonts_;
};

}  // namespace jx

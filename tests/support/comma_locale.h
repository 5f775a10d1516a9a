#pragma once
#include <locale.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace jx {

// Puts the process in a German C locale (decimal comma), as a desktop session in that language is
// once the GUI toolkit has started; false when the locale cannot be built here (package locales).
inline bool UseCommaDecimalLocale(const std::string& scratchFolder) {
    std::filesystem::create_directories(scratchFolder);
    if (std::system(("localedef -i de_DE -f UTF-8 " + scratchFolder + "/de_DE.UTF-8 2>/dev/null").c_str()) != 0)
        return false;
    setenv("LOCPATH", scratchFolder.c_str(), 1);
    if (!setlocale(LC_ALL, "de_DE.UTF-8")) return false;
    char text[8];
    std::snprintf(text, sizeof text, "%.1f", 0.5);
    return std::strcmp(text, "0,5") == 0;
}

inline void UseCLocale() {
    setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
}

// The comma-decimal locale for a scope, when it can be built here.
class CommaDecimalLocale {
public:
    explicit CommaDecimalLocale(const std::string& scratchFolder) : on_(UseCommaDecimalLocale(scratchFolder)) {}
    ~CommaDecimalLocale() { UseCLocale(); }
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;
    explicit operator bool() const { return on_; }

private:
    bool on_;
};

}  // namespace jx

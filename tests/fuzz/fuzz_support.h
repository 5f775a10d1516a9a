#pragma once
// Quiet doubles for the fuzz targets: every prompt is answered as a user pressing OK would.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/picture_probe.h"
#include "platform/prompts.h"
#include "shell/main_window_logic.h"
#include "support/recording_main_window_view.h"

namespace jx::fuzz {

class QuietPrompts : public Prompts {
public:
    int MsgBox(const std::string&, int, const std::string&) override { return AnswerOk; }
    std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<FileDialogResult> OpenFileDialog(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<FileDialogResult> SaveFileDialog(const FileDialogRequest&) override { return std::nullopt; }
    void Beep() override {}
};

class NoPictures : public PictureProbe {
public:
    bool CanLoad(const std::string&) override { return false; }
};


// A broken promise of the code under test: the fuzzer keeps the input that shows it.
[[noreturn]] inline void Fault(const std::string& what) {
    std::fprintf(stderr, "fault: %s\n", what.c_str());
    std::abort();
}

// Where two files first differ, by line, for the fault's message.
inline std::string FirstDifference(const std::string& a, const std::string& b) {
    std::size_t line = 1, start = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i)
        if (a[i] == '\n') ++line, start = i + 1;
    const auto rest = [start](const std::string& s) { return s.substr(start, s.find('\r', start) - start); };
    return "line " + std::to_string(line) + ": \"" + rest(a) + "\" then \"" + rest(b) + "\"";
}

}  // namespace jx::fuzz

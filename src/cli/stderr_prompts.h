#pragma once
// Prompts for jentrix-cli: every message goes to stderr on one line and is answered OK; nothing
// asks the user a question.
#include <iostream>
#include <optional>
#include <string>

#include "platform/prompts.h"

namespace jx::cli {

class StderrPrompts : public Prompts {
public:
    int MsgBox(const std::string& prompt, int, const std::string&) override {
        std::string text;
        for (const char c : prompt) {
            if (c == '\n') continue;
            text += c == '\r' ? ' ' : c;
        }
        std::cerr << "jentrix-cli: " << text << "\n";
        return AnswerOk;
    }
    std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<FileDialogResult> OpenFileDialog(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<FileDialogResult> SaveFileDialog(const FileDialogRequest&) override { return std::nullopt; }
    void Beep() override {}
};

}  // namespace jx::cli

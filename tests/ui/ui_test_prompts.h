#pragma once
// Prompts for widget tests: every message box is unexpected; the open dialog answers `path`.
#include <QtGlobal>

#include "platform/prompts.h"

namespace jx::test {

class UiTestPrompts : public Prompts {
public:
    int MsgBox(const std::string& p, int, const std::string&) override {
        qWarning("unexpected message: %s", p.c_str());
        ++unexpected;
        return vbCancel;
    }
    std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&) override { return {}; }
    std::optional<FileDialogResult> OpenFileDialog(const FileDialogRequest& r) override {
        request = r;
        if (path.empty()) return std::nullopt;
        return FileDialogResult{path, 1};
    }
    std::optional<FileDialogResult> SaveFileDialog(const FileDialogRequest&) override { return {}; }
    void Beep() override {}
    std::string path;
    FileDialogRequest request;
    int unexpected = 0;
};

}  // namespace jx::test

#pragma once
#include <optional>
#include <string>

namespace jx {

// Message-box styles and answers, combined as buttons | icon | default button.
enum MsgStyle : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};
enum MsgResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

struct FileDialogRequest {
    std::string title;
    std::string filter;  // "Description|*.ext|Description|*.ext"
    int filterIndex = 1;  // 1-based
    std::string initialDir;
    std::string fileName;
    bool overwritePrompt = true;
};

struct FileDialogResult {
    std::string path;
    int filterIndex = 1;
};

// Everything the logic asks the user, so flows run in tests without windows.
class Prompts {
public:
    virtual ~Prompts() = default;
    // An empty title means the application title.
    virtual int MsgBox(const std::string& prompt, int style, const std::string& title) = 0;
    // nullopt when the user cancels.
    virtual std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                                const std::string& def) = 0;
    virtual std::optional<FileDialogResult> OpenFileDialog(const FileDialogRequest& request) = 0;
    virtual std::optional<FileDialogResult> SaveFileDialog(const FileDialogRequest& request) = 0;
    virtual void Beep() = 0;
};

}  // namespace jx

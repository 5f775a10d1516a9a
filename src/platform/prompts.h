#pragma once
#include <optional>
#include <string>

namespace jx {

// Message-box styles and answers, combined as buttons | icon | default button.
enum MsgStyle : int {
    MsgOkOnly = 0, MsgOkCancel = 1, MsgAbortRetryIgnore = 2, MsgYesNoCancel = 3, MsgYesNo = 4, MsgRetryCancel = 5,
    MsgCritical = 16, MsgQuestion = 32, MsgExclamation = 48, MsgInformation = 64,
    MsgDefaultButton2 = 256, MsgDefaultButton3 = 512,
};
enum MsgResult : int { AnswerOk = 1, AnswerCancel = 2, AnswerAbort = 3, AnswerRetry = 4, AnswerIgnore = 5, AnswerYes = 6, AnswerNo = 7 };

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

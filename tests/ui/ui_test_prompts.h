#pragma once
// Prompts for widget tests: a message or input box the test did not expect is a failure, checked by
// each test class's cleanup(); the open dialog answers `path`.
#include <QString>
#include <QTest>
#include <deque>
#include <string>
#include <vector>

#include "platform/prompts.h"

namespace jx::test {

class UiTestPrompts : public Prompts {
public:
    struct Shown {
        std::string prompt;
        int style = 0;
        std::string title;
    };

    // The next message box must be exactly this one; it answers `answer`.
    void ExpectMsgBox(const std::string& prompt, const std::string& title, int answer = AnswerOk) {
        expected_.push_back({prompt, title, answer});
    }

    int MsgBox(const std::string& prompt, int style, const std::string& title) override {
        shown.push_back({prompt, style, title});
        if (!expected_.empty() && expected_.front().prompt == prompt && expected_.front().title == title) {
            const int answer = expected_.front().answer;
            expected_.pop_front();
            return answer;
        }
        problems_ += "unexpected message box \"" + prompt + "\" (" + title + ")\n";
        return AnswerCancel;
    }
    std::optional<std::string> InputBox(const std::string& prompt, const std::string&, const std::string&) override {
        problems_ += "unexpected input box \"" + prompt + "\"\n";
        return {};
    }
    std::optional<FileDialogResult> OpenFileDialog(const FileDialogRequest& r) override {
        request = r;
        if (path.empty()) return std::nullopt;
        return FileDialogResult{path, 1};
    }
    std::optional<FileDialogResult> SaveFileDialog(const FileDialogRequest& r) override {
        request = r;
        if (savePath.empty()) return std::nullopt;
        return FileDialogResult{savePath, 1};
    }
    void Beep() override {}

    // What went wrong since the last call: unexpected boxes and expected ones never shown. Clears the
    // record so that the next test starts clean.
    std::string TakeProblems() {
        std::string p = std::move(problems_);
        problems_.clear();
        for (const auto& e : expected_) p += "expected message box \"" + e.prompt + "\" was not shown\n";
        expected_.clear();
        shown.clear();
        return p;
    }

    std::string path;
    std::string savePath;  // the save dialog's answer; empty cancels
    FileDialogRequest request;
    std::vector<Shown> shown;

private:
    struct Expected {
        std::string prompt, title;
        int answer;
    };
    std::deque<Expected> expected_;
    std::string problems_;
};

// For a test class's cleanup(): fails the test that has just run on any unexpected prompt.
inline void VerifyNoUnexpectedPrompts(UiTestPrompts& prompts) {
    const std::string problems = prompts.TakeProblems();
    QVERIFY2(problems.empty(), problems.c_str());
}

}  // namespace jx::test

/*
 * Replaces user interaction with queues of answers, one each for message boxes, input boxes, open
 * dialogs and save dialogs. A call logs its request, takes the front answer of its own queue and
 * returns it. Order is therefore checked within one kind of question but not between kinds.
 * VerifyAllAsked closes the script by failing on answers that nobody asked for.
 */
#pragma once
// A prompts double that fails the test on any question it was not told to expect.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/prompts.h"

namespace jx::test {

struct ShownMessage {
    std::string prompt;
    int style = 0;
    std::string title;
};

class ScriptedPrompts : public Prompts {
public:
    // The next message box answers `answer`; its prompt must contain `expectedText`.
    void ExpectMsgBox(const std::string& expectedText, int answer = AnswerOk) { msgboxes_.push_back({expectedText, answer}); }
    void ExpectInput(std::optional<std::string> answer) { inputs_.push_back(std::move(answer)); }
    void ExpectOpen(std::optional<FileDialogResult> answer) { opens_.push_back(std::move(answer)); }
    void ExpectSave(std::optional<FileDialogResult> answer) { saves_.push_back(std::move(answer)); }

    int MsgBox(const std::string& prompt, int style, const std::string& title) override {
        // Logged before the queue is checked, so an unexpected box still appears in the list.
        shown.push_back({prompt, style, title});
        if (msgboxes_.empty()) {
            ADD_FAILURE() << "unexpected message box: \"" << prompt << "\" (" << title << ")";
            // The failure is non-fatal, so the code under test runs on and needs some answer; here
            // it gets a cancel.
            return AnswerCancel;
        }
        auto [text, answer] = msgboxes_.front();
        msgboxes_.pop_front();
        // A substring match, so tests can quote just a part of the prompt. On a mismatch the
        // answer is already consumed and is still returned, which keeps later boxes in step with
        // the script.
        EXPECT_NE(prompt.find(text), std::string::npos) << "message box \"" << prompt << "\", expected \"" << text << "\"";
        return answer;
    }
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                        const std::string& def) override {
        // An input box has no style, so 0 fills that field of the shared record type.
        inputRequests.push_back({prompt, 0, title});
        lastInputDefault = def;
        if (inputs_.empty()) {
            ADD_FAILURE() << "unexpected input box: \"" << prompt << "\"";
            return std::nullopt;
        }
        auto a = inputs_.front();
        inputs_.pop_front();
        return a;
    }
    std::optional<FileDialogResult> OpenFileDialog(const FileDialogRequest& r) override {
        // Open and save requests go into one list, which keeps their relative order but does not
        // say which kind each was.
        fileRequests.push_back(r);
        if (opens_.empty()) {
            ADD_FAILURE() << "unexpected open dialog: " << r.title;
            return std::nullopt;
        }
        auto a = opens_.front();
        opens_.pop_front();
        return a;
    }
    std::optional<FileDialogResult> SaveFileDialog(const FileDialogRequest& r) override {
        fileRequests.push_back(r);
        if (saves_.empty()) {
            ADD_FAILURE() << "unexpected save dialog: " << r.title;
            return std::nullopt;
        }
        auto a = saves_.front();
        saves_.pop_front();
        return a;
    }
    void Beep() override { ++beeps; }

    // Every expected question was asked.
    void VerifyAllAsked() const {
        EXPECT_TRUE(msgboxes_.empty()) << msgboxes_.size() << " expected message box(es) not shown";
        EXPECT_TRUE(inputs_.empty());
        EXPECT_TRUE(opens_.empty());
        EXPECT_TRUE(saves_.empty());
    }

    std::vector<ShownMessage> shown;
    std::vector<ShownMessage> inputRequests;
    std::vector<FileDialogRequest> fileRequests;
    std::string lastInputDefault;
    int beeps = 0;

private:
    std::deque<std::pair<std::string, int>> msgboxes_;
    std::deque<std::optional<std::string>> inputs_;
    std::deque<std::optional<FileDialogResult>> opens_;
    std::deque<std::optional<FileDialogResult>> saves_;
};

}  // namespace jx::test

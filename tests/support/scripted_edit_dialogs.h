/*
 * Hands out answers that a test queued beforehand, with one first-in, first-out queue per dialog.
 * Each call records its starting value before it looks at the queue, so the shown lists include
 * unexpected dialogs too. A test queues answers, runs the code, then calls VerifyAllAsked to catch
 * answers that were left over.
 */
#pragma once
// The editing dialogs answered from a script; an unexpected dialog fails the test.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/edit_dialogs.h"

namespace jx::test {

class ScriptedEditDialogs : public EditDialogs {
public:
    // A queued nullopt reaches the caller as an answer without a failure; an empty queue also
    // returns nullopt but fails the test.
    void ExpectExposure(std::optional<std::string> answer) { exposures_.push_back(std::move(answer)); }
    void ExpectLogDetails(std::optional<LogDetails> answer) { logs_.push_back(std::move(answer)); }

    std::optional<std::string> EditExposureTime(const std::string& hhmm) override {
        shownExposure.push_back(hhmm);
        if (exposures_.empty()) {
            ADD_FAILURE() << "unexpected exposure dialog: " << hhmm;
            return std::nullopt;
        }
        auto a = exposures_.front();
        exposures_.pop_front();
        return a;
    }
    std::optional<LogDetails> EditLogInformation(const LogDetails& start) override {
        shownLog.push_back(start);
        if (logs_.empty()) {
            ADD_FAILURE() << "unexpected log dialog";
            return std::nullopt;
        }
        auto a = logs_.front();
        logs_.pop_front();
        return a;
    }
    CalendarDate Today() override { return today; }

    void VerifyAllAsked() const {
        EXPECT_TRUE(exposures_.empty());
        EXPECT_TRUE(logs_.empty());
    }

    // A fixed date keeps results independent of the day the tests run; a test may overwrite it.
    CalendarDate today{2026, 3, 7};
    std::vector<std::string> shownExposure;
    std::vector<LogDetails> shownLog;

private:
    std::deque<std::optional<std::string>> exposures_;
    std::deque<std::optional<LogDetails>> logs_;
};

}  // namespace jx::test

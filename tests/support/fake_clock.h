#pragma once
#include <functional>

#include "platform/clock.h"

namespace jx::test {

// Time moves only when the logic waits, so timeouts cost nothing.
class FakeClock : public Clock, public EventPump {
public:
    int64_t nowMs() override { return now; }
    void processEvents(int maxWaitMs) override {
        now += maxWaitMs > 0 ? maxWaitMs : stepMs;
        ++turns;
        if (onTurn) onTurn();
    }
    int64_t now = 0;
    int stepMs = 10;
    int turns = 0;
    std::function<void()> onTurn;
};

}  // namespace jx::test

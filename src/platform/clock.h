#pragma once
#include <cstdint>

namespace jx {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds from an arbitrary start, never going backwards.
    virtual int64_t nowMs() = 0;
};

// Lets the interface handle its events inside long waits.
class EventPump {
public:
    virtual ~EventPump() = default;
    // Handles pending interface events; may block up to maxWaitMs for new input.
    virtual void processEvents(int maxWaitMs = 0) = 0;
};

}  // namespace jx

#pragma once
// Time and interface events for the wait loops: waits on the serial port instead of spinning.
#include <QElapsedTimer>

#include "platform/clock.h"

namespace jx {

class LinkPort;

class QtEventPump : public Clock, public EventPump {
public:
    // With a port, a turn ends as soon as new bytes arrive on it.
    explicit QtEventPump(LinkPort* port = nullptr);
    int64_t nowMs() override { return timer_.elapsed(); }
    void processEvents(int maxWaitMs) override;

private:
    QElapsedTimer timer_;
    LinkPort* port_;
    // Since the interface's events were last handled.
    QElapsedTimer events_;
};

}  // namespace jx

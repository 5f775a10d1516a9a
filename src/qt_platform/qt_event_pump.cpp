#include "qt_platform/qt_event_pump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "qt_platform/link_port.h"

namespace jx {

QtEventPump::QtEventPump(LinkPort* port) : port_(port) { timer_.start(); }

void QtEventPump::processEvents(int maxWaitMs) {
    // While a port talks, its turns come far more often than a window needs its events.
    constexpr qint64 kEventsEveryMs = 15;
    if (!port_ || !events_.isValid() || events_.elapsed() >= kEventsEveryMs) {
        QCoreApplication::processEvents();
        events_.start();
    }
    if (maxWaitMs <= 0) return;
    QElapsedTimer turn;
    turn.start();
    if (port_ && port_->WaitForBytes(maxWaitMs)) return;
    // No port to wait on, or it returned early without bytes: sleep out the turn in the event loop.
    const qint64 rest = maxWaitMs - turn.elapsed();
    if (rest <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(rest), &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace jx

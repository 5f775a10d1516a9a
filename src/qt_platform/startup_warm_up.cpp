#include "qt_platform/startup_warm_up.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QThreadPool>

#ifdef JENTRIX_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace jx {

namespace {

// Runs as the application object is made, the earliest a bus connection may be asked for. Without a
// session bus the attempt forks a launcher, which costs the first show milliseconds; the connection
// made here is the one the bridge then takes.
void ConnectSessionBus() {
    QThreadPool::globalInstance()->start([] { QDBusConnection::sessionBus(); });
}

}  // namespace

StartupWarmUp::StartupWarmUp() {
#ifdef JENTRIX_HAVE_FONTCONFIG
    // The configuration Qt's font database then uses (fontconfig loads it once, safely across threads).
    fonts_ = std::thread([] { FcInit(); });
#endif
    qAddPreRoutine(ConnectSessionBus);
}

StartupWarmUp::~StartupWarmUp() {
    if (fonts_.joinable()) fonts_.join();
}

}  // namespace jx

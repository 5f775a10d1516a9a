#pragma once
#include <QPaintDevice>
#include <QScreen>
#include <QGuiApplication>

namespace jx {

// Window geometry is kept in twips; pixels follow the screen's logical DPI (15 twips a pixel at 96 dpi).
inline double ScreenDpi() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchX() : 96.0;
}
inline int TwipsToPx(double twips) { return static_cast<int>(twips * ScreenDpi() / 1440.0 + 0.5); }
inline double PxToTwips(int px) { return px * 1440.0 / ScreenDpi(); }

}  // namespace jx

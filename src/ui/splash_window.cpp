#include "ui/splash_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include "ui/picture_widget.h"
#include "ui/set_form_text.h"
#include "ui/twips.h"

namespace jx {

SplashWindow::SplashWindow(const EditionContext& ctx, QWidget* parent)
    // Not managed by the window manager (X11): it shows as soon as it is mapped instead of after the
    // manager's round trips, which were most of its wait.
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::X11BypassWindowManagerHint) {
    setObjectName("SplashWindow");
    SetFormText(this, false, ctx, nullptr);
    const QSize size(TwipsToPx(6750), TwipsToPx(5025));
    setFixedSize(size);
    auto* picture = new PictureWidget(QString(":/artwork/%1/splash.svg").arg(ProfileOf(ctx.edition).artworkFolder), this);
    picture->setObjectName("picSplash");
    picture->setGeometry(QRect(QPoint(0, 0), size));
    picture->installEventFilter(this);
    // Drawn while the window system maps the window, which is most of the splash's wait.
    picture->drawAhead(palette().brush(backgroundRole()));
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

bool SplashWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) drawn_ = true;
    return QWidget::eventFilter(watched, event);
}

}  // namespace jx

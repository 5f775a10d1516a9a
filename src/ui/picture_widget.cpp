#include "ui/picture_widget.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include "ui/drawn_picture_cache.h"

namespace jx {

PictureWidget::PictureWidget(const QString& resource, QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends move events only while a button is held, so hovered() would miss
    // plain movement.
    setMouseTracking(true);
    setPicture(resource);
}

// A picture still being drawn ahead is waited for: its worker must not outlive the program's
// window system, which its drawing uses (fonts).
PictureWidget::~PictureWidget() { ahead_.waitForFinished(); }

void PictureWidget::setPicture(const QString& resource) {
    resource_ = resource;
    ahead_.waitForFinished();
    ahead_ = {};
    drawn_ = QImage();
    pixmap_ = QPixmap();
    loaded_ = false;
    update();
}

void PictureWidget::load() {
    // On first need: a picture drawn ahead, or one never shown (a twin never hovered), is never read here.
    if (loaded_) return;
    loaded_ = true;
    if (resource_.endsWith(".svg", Qt::CaseInsensitive)) svg_.load(resource_);
    else pixmap_.load(resource_);
}

namespace {

void PrepareToDraw(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

}  // namespace

void PictureWidget::drawAhead(const QBrush& background) {
    if (!resource_.endsWith(".svg", Qt::CaseInsensitive)) return;
    const qreal dpr = devicePixelRatioF();
    const QSize size = this->size();
    // The painter of a widget starts with the widget's font; an SVG's text takes what it leaves unset from it.
    ahead_ = QtConcurrent::run([resource = resource_, background, dpr, size, font = font(),
                                cache = DrawnPictureCache(DrawnPictureCache::DefaultFolder())] {
        QFile file(resource);
        const QByteArray svgText = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        const QByteArray key = DrawnPictureCache::Key(svgText, size, dpr, background, font);
        if (QImage kept = cache.Read(key, size * dpr); !kept.isNull()) {
            kept.setDevicePixelRatio(dpr);
            return kept;
        }
        QImage image(size * dpr, QImage::Format_RGB32);
        image.setDevicePixelRatio(dpr);
        QPainter p(&image);
        p.setFont(font);
        p.fillRect(QRect(QPoint(0, 0), size), background);
        QSvgRenderer svg(svgText);
        // A picture that cannot be read is left to the paint, which draws nothing of it either.
        if (!svg.isValid()) return QImage();
        // No pixmap here: pixmaps belong to the window's thread.
        PrepareToDraw(p);
        svg.render(&p, QRect(QPoint(0, 0), size));
        p.end();
        // Kept aside, so the first paint does not wait for the file.
        QThreadPool::globalInstance()->start([cache, key, image] { cache.Keep(key, image); });
        return image;
    });
}

void PictureWidget::paintEvent(QPaintEvent*) {
    if (ahead_.isValid()) {
        drawn_ = ahead_.result();
        ahead_ = {};
    }
    QPainter p(this);
    if (!drawn_.isNull() && isEnabled() && drawn_.devicePixelRatio() == devicePixelRatioF() &&
        drawn_.size() == size() * devicePixelRatioF()) {
        p.drawImage(QPoint(0, 0), drawn_);
        return;
    }
    load();
    if (!isEnabled()) p.setOpacity(0.4);
    PrepareToDraw(p);
    if (!pixmap_.isNull()) p.drawPixmap(rect(), pixmap_);
    else if (svg_.isValid()) svg_.render(&p, rect());
}

void PictureWidget::mouseReleaseEvent(QMouseEvent* e) {
    // Releasing outside the widget lets the user back out of a click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

void PictureWidget::mouseMoveEvent(QMouseEvent*) { emit hovered(); }
void PictureWidget::enterEvent(QEnterEvent*) { emit hovered(); }

}  // namespace jx

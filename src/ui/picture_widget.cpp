#include "ui/picture_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

namespace jx {

PictureWidget::PictureWidget(const QString& resource, QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setPicture(resource);
}

void PictureWidget::setPicture(const QString& resource) {
    resource_ = resource;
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

void DrawPicture(QPainter& p, QSvgRenderer& svg, const QPixmap& pixmap, const QRect& rect) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!pixmap.isNull()) p.drawPixmap(rect, pixmap);
    else if (svg.isValid()) svg.render(&p, rect);
}

}  // namespace

void PictureWidget::drawAhead(const QBrush& background) {
    if (!resource_.endsWith(".svg", Qt::CaseInsensitive)) return;
    const qreal dpr = devicePixelRatioF();
    const QSize size = this->size();
    // The painter of a widget starts with the widget's font; an SVG's text takes what it leaves unset from it.
    ahead_ = QtConcurrent::run([resource = resource_, background, dpr, size, font = font()] {
        QImage image(size * dpr, QImage::Format_RGB32);
        image.setDevicePixelRatio(dpr);
        QPainter p(&image);
        p.setFont(font);
        p.fillRect(QRect(QPoint(0, 0), size), background);
        QSvgRenderer svg(resource);
        // A picture that cannot be read is left to the paint, which draws nothing of it either.
        if (!svg.isValid()) return QImage();
        DrawPicture(p, svg, QPixmap(), QRect(QPoint(0, 0), size));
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
    DrawPicture(p, svg_, pixmap_, rect());
}

void PictureWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

void PictureWidget::mouseMoveEvent(QMouseEvent*) { emit hovered(); }
void PictureWidget::enterEvent(QEnterEvent*) { emit hovered(); }

}  // namespace jx

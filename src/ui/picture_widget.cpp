/*
 * Paints one picture, SVG or bitmap, stretched over the whole widget, and turns mouse input into
 * signals. setPicture picks the loader by file ending and asks for a repaint, and paintEvent then
 * draws whichever holder has content.
 */
#include "ui/picture_widget.h"

#include <QMouseEvent>
#include <QPainter>

namespace jx {

PictureWidget::PictureWidget(const QString& resource, QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends move events only while a button is held, so hovered() would miss
    // plain movement.
    setMouseTracking(true);
    setPicture(resource);
}

void PictureWidget::setPicture(const QString& resource) {
    resource_ = resource;
    // paintEvent prefers the bitmap, so an old one must be emptied before an SVG can show.
    pixmap_ = QPixmap();
    if (resource.endsWith(".svg", Qt::CaseInsensitive)) svg_.load(resource);
    else pixmap_.load(resource);
    update();
}

void PictureWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!isEnabled()) p.setOpacity(0.4);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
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

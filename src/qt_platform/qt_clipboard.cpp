/*
 * Puts text, alone or with an image, on the clipboard and reads text back. The two combined forms
 * first build one QMimeData holding every format and then hand it over in a single call, so a
 * paste target can pick the format it understands.
 */
#include "qt_platform/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QBuffer>
#include <QMimeData>
#include <QPainter>
#include <stdexcept>

#include "qt_platform/charts_module.h"

namespace jx {

void QtClipboard::Clear() { QGuiApplication::clipboard()->clear(); }

void QtClipboard::SetText(const std::string& text) { QGuiApplication::clipboard()->setText(QString::fromStdString(text)); }

void QtClipboard::SetTextAndPicture(const std::string& text, const PictureName& picture) {
    // One mime data object: setText and setImage each replace the whole content.
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(text));
    const QString path = QString::fromStdString(picture.path);
    // A built-in picture is read from the Qt resources: "a/b.png" becomes ":/a/b.png". If the
    // image cannot be read, the text is still set alone.
    const QImage image(picture.builtIn ? ":/" + path : path);
    if (!image.isNull()) data->setImageData(image);
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

void QtClipboard::SetTextAndChart(const std::string& text, const ChartModel& chart) {
    QImage image = chartPicture ? chartPicture(chart) : QImage();
    if (image.isNull()) {
        std::string error;
        const ChartsModule* charts = LoadChartsModule(&error);
        if (!charts) throw std::runtime_error(error);
        image = QImage(900, 500, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has uninitialised pixels, so it is filled before painting.
        image.fill(Qt::white);
        // The painter ends with this block, before the image is shared and encoded below.
        QPainter painter(&image);
        const QRectF target(0, 0, 900, 500);
        const QSizeF sizePx(900, 500);
        charts->paint(&painter, &chart, &target, &sizePx);
    }
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(text));
    data->setImageData(image);
    // Beside the platform's own image type, which not every program reads.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The bytes are added only after save has filled them through the buffer.
    data->setData("image/png", png);
    QGuiApplication::clipboard()->setMimeData(data);
}

std::string QtClipboard::Text() { return QGuiApplication::clipboard()->text().toStdString(); }

}  // namespace jx

/*
 * Puts text, alone or with a picture, on the system clipboard and reads text back. The combined
 * calls gather their formats in one object and hand it over in a single step, so the pasting
 * program can choose.
 */
#include "qt_platform/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QBuffer>
#include <QMimeData>
#include <QPainter>

#include "qt_platform/qt_chart.h"

namespace jx {

void QtClipboard::Clear() { QGuiApplication::clipboard()->clear(); }

void QtClipboard::SetText(const std::string& text) { QGuiApplication::clipboard()->setText(QString::fromStdString(text)); }

void QtClipboard::SetTextAndPicture(const std::string& text, const PictureName& picture) {
    // One mime data object: setText and setImage each replace the whole content.
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(text));
    const QString path = QString::fromStdString(picture.path);
    const QImage image(picture.builtIn ? ":/" + path : path);
    // A picture that fails to load gives a null image, and the text is then copied alone.
    if (!image.isNull()) data->setImageData(image);
    // The clipboard takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

void QtClipboard::SetTextAndChart(const std::string& text, const ChartModel& chart) {
    QImage image = chartPicture ? chartPicture(chart) : QImage();
    if (image.isNull()) {
        image = QImage(900, 500, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has uninitialised pixels, hence the fill before painting.
        image.fill(Qt::white);
        // The painter ends with this block, before the image is copied and saved.
        QPainter painter(&image);
        PaintChart(painter, chart, QRectF(0, 0, 900, 500), QSizeF(900, 500));
    }
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(text));
    data->setImageData(image);
    // Beside the platform's own image type, which not every program reads.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    data->setData("image/png", png);
    QGuiApplication::clipboard()->setMimeData(data);
}

std::string QtClipboard::Text() { return QGuiApplication::clipboard()->text().toStdString(); }

}  // namespace jx

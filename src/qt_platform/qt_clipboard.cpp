#include "qt_platform/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace jx {

void QtClipboard::Clear() { QGuiApplication::clipboard()->clear(); }

void QtClipboard::SetText(const std::string& text) { QGuiApplication::clipboard()->setText(QString::fromStdString(text)); }

void QtClipboard::SetTextAndPicture(const std::string& text, const PictureName& picture) {
    // One mime data object: setText and setImage each replace the whole content.
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(text));
    const QString path = QString::fromStdString(picture.path);
    const QImage image(picture.builtIn ? ":/" + path : path);
    if (!image.isNull()) data->setImageData(image);
    QGuiApplication::clipboard()->setMimeData(data);
}

std::string QtClipboard::Text() { return QGuiApplication::clipboard()->text().toStdString(); }

}  // namespace jx

/*
 * Stores finished drawings as files of raw 32-bit pixels, one per key, and reads them back without
 * drawing. Key() hashes the SVG together with the settings that affect its look, and the hex
 * digest serves as the file name. Read() and Keep() share the header layout and pixel format, so a
 * change to one needs the same change in the other. Failures are silent: Read() gives a null image
 * and Keep() just returns.
 */
#include "ui/drawn_picture_cache.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace jx {

namespace {

// Raw pixels, so that reading one back is a copy: a header, then the rows as they are in memory.
constexpr quint32 kMagic = 0x4a585043;  // "JXPC"
// Goes into both the key and the header, so after raising it older files are no longer found by
// name.
constexpr quint32 kFormatVersion = 1;
constexpr QImage::Format kPixelFormat = QImage::Format_RGB32;
// Six quint32 fields of 4 bytes make 24; this must follow the fields that Read() and Keep()
// stream.
constexpr qint64 kHeaderBytes = 6 * 4;

}  // namespace

QString DrawnPictureCache::DefaultFolder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return base.isEmpty() ? QString() : base + "/pictures";
}

QByteArray DrawnPictureCache::Key(const QByteArray& svg, QSize size, qreal devicePixelRatio, const QBrush& background,
                                  const QFont& font) {
    if (background.style() != Qt::SolidPattern) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray fields;
    QDataStream out(&fields, QIODevice::WriteOnly);
    // Qt's version: another Qt may draw the same picture with other pixels.
    out << kFormatVersion << QString(qVersion()) << size << devicePixelRatio << background.color().rgba()
        << font.key();
    hash.addData(fields);
    hash.addData(svg);
    return hash.result().toHex();
}

QString DrawnPictureCache::PathOf(const QByteArray& key) const { return folder_ + "/" + QString::fromLatin1(key); }

QImage DrawnPictureCache::Read(const QByteArray& key, QSize pixels) const {
    if (folder_.isEmpty() || key.isEmpty() || pixels.isEmpty()) return {};
    QFile file(PathOf(key));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const qint64 rowBytes = qint64(pixels.width()) * 4;
    // A picture of 600 by 400 pixels has rows of 2400 bytes, so its file must be exactly 24 +
    // 960000 = 960024 bytes. A file cut short is turned away before an image is allocated.
    if (file.size() != kHeaderBytes + rowBytes * pixels.height()) return {};
    QDataStream in(&file);
    quint32 magic = 0, version = 0, format = 0, width = 0, height = 0, stride = 0;
    in >> magic >> version >> format >> width >> height >> stride;
    if (in.status() != QDataStream::Ok || magic != kMagic || version != kFormatVersion || format != kPixelFormat ||
        width != quint32(pixels.width()) || height != quint32(pixels.height()) || stride != quint32(rowBytes))
        return {};
    // The file stores no device pixel ratio, so the image comes back with ratio 1 and a caller
    // drawing for another must set it.
    QImage image(pixels, kPixelFormat);
    if (image.isNull() || image.bytesPerLine() != rowBytes) return {};
    if (file.read(reinterpret_cast<char*>(image.bits()), image.sizeInBytes()) != image.sizeInBytes()) return {};
    return image;
}

void DrawnPictureCache::Keep(const QByteArray& key, const QImage& image) const {
    if (folder_.isEmpty() || key.isEmpty() || image.isNull()) return;
    const QImage pixels = image.format() == kPixelFormat ? image : image.convertToFormat(kPixelFormat);
    // The rows are written as one block, so padding between them would break the size Read()
    // expects.
    if (pixels.bytesPerLine() != qsizetype(pixels.width()) * 4) return;
    if (!QDir().mkpath(folder_)) return;
    // Written aside and renamed into place: a program starting meanwhile reads the old file or the whole new one.
    QSaveFile file(PathOf(key));
    if (!file.open(QIODevice::WriteOnly)) return;
    QDataStream out(&file);
    out << kMagic << kFormatVersion << quint32(kPixelFormat) << quint32(pixels.width()) << quint32(pixels.height())
        << quint32(pixels.bytesPerLine());
    out.writeRawData(reinterpret_cast<const char*>(pixels.constBits()), int(pixels.sizeInBytes()));
    // Without commit() QSaveFile drops what was written and leaves an earlier file as it was.
    if (out.status() == QDataStream::Ok) file.commit();
}

}  // namespace jx

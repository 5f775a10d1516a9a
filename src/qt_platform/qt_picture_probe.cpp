/*
 * Checks a picture file's format quickly, without decoding the whole picture.
 */
#include "qt_platform/qt_picture_probe.h"

#include <QImageReader>

namespace jx {

bool QtPictureProbe::CanLoad(const std::string& path) {
    QImageReader reader(QString::fromStdString(path));
    return reader.canRead();
}

}  // namespace jx

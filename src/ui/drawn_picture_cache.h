#pragma once
#include <QBrush>
#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

namespace jx {

// Pictures drawn from SVG, kept in the user's cache folder: drawing the splash takes longer than the
// rest of the start, copying it back takes a fraction of a millisecond.
class DrawnPictureCache {
public:
    // The folder of the running program's cache (the user's cache location); empty when there is none.
    static QString DefaultFolder();

    explicit DrawnPictureCache(QString folder) : folder_(std::move(folder)) {}

    // The name of a drawing: everything that decides its pixels. Empty when the drawing is not one
    // this cache keeps (a background that is not a plain colour).
    static QByteArray Key(const QByteArray& svg, QSize size, qreal devicePixelRatio, const QBrush& background,
                          const QFont& font);

    // The drawing kept under `key`, or a null image when none is (or the file is not one this cache wrote
    // for exactly that size).
    QImage Read(const QByteArray& key, QSize pixels) const;
    // Keeps `image` under `key`; a cache that cannot be written is only slower.
    void Keep(const QByteArray& key, const QImage& image) const;

private:
    QString PathOf(const QByteArray& key) const;
    QString folder_;
};

}  // namespace jx

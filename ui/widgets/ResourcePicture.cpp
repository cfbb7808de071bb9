#include "ui/widgets/ResourcePicture.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPixmapCache>
#include <QString>

#include <utility>

QPixmap ResourcePicture::Load(const QString& path)
{
    const QString key = QStringLiteral("stylora-picture:") + path;
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QPixmap(path); // missing: null, as there
    // Qt's PNG reader alone: with the format given and detection off, QImageReader asks only a
    // plugin of that format, and there is none for PNG.
    QImageReader reader(&file, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull()) {
        // No PNG after all: as QPixmap reads it (every reader gets its turn).
        return QPixmap(path);
    }
    // Moved in, the picture becomes the pixmap's without a copy (QPixmap(path) converts a
    // copy of it the same way).
    pixmap = QPixmap::fromImage(std::move(image));
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

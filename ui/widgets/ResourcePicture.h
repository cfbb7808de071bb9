#pragma once

// The program's own pictures (":/image/Res/..."), PNGs rendered when the program is built, as
// pixmaps. Read as QPixmap(path) reads them, and to the same pixels, without two costs of that
// way: QImageReader given no format asks every image format plugin (svg, gif, ico, jpeg) whether
// it reads the file before Qt's own PNG reader does, and the decoded picture is copied once more
// on its way into the pixmap (a banner of 814 x 201 is 654 KB of fresh memory). Each path is
// decoded once and kept in the pixmap cache, as QPixmap(path) keeps it.

#include <QPixmap>

class QString;

namespace ResourcePicture {

// The picture at path; a file that is no PNG is read as QPixmap(path) reads it, and a missing or
// unreadable one gives a null pixmap as there.
QPixmap Load(const QString& path);

} // namespace ResourcePicture

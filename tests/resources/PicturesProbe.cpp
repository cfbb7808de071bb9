/*
 * Hands out the resource name of one picture, the tray icon.
 */
#include "PicturesProbe.h"

QString picturesProbeName()
{
    return QStringLiteral(":/image/Res/tray.png");
}

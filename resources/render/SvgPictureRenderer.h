#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Draws one SVG source into a picture of a given size.
//
// A source must be an SVG document (root element <svg> in the SVG namespace) that the Qt
// SVG renderer reads without a warning, whose view box has the picture's shape, and that
// holds no text or linked image: letters are drawn as paths, so the pictures come out the
// same whatever fonts a build machine has.
class SvgPictureRenderer
{
public:
    // Relative difference of width/height ratios tolerated between view box and picture.
    static constexpr double AspectTolerance = 0.01;

    // Returns the picture, or a null image and the reason in *error.
    static QImage render(const QByteArray& svg, const QSize& size, QString* error);
    static QImage renderFile(const QString& path, const QSize& size, QString* error);

    // The PNG bytes of a picture; the same picture always gives the same bytes.
    static QByteArray encodePng(const QImage& picture);

private:
    static bool checkDocument(const QByteArray& svg, QString* error);
};

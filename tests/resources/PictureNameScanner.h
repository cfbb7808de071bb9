#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Finds the picture names (":/image/Res/...") that sources, forms and style sheets refer to,
// and checks them against the names of the picture manifest.
//
// A reference ends at a quote, a bracket, a semicolon, a comma or the end of the line, so
// that C++ literals, url(...) in style sheets and <pixmap> in forms are all read. A
// reference that is only the start of a name (":/image/Res/Home_" + model + ".png") is
// covered when a manifest name starts with it; one with placeholders ("Brush_%1.png",
// "%s_mapping.png") when a manifest name fits the pattern; ":/image/Res/..." in a comment
// stands for any name.
class PictureNameScanner
{
public:
    struct Reference
    {
        QString name;
        QString file;
        int line = 0;
    };

    static constexpr QLatin1StringView Prefix{":/image/Res/"};

    static QStringList namesIn(const QString& text);
    static QList<Reference> scanFolders(const QString& root, const QStringList& folders,
                                        const QStringList& fileSuffixes);
    static bool isCovered(const QString& written, const QStringList& manifestNames);
    static std::optional<Reference> firstMissing(const QList<Reference>& references,
                                                 const QStringList& manifestNames);
};

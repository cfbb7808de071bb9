#pragma once

#include "resources/render/PictureManifest.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Renders every entry of a manifest into an output folder (the PNG of ":/image/Res/a.png"
// goes to <output>/image/Res/a.png) and writes the resource collection file (.qrc) that
// lists them under their names, plus a depfile naming the manifest and every source.
class PictureBuilder
{
public:
    struct Options
    {
        QString outputDir;
        QString qrcPath;     // written only when every entry rendered
        QString depfilePath; // optional
    };

    // Returns the errors, one line each, every one naming its entry; empty on success.
    static QStringList build(const PictureManifest& manifest, const Options& options);

    // The .qrc text for the manifest's entries, with file paths relative to qrcDir.
    static QByteArray qrcText(const PictureManifest& manifest, const QString& outputDir,
                              const QString& qrcDir);
    // A Makefile-style dependency line: "<target>: <dependency> ...", blanks escaped.
    static QByteArray depfileText(const QString& target, const QStringList& dependencies);

private:
    static bool writeFile(const QString& path, const QByteArray& bytes, QString* error);
};

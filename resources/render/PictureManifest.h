#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

// One picture of the program: the resource name the code uses (":/image/Res/tray.png"),
// the SVG source it is drawn from and the pixel size of the rendered PNG.
struct PictureEntry
{
    QString name;
    QString source;   // as written in the manifest, relative to the manifest's folder
    QSize size;
    int line = 0;     // line of the manifest that lists it
};

// The manifest of the program's pictures: one entry a line,
//
//   <name> <source> <width>x<height>
//
// The name is a resource path starting with ":/" and ending in ".png"; a name that holds
// blanks is written in double quotes. '#' starts a comment (at the start of a line or after
// a blank). Blank lines are ignored. Every name is listed once; a source may serve several
// names (a picture and its double-resolution variant).
class PictureManifest
{
public:
    // Largest width or height a picture may have.
    static constexpr int MaximumSide = 4096;

    static PictureManifest fromText(const QString& text, const QString& fileName,
                                    const QString& baseDir);
    static PictureManifest fromFile(const QString& path);

    const QList<PictureEntry>& entries() const { return m_entries; }
    // Syntax errors, one line each, "<file>:<line>: <what>"; empty when the manifest is sound.
    const QStringList& errors() const { return m_errors; }
    bool isValid() const { return m_errors.isEmpty(); }

    const PictureEntry* find(const QString& name) const;
    QString sourcePath(const PictureEntry& entry) const;
    QString fileName() const { return m_fileName; }
    QString baseDir() const { return m_baseDir; }

    // The file name in the output folder of a resource name: the name without ":/".
    static QString outputPath(const QString& name);

private:
    void parseLine(const QString& line, int lineNumber);
    void addError(int lineNumber, const QString& message);

    QString m_fileName;
    QString m_baseDir;
    QList<PictureEntry> m_entries;
    QStringList m_errors;
};

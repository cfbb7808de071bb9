/*
 * Turns a parsed picture manifest into PNG files, a depfile and a resource collection file, in
 * that order. build() gathers errors in a list that starts with the manifest's own and goes on
 * after a bad entry, so one run reports problems from many entries. File output goes through
 * writeFile(), while qrcText() and depfileText() only compose text. The .qrc comes last and needs
 * an empty error list, so a failed run leaves an earlier .qrc as it was.
 */
#include "resources/render/PictureBuilder.h"

#include "resources/render/SvgPictureRenderer.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString xmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

QString depfileEscaped(const QString& path)
{
    QString escaped;
    for (const QChar c : path) {
        if (c == u' ' || c == u'#' || c == u'\\')
            escaped += u'\\';
        else if (c == u'$')
            escaped += u'$';
        escaped += c;
    }
    return escaped;
}

} // namespace

// QSaveFile collects the bytes in a temporary file that replaces the target only in commit(), so a
// failed write leaves an existing file intact. error must not be null and is set only on failure.
bool PictureBuilder::writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("cannot make the folder of \"%1\"").arg(path);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("cannot write \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

QStringList PictureBuilder::build(const PictureManifest& manifest, const Options& options)
{
    QStringList errors = manifest.errors();
    QStringList dependencies{QFileInfo(manifest.fileName()).absoluteFilePath()};
    const QDir output(options.outputDir);

    for (const PictureEntry& entry : manifest.entries()) {
        const QString source = manifest.sourcePath(entry);
        // Added before rendering, so the depfile also names a source that fails to render.
        dependencies.append(source);
        const QString where = QStringLiteral("%1:%2: \"%3\": ")
                                  .arg(manifest.fileName()).arg(entry.line).arg(entry.name);
        QString problem;
        const QImage picture = SvgPictureRenderer::renderFile(source, entry.size, &problem);
        if (picture.isNull()) {
            errors.append(where + problem);
            continue;
        }
        const QString target = output.absoluteFilePath(PictureManifest::outputPath(entry.name));
        if (!writeFile(target, SvgPictureRenderer::encodePng(picture), &problem))
            errors.append(where + problem);
    }
    // Several names may share one source, which would otherwise be listed once for each.
    dependencies.removeDuplicates();

    QString problem;
    // Written even when entries failed; its target is the .qrc, not the PNG files.
    if (!options.depfilePath.isEmpty()
        && !writeFile(options.depfilePath,
                      depfileText(QFileInfo(options.qrcPath).absoluteFilePath(), dependencies),
                      &problem)) {
        errors.append(problem);
    }
    if (errors.isEmpty()) {
        const QString qrcDir = QFileInfo(options.qrcPath).absolutePath();
        if (!writeFile(options.qrcPath, qrcText(manifest, options.outputDir, qrcDir), &problem))
            errors.append(problem);
    }
    return errors;
}

QByteArray PictureBuilder::qrcText(const PictureManifest& manifest, const QString& outputDir,
                                   const QString& qrcDir)
{
    const QDir output(outputDir);
    const QDir base(qrcDir);
    QString text = QStringLiteral("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n");
    for (const PictureEntry& entry : manifest.entries()) {
        const QString alias = PictureManifest::outputPath(entry.name);
        const QString file = base.relativeFilePath(output.absoluteFilePath(alias));
        // One arg() call fills both places, so a "%2" inside a path is not taken for a place
        // marker.
        text += QStringLiteral("  <file alias=\"%1\">%2</file>\n")
                    .arg(xmlEscaped(alias), xmlEscaped(file));
    }
    text += QStringLiteral("</qresource>\n</RCC>\n");
    return text.toUtf8();
}

QByteArray PictureBuilder::depfileText(const QString& target, const QStringList& dependencies)
{
    QString text = depfileEscaped(target) + u':';
    for (const QString& dependency : dependencies)
        text += QStringLiteral(" \\\n  ") + depfileEscaped(dependency);
    text += u'\n';
    return text.toUtf8();
}

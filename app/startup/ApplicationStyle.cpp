/*
 * Applies a style sheet and fonts to the application, treating each missing resource as a logged,
 * survivable case. UseFonts builds on AddFont, whose empty list stands for failure.
 */
#include "app/startup/ApplicationStyle.h"

#include "app/startup/StyleSheetLifetime.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>

bool ApplicationStyle::LoadStyleSheet(QApplication& app, const QString& path)
{
    // Also without the file: widgets keep sheets of their own.
    StyleSheetLifetime::install(app);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qInfo("Style sheet %s missing, the program runs without it", qPrintable(path));
        return false;
    }
    app.setStyleSheet(QString::fromLatin1(file.readAll()));
    file.close();
    return true;
}

QStringList ApplicationStyle::AddFont(const QString& path)
{
    if (!QFile::exists(path)) {
        qInfo("Font %s missing", qPrintable(path));
        return {};
    }
    const int id = QFontDatabase::addApplicationFont(path);
    // Qt returns -1 for a file it cannot load as a font.
    if (id < 0) {
        qInfo("Font %s cannot be used", qPrintable(path));
        return {};
    }
    return QFontDatabase::applicationFontFamilies(id);
}

void ApplicationStyle::UseFonts(QApplication& app, const QString& applicationFontPath, const QString& otherFontPath)
{
    const QStringList families = AddFont(applicationFontPath);
    AddFont(otherFontPath);
    // Without a family from the first file the application font stays as it was, even if the
    // second file was registered.
    if (!families.isEmpty())
        app.setFont(QFont(families.first()));
}

/*
 * Keeps one point per screen in an ini file, using the same keys to write and to read. A screen
 * without keys loads as (0, 0), which WindowPlacement::Position takes as no saved position.
 */
#include "app/window/WindowPositions.h"

#include "engine/devices/LastScreenMapping.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

QString WindowPositions::Key(int screen, char axis)
{
    return QStringLiteral("/position/Screen%1.%2").arg(screen).arg(QChar(axis));
}

bool WindowPositions::Save(const QPoint (&positions)[TableSize], int screenCount)
{
    const QString path = LastScreenMapping::filePath();
    if (!QFileInfo::exists(path)) {
        // QSaveFile does not create missing folders, so the folder must exist before open.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            qInfo() << "Cannot create" << path << file.errorString();
            return false;
        }
        file.write("[position]");
        if (!file.commit())
            return false;
    }
    QSettings ini(path, QSettings::IniFormat);
    const int last = qMin(screenCount, MaxSavedScreens);
    for (int n = 1; n <= last; ++n) {
        ini.setValue(Key(n, 'x'), positions[n].x());
        ini.setValue(Key(n, 'y'), positions[n].y());
    }
    // setValue only changes the settings in memory; sync writes them out, so that status can
    // report a failed write.
    ini.sync();
    return ini.status() == QSettings::NoError;
}

void WindowPositions::Load(QPoint (&positions)[TableSize], int screenCount)
{
    for (QPoint& position : positions)
        position = QPoint();
    QSettings ini(LastScreenMapping::filePath(), QSettings::IniFormat);
    // At most 9, the last index of a table of 10.
    const int last = qMin(screenCount, MaxReadScreens);
    for (int n = 1; n <= last; ++n)
        positions[n] = QPoint(ini.value(Key(n, 'x'), 0).toInt(), ini.value(Key(n, 'y'), 0).toInt());
}

/*
 * Keeps a device's screen mapping in an ini file, as five integers per device key and number of
 * monitors. Reading and writing build their keys with the same function, and each call opens its
 * own QSettings on the path in force at that moment.
 */
#include "engine/devices/LastScreenMapping.h"

#include "settings/CGlobalData.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

namespace {
QString& overriddenPath()
{
    static QString path;
    return path;
}
} // namespace

QString LastScreenMapping::filePath()
{
    if (!overriddenPath().isEmpty())
        return overriddenPath();
    return CGlobalData::UserFolder() + "/dialogpos.ini";
}

void LastScreenMapping::setFilePathForTesting(const QString& path)
{
    overriddenPath() = path;
}

bool LastScreenMapping::fileExists()
{
    return QFileInfo::exists(filePath());
}

QString LastScreenMapping::key(const QString& mac, int screenCount, char letter)
{
    return "/" + mac + "/" + QString::asprintf("%dDeskScreen", screenCount) + QChar(letter);
}

ScreenMappingValues LastScreenMapping::read(const QString& mac, int screenCount)
{
    QSettings ini(filePath(), QSettings::IniFormat);
    // Text that is no number also reads as 0, since toInt yields 0 for it.
    ScreenMappingValues values;
    values.x = ini.value(key(mac, screenCount, 'X'), 0).toInt();
    values.y = ini.value(key(mac, screenCount, 'Y'), 0).toInt();
    values.width = ini.value(key(mac, screenCount, 'W'), 0).toInt();
    values.height = ini.value(key(mac, screenCount, 'H'), 0).toInt();
    values.mappingId = ini.value(key(mac, screenCount, 'N'), 0).toInt();
    return values;
}

bool LastScreenMapping::createIfMissing(const QString& mac)
{
    // An existing file is left as it is, even when it has no group for this device.
    if (fileExists())
        return true;
    // QSaveFile creates no folders, so the path has to exist before the open.
    QDir().mkpath(QFileInfo(filePath()).absolutePath());
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly)) {
        qInfo() << "Cannot create" << filePath() << file.errorString();
        return false;
    }
    file.write(("[" + mac + "]").toUtf8());
    // Only the commit puts the file in place; a failed write leaves none behind.
    return file.commit();
}

bool LastScreenMapping::write(const QString& mac, int screenCount, const ScreenMappingValues& values)
{
    QSettings ini(filePath(), QSettings::IniFormat);
    ini.setValue(key(mac, screenCount, 'X'), values.x);
    ini.setValue(key(mac, screenCount, 'Y'), values.y);
    ini.setValue(key(mac, screenCount, 'W'), values.width);
    ini.setValue(key(mac, screenCount, 'H'), values.height);
    ini.setValue(key(mac, screenCount, 'N'), values.mappingId);
    // Writes out now, so that status() covers this write and not just the opening.
    ini.sync();
    return ini.status() == QSettings::NoError;
}

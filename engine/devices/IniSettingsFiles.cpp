#include "engine/devices/IniSettingsFiles.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSettings>

QSettings* g_pLanguageSettings = nullptr;
QSettings* g_pNameConfigSettings = nullptr;

namespace {
// One settings object is not to be used from two threads at once.
QMutex& settingsMutex()
{
    static QMutex mutex;
    return mutex;
}
} // namespace

QString IniSettingsFiles::languageValue(const QString& key)
{
    QMutexLocker lock(&settingsMutex());
    if (!g_pLanguageSettings)
        return {};
    return g_pLanguageSettings->value(key).toString();
}

QString IniSettingsFiles::modelDisplayName(const QString& pidText)
{
    QMutexLocker lock(&settingsMutex());
    if (!g_pNameConfigSettings)
        return {};
    return g_pNameConfigSettings->value("Common/" + pidText).toString();
}

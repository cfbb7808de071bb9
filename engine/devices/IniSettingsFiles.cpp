#include "engine/devices/IniSettingsFiles.h"

#include "settings/LanguageSnapshot.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSettings>

QSettings* g_pNameConfigSettings = nullptr;
QSettings* g_pLanguageSettings = nullptr;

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
    return LanguageSnapshot::Text(key);
}

QString IniSettingsFiles::modelDisplayName(const QString& pidText)
{
    QMutexLocker lock(&settingsMutex());
    if (!g_pNameConfigSettings)
        return {};
    return g_pNameConfigSettings->value("Common/" + pidText).toString();
}

void IniSettingsFiles::InstallNameConfig(QSettings* settings)
{
    QSettings* earlier = nullptr;
    {
        // A device opened on another thread may be reading the names.
        QMutexLocker lock(&settingsMutex());
        earlier = g_pNameConfigSettings;
        g_pNameConfigSettings = settings;
    }
    if (earlier != settings)
        delete earlier;
}

void IniSettingsFiles::InstallLanguageSettings(QSettings* settings)
{
    QSettings* earlier = g_pLanguageSettings;
    g_pLanguageSettings = settings;
    if (earlier != settings)
        delete earlier;
}

#include "engine/devices/IniSettingsFiles.h"

#include "settings/LanguageSnapshot.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSettings>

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
    return LanguageSnapshot::Value(key);
}

QString IniSettingsFiles::modelDisplayName(const QString& pidText)
{
    QMutexLocker lock(&settingsMutex());
    if (!g_pNameConfigSettings)
        return {};
    return g_pNameConfigSettings->value("Common/" + pidText).toString();
}

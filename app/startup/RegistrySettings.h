#pragma once

// Registry values read and written as QSettings would on Windows, through platform::Registry
// on every system.
//
// The program keeps its own values under HKEY_CURRENT_USER\Software\Stylora\Driver
// (g_strDriverRegPath), which is also the application's default settings key (organisation
// "Stylora", application "Driver"). A native-format QSettings object would reach the real
// registry only on Windows; elsewhere it makes files of its own. This adapter gives both
// forms one store, the platform registry, on every system:
//   RegistrySettings driver(g_strDriverRegPath);   // a native path, as for QSettings
//   RegistrySettings defaults;                      // the application's default key
//
// Keys may name subkeys with "/" ("Group/Value"). Values come back as Qt's Windows registry
// support gives them: a text value as a QString, a DWORD as an int. setValue stores int and
// unsigned values as DWORDs and everything else as text (bool as "true" or "false").

#include "platform/Registry.h"

#include <QSettings>
#include <QString>
#include <QVariant>

#include <string>

class RegistrySettings {
public:
    // A path starting with "HKEY_CURRENT_USER\" or "HKEY_LOCAL_MACHINE\" (either separator;
    // the root in any case). Any other path gives status() AccessError: reads give the
    // default value and writes are ignored.
    explicit RegistrySettings(const QString& nativePath);

    // HKEY_CURRENT_USER\Software\<organisation name>\<application name> of the application.
    RegistrySettings();

    QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const;
    void setValue(const QString& key, const QVariant& value);
    bool contains(const QString& key) const;
    // Removes the value, or the subkey of that name with everything in it.
    void remove(const QString& key);

    // NoError, or AccessError for a path outside the two hives, or after a failed write.
    QSettings::Status status() const;

    // The key path within its hive ("SOFTWARE\Stylora\Driver").
    QString keyPath() const;

private:
    // keyPath and value name of a settings key "Group/Sub/Value".
    void split(const QString& key, std::string& keyPath, std::string& valueName) const;

    bool m_bValid = false;
    platform::RegHive m_Hive = platform::RegHive::CurrentUser;
    QString m_KeyPath;
    QSettings::Status m_Status = QSettings::NoError;
};

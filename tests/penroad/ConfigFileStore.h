#pragma once

// The settings store as the pen road harness uses it: the real store (CXmlConfig) working on
// a private copy of a config.xml, with a Template.xml and the application profiles, so that
// a device new to the file gets its element from the template and the given file is never
// written. Loading goes through CXmlConfig::LoadDeviceConfig; the savers are not used.

#include "engine/devices/SettingsStoreCalls.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

class CXmlConfig;

class ConfigFileStore : public SettingsStoreCalls {
public:
    // templateFile empty: the Template.xml beside configFile. appsDir ends with "/".
    ConfigFileStore(const QString& configFile, const QString& templateFile, const QString& appsDir);
    ~ConfigFileStore() override;

    // False, with a message, when the copy could not be made.
    bool isReady(QString* error) const;

    bool hasStore() override { return m_pConfig != nullptr; }
    int LoadDeviceConfig(DEVICEXMLDATA* root, const SUBDEVICE& device) override;

private:
    QTemporaryDir m_Folder;
    QString m_Error;
    std::unique_ptr<CXmlConfig> m_pConfig;
};

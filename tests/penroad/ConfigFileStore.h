#pragma once

// The settings store as the pen road harness needs it: a pen tablet's or pen display's
// settings read from a config.xml (its device element, else the section template of the
// Template.xml beside it). Reads the hardware, the preferences and the default and current
// pen-and-key sets; per-application sets and remotes are not read, and nothing is written.

#include "engine/SettingsStoreCalls.h"

#include <QString>

class ConfigFileStore : public SettingsStoreCalls {
public:
    explicit ConfigFileStore(const QString& configFile);

    bool hasStore() override { return true; }
    int LoadDeviceConfig(DEVICEXMLDATA* root, const SUBDEVICE& device) override;

    const QString& configFile() const { return m_ConfigFile; }
    QString templateFile() const;

private:
    QString m_ConfigFile;
};

#pragma once

#include <QString>

class QSettings;

// The ini files the engine reads, opened by the start-up configuration:
//   the language file      read once into the language texts' snapshot (LanguageSnapshot)
//   g_pNameConfigSettings  name_config.ini, the display names of the models; null until
//                          opened, and the engine then reads nothing from it
extern QSettings* g_pNameConfigSettings;

class IniSettingsFiles {
public:
    // The language file's text for a key made of a context, a "." and a name
    // ("Custom.*#Brush"); empty when the file or the key is missing. Any thread.
    static QString languageValue(const QString& key);
    // The display name of a model, "Common/" + pidText in name_config.ini; empty when missing.
    static QString modelDisplayName(const QString& pidText);
};

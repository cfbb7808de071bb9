#pragma once

#include <QString>

class QSettings;

// The ini files the start-up configuration opens (StartupConfig, from MainWindow::InitConfig);
// both objects live until the process ends:
//   g_pNameConfigSettings  name_config.ini, the display names of the models; null until
//                          opened, and the engine then reads nothing from it
//   g_pLanguageSettings    the user-interface language file, with the group "language"
//                          entered once and never left; null until opened. The language
//                          texts' snapshot (LanguageSnapshot) is taken from this very object
//                          when it is opened, and every text is looked up there, on any
//                          thread: the object itself is for the GUI thread.
extern QSettings* g_pNameConfigSettings;
extern QSettings* g_pLanguageSettings;

class IniSettingsFiles {
public:
    // The text for a key made of a context, a "." and a name ("Custom.*#Brush"): the language
    // file's, else the key's English text of the language key table (LanguageSnapshot::Text);
    // empty when neither has one. Any thread.
    static QString languageValue(const QString& key);
    // The display name of a model, "Common/" + pidText in name_config.ini; empty when missing.
    static QString modelDisplayName(const QString& pidText);

    // Makes settings (owned from now on) g_pNameConfigSettings, or g_pLanguageSettings. An
    // object installed before is freed: only a second configuration start in one process
    // (tests) replaces one. GUI thread.
    static void InstallNameConfig(QSettings* settings);
    static void InstallLanguageSettings(QSettings* settings);
};

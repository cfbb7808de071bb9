#pragma once

// The setup guide's start-up check of the user's config.xml against the shipped one (the
// window's InitConfigAndLanguage runs it before any device is opened). The folders are the
// main program's (SettingsFolders): the user folder (on Windows home +
// "/AppData/Roaming/Stylora") and the shipped folder, program folder + "/config/"; the guide
// never copies the program's "apps" folder.
//
// The configuration version of a settings file is the attribute "version" of the first child
// node of its document element, the whole text.

#include <QString>

namespace guide {

class StartupConfig {
public:
    // Error codes of a version read; 0 when none was set.
    enum VersionError {
        OpenFailed = 101,
        ParseFailed = 102,
        NullDocument = 103,
        VersionsDiffer = 104,
        NoVersion = 105,
    };

    static QString UserConfigFile();        // user folder + "/config.xml"

    // The configuration version of the file, or empty with error set to the code of the
    // failure (error is left alone on success). Logs at debug level.
    static QString GetXMLFileVersion(const QString& fileName, int& error);
    // Whether the user's config.xml at userConfigFile has the same version text as the
    // shipped config.xml. The shipped version (empty when unreadable) is written first to
    // HKEY_CURRENT_USER "Software\Stylora" "xmlversion". error: 104 when the texts differ,
    // else the code last set by either read when the user's version is empty (0 when none).
    static bool GetConfigXMLFileVersion(const QString& userConfigFile, int& error);
    // Copies the content of fromFolder into toFolder, hidden entries and sub-folders included.
    // Each file is written to a temporary file in the target folder and renamed over its
    // target: a target is never removed before its replacement is complete, and a copy that
    // fails part-way leaves every target file whole, old or new. toFolder is made when
    // missing. False at the first entry that fails.
    static bool CopyDirectory(const QString& fromFolder, const QString& toFolder, bool overwrite);

    // The start-up decision: when the check fails, logs "GetConfigXMLFileVersion Error" with
    // the code at info level, keeps the user's config.xml as
    // "config_<yyyy-MM-dd_hh-mm-ss>.xml" in the user folder when the shipped one would replace
    // it, and copies the shipped folder over the user folder. When the user's file cannot be
    // kept it is left as it is (the rest is copied). Returns whether the check passed.
    static bool CheckUserConfig();
};

} // namespace guide

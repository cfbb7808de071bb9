#pragma once

// The start-up configuration: the settings files' folders, the refresh of the user's copies
// of the shipped files, and the opening of the device-name file, the language file and the
// settings store. The main window runs it once (MainWindow::InitConfig), before any page is
// filled and before any device is opened; everything here runs on the GUI thread.
//
// Folders and files:
//   program folder             the running executable's folder (SetProgramFolder points it
//                              elsewhere); the build and the installation put the shipped
//                              "config" and "apps" folders beside the programs
//   shipped configuration      program folder + "/config/": config.xml, Template.xml,
//                              name_config.ini and "language/" (one <name>.ini per language)
//   shipped profiles           program folder + "/apps/": the ready-made application profiles
//   user folder                CGlobalData::UserFolder(): config.xml, Template.xml,
//                              name_config.ini, "language/", "apps/" and the log
//
// The configuration version of a settings file is the attribute "version" of the first child
// node of its document element, cut before its last "." when that dot is not the first
// character ("1.3.4.7" gives "1.3.4", "2" and ".5" stay). It is empty when that child is not
// an element, has no such attribute, or the file cannot be opened or parsed.
//
// Nothing here loads a device: the store is made, and its construction reads only the
// application profiles.

#include <QString>

class CXmlConfig;
class QSettings;

class StartupConfig {
public:
    // --- folders and files ---
    // The folder of the shipped "config" and "apps" folders: the running executable's folder,
    // or the folder SetProgramFolder gave (tests); an empty folder restores the default.
    static QString ProgramFolder();
    static void SetProgramFolder(const QString& folder);
    static QString ShippedConfigFolder();   // program folder + "/config/"
    static QString ShippedAppsFolder();     // program folder + "/apps/"
    static QString UserConfigFile();        // user folder + "/config.xml"
    // The running store's config.xml (g_pXmlConfig), else UserConfigFile.
    static QString ConfigFileInUse();
    static QString UserTemplateFile();      // user folder + "/Template.xml"
    static QString UserAppsFolder();        // user folder + "/apps/"
    static QString UserLanguageFolder();    // user folder + "/language/"
    static QString NameConfigFile();        // user folder + "/name_config.ini"

    // --- versions ---
    // The configuration version of a settings file (see above); empty on any failure.
    static QString GetXMLFileVersion(const QString& fileName);
    // Whether the shipped config.xml and fileName have the same, non-empty configuration
    // version (exact, case-sensitive). shippedVersion gets the shipped one (empty when none).
    static bool GetConfigXMLFileVersion(const QString& fileName, QString& shippedVersion);

    // --- copying ---
    // Copies the content of fromFolder into toFolder, sub-folders recursively. toFolder is
    // made when missing (one level: its parent must exist); false at once when that fails.
    // Entries are taken as a folder listing gives them (no hidden entries, by name without
    // regard to case); a fromFolder that is no folder copies nothing and gives true. Each
    // file is written atomically (SettingsFile::CopyFile): a target is replaced whole or
    // stays as it was, never missing nor half-written. Without overwrite an existing target
    // fails its copy. The first copy that fails ends the whole operation with false; what was
    // copied before stays copied.
    static bool CopyDirectory(const QString& fromFolder, const QString& toFolder, bool overwrite);

    // --- the start-up steps ---
    // Brings the user folder up to date; configVersion gets the shipped configuration version.
    // With equal versions the user's config.xml stays byte for byte, and the shipped
    // Template.xml, "language/" and "apps/" replace the user's copies. Otherwise (different
    // versions, either one empty, the user's config.xml missing or unreadable) the info line
    // "GetConfigXMLFileVersion Error" is logged and the whole shipped configuration folder,
    // config.xml among it, and the shipped profiles replace the user's copies. Before the
    // user's config.xml is replaced it is kept beside it as a dated copy (KeepUserConfig), and
    // one info line names the file, its copy and why it was replaced (it does not parse, with
    // the parser's line, column and message; it has no configuration version; its version
    // differs from the shipped one; the shipped one has none); when that copy cannot be made
    // the user's config.xml is left as it is. Files of the user
    // that the shipped folders do not hold are never touched. A failed copy is logged and the
    // refresh goes on. Returns whether the versions were the same.
    static bool RefreshUserFolder(QString& configVersion);
    // The user's config.xml copied to "config_<yyyy-MM-dd_hh-mm-ss>.xml" in the user folder
    // (with "_2", "_3" ... added when that name is taken); its path, or empty when the copy
    // failed. The copy is written atomically.
    static QString KeepUserConfig();

    // The language file of languageName in the user language folder ("<name>.ini"), or
    // "English.ini" there when that file does not exist (whether or not English.ini exists).
    static QString LanguageFile(const QString& languageName);
    // An ini-format settings object on the device-name file (owned by the caller).
    static QSettings* OpenNameConfig();
    // An ini-format settings object on languageFile with the group "language" entered (owned
    // by the caller); the language texts' snapshot is taken from it in the same step
    // (LanguageSnapshot::Open), so both hold the same texts.
    static QSettings* OpenLanguageSettings(const QString& languageFile);
    // The settings store on the user's config.xml, Template.xml and profile folder (owned by
    // the caller); its construction reads the application profiles. After a refresh that kept
    // the user's config.xml, the store takes the document the refresh parsed for its version
    // (CXmlConfig::KeepConfigDocument) instead of parsing the same bytes again.
    static CXmlConfig* CreateXmlConfig();

private:
    static bool CopyFolder(const QString& fromFolder, const QString& toFolder, bool overwrite,
                           const QString& leaveAlone);
    static bool ReplacesUserConfig();
};

#pragma once

// The folders of the settings files, the same for every program that reads them (the main
// program and the setup guide):
//
//   user folder      platform::UserProfile::userFolder of the home folder (Windows: home +
//                    "/AppData/Roaming/Stylora"; Linux: $XDG_CONFIG_HOME/Stylora, by default
//                    ~/.config/Stylora): config.xml, Template.xml, dialogpos.ini, "apps/", ...
//   program folder   the running executable's folder; the build and the installation put the
//                    shipped "config" and "apps" folders beside the programs
//
// Each can be pointed elsewhere (a user folder that cannot be written, tests, portable
// set-ups); an empty folder restores the default. Used on the GUI thread.

#include <QString>

class SettingsFolders {
public:
    static QString UserFolder();
    static void SetUserFolder(const QString& folder);
    static QString ProgramFolder();
    static void SetProgramFolder(const QString& folder);
    // program folder + "/config/": the shipped config.xml, Template.xml, ...
    static QString ShippedConfigFolder();

private:
    static QString s_userFolder;
    static QString s_programFolder;
};

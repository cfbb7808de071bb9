#pragma once

// Fixtures of the setup guide's tests: a small Template.xml and config.xml, and an installed
// application that the application scan finds on the host (Krita, with its profile, its
// program file and the desktop entry that names it).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace GuideTestFiles {

inline const QByteArray kTemplateXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<Templates>
  <TabletTemplate><Tablet><Hardware/>
    <Preference><ScreenMapping id="0"><SX>0</SX><SY>0</SY><SW>0</SW><SH>0</SH></ScreenMapping>
      <TabletPannel Orientation="0"><TX>0</TX><TY>0</TY><TW>0</TW><TH>0</TH></TabletPannel>
    </Preference></Tablet></TabletTemplate>
  <PenTabletPicoTemplate><Tablet><Hardware/>
    <Preference><ScreenMapping id="0"><SX>0</SX><SY>0</SY><SW>0</SW><SH>0</SH></ScreenMapping>
      <TabletPannel Orientation="0"><TX>0</TX><TY>0</TY><TW>0</TW><TH>0</TH></TabletPannel>
    </Preference></Tablet></PenTabletPicoTemplate>
  <DisplayTabletTemplate><DisplayTablet><Hardware/></DisplayTablet></DisplayTabletTemplate>
  <RemoteTemplate><Remote name="" rotation="0" id="0"/></RemoteTemplate>
  <RadialTemplate><Radial lock="0"/></RadialTemplate>
</Templates>
)";

inline const QByteArray kConfigXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<Settings>
  <Config version="1.0"/>
  <RadialConfig><Radial/></RadialConfig>
  <AppList/>
</Settings>
)";

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The desktop entries of home only: $XDG_DATA_HOME is home + "/share", $XDG_DATA_DIRS a folder
// that does not exist (the system's entries are not read).
inline void UseDesktopEntriesOf(const QString& home)
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + "/share"));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(home + "/no-system-share"));
}

// Krita installed as the host's desktop lists it: its profile in home's user folder
// ("/.config/Stylora/apps"), its program home + "/bin/krita" and its desktop entry in home's
// applications folder (UseDesktopEntriesOf). The program's path as the scan gives it (links
// resolved), or empty when a file could not be made.
inline QString InstallKrita(const QString& home)
{
    const QString apps = home + "/.config/Stylora/apps";
    const QString entries = home + "/share/applications";
    const QString program = home + "/bin/krita";
    if (!QDir().mkpath(apps) || !QDir().mkpath(entries) || !QDir().mkpath(home + "/bin")
        || !WriteFile(apps + "/krita.xml", {}) || !WriteFile(program, "#!/bin/sh\n")
        || !QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
        || !WriteFile(entries + "/org.kde.krita.desktop",
                      "[Desktop Entry]\nType=Application\nName=Krita\nExec=" + QFile::encodeName(program) + " %F\n")) {
        return {};
    }
    return QFileInfo(program).canonicalFilePath();
}

} // namespace GuideTestFiles

#pragma once

// Fixtures of the setup guide's tests: a small Template.xml and config.xml, and an installed
// application that the application scan finds (Krita, with its profile, its program file and
// the registry entries that name it).

#include "guide/SoftInfoScan.h"
#include "platform/Registry.h"
#include "platform/UserAccount.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <string>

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

// The program path the scan finds.
inline const std::string kKritaPath = "C:\\Krita\\krita.exe";

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Krita installed: its profile in home's user folder ("/.config/Stylora/apps"), its program
// under drives (the host's stand-in for the drives), the MuiCache entries (by the current
// user and through the user's SID) and its uninstall entries in both registry views. The
// registry and the drives must already point into home.
inline bool InstallKrita(const QString& home, const QString& drives)
{
    using platform::RegHive;
    using platform::Registry;
    using platform::RegStatus;
    using platform::RegView;
    const QString apps = home + "/.config/Stylora/apps";
    const QString folder = drives + "/C/Krita";
    if (!QDir().mkpath(apps) || !QDir().mkpath(folder) || !WriteFile(apps + "/krita.xml", {})
        || !WriteFile(folder + "/krita.exe", {}))
        return false;
    const std::string muiCache(guide::SoftInfoScan::kMuiCacheKey);
    const std::string uninstall = std::string(guide::SoftInfoScan::kUninstallKey) + "\\Krita";
    std::string sid;
    return platform::UserAccount::currentSid(sid)
        && Registry::writeString(RegHive::CurrentUser, muiCache, kKritaPath + ".FriendlyAppName", "Krita")
               == RegStatus::Ok
        && Registry::writeString(RegHive::Users, sid + "\\" + muiCache, kKritaPath + ".FriendlyAppName", "Krita")
               == RegStatus::Ok
        && Registry::writeString(RegHive::LocalMachine, uninstall, "InstallLocation", "C:\\Krita", RegView::Force32)
               == RegStatus::Ok
        && Registry::writeString(RegHive::LocalMachine, uninstall, "InstallLocation", "C:\\Krita", RegView::Force64)
               == RegStatus::Ok;
}

} // namespace GuideTestFiles

#include "guide/CSoftInfo.h"

#include "guide/GuideAppList.h"
#include "platform/InstalledPrograms.h"
#include "platform/OsInfo.h"
#include "platform/UserProfile.h"

#include <QDebug>
#include <QDir>
#include <QFile>

namespace guide {
namespace {

SoftInfoScan::Setup programSetup()
{
    const QByteArray home = QFile::encodeName(QDir::homePath());
    SoftInfoScan::Setup setup;
    setup.profileFolder = platform::UserProfile::userFolder(home.toStdString()) + "/apps/";
    setup.is64BitSystem = platform::OsInfo::is64BitSystem();
    if (platform::InstalledPrograms::listsPrograms())
        setup.listPrograms = &platform::InstalledPrograms::list;
    return setup;
}

// Every line of the scan is an info-level message of the guide's log.
SoftInfoScan::Setup loggingToGuideLog(SoftInfoScan::Setup setup)
{
    setup.log = [](const std::string& line) { qInfo().noquote() << QString::fromStdString(line); };
    return setup;
}

} // namespace

CSoftInfo::CSoftInfo()
    : CSoftInfo(programSetup())
{
}

CSoftInfo::CSoftInfo(Setup setup)
    : SoftInfoScan(loggingToGuideLog(std::move(setup)), g_Applist)
{
}

CSoftInfo::~CSoftInfo()
{
    WaitForScan();
}

void CSoftInfo::run()
{
    const bool result = Scan();
    emit GetAppListResult(result);
    m_bScanFinished.store(true, std::memory_order_release);
}

} // namespace guide

// guide::MainWindow: the installed-application scan, FINISH and the skip path.

#include "guide/MainWindow.h"

#include "guide/CSoftInfo.h"
#include "guide/CTablet.h"
#include "guide/GuideForm.h"
#include "guide/TabletSlots.h"
#include "platform/Clock.h"
#include "platform/Launcher.h"
#include "settings/SettingsFolders.h"

#include <QCheckBox>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace guide {

// The running flag is cleared by a failure result and stays set after a success, so a later call
// scans again only when the previous scan failed.
void MainWindow::StartAppScan()
{
    if (m_bScanRunning.load())
        return;
    // The scan object is made once and reused; connecting on each start would deliver every result
    // several times.
    if (!m_pSoftInfo) {
        m_pSoftInfo = std::make_unique<CSoftInfo>();
        connect(m_pSoftInfo.get(), &CSoftInfo::GetAppListResult, m_pSoftInfo.get(),
                [this](bool result) { ReceiveAppListResult(result); }, Qt::DirectConnection);
    }
    // A scan that reported failure may still be finishing: it ends before the next starts.
    m_pSoftInfo->WaitForScan();
    // Set before the thread starts: set afterwards, it could overwrite a quick failure's false
    // with true, and no further scan would ever start.
    m_bScanRunning.store(true);
    m_pSoftInfo->start(QThread::InheritPriority);
}

// Runs on the scan thread, hence the atomic flag.
void MainWindow::ReceiveAppListResult(bool result)
{
    m_bScanRunning.store(result);
}

void MainWindow::WaitForAppScan()
{
    // The finished flag stays set from an earlier run while a later one runs: a running
    // thread is waited for in any case, since it rewrites the application list.
    if (m_pSoftInfo && (!m_pSoftInfo->IsScanFinished() || m_pSoftInfo->isRunning()))
        m_pSoftInfo->WaitForScan();
}

// The device object lives only for this call, yet is prepared like the others so that its store
// has the same name and display count.
bool MainWindow::SaveAppListWithoutDevice()
{
    CTablet noDevice;
    PrepareDeviceObject(noDevice);
    return noDevice.SaveAppList();
}

QString MainWindow::MainProgramPath()
{
    const QString folder = SettingsFolders::ProgramFolder();
    const QString beside = folder + u'/' + MainProgramName;
    if (QFileInfo(beside).isFile())
        return beside;
    // cleanPath resolves the "..": from /build/guide, "../app" leads to /build/app.
    const QString built = QDir::cleanPath(folder + u'/' + MainProgramBuildFolder + u'/' + MainProgramName);
    return QFileInfo(built).isFile() ? built : beside;
}

void MainWindow::StartMainProgram(bool logAtInfo)
{
    platform::Clock::sleepMs(kMainProgramPauseMs);
    const QString program = QDir::toNativeSeparators(MainProgramPath());
    if (logAtInfo)
        qInfo().noquote() << "start" << program;
    else
        qDebug().noquote() << "start" << program;
    const platform::LaunchResult started = platform::Launcher::startDetached(program.toStdString(), std::string());
    if (!started.ok)
        qInfo().noquote() << "The main program" << program << "could not be started:"
                          << QString::fromStdString(started.error);
}

// The scan is waited for first, since it rewrites the list saved below. Each device object then
// saves its settings, while the application list is tried on one after another until a save
// succeeds, with the deviceless object as the last resort.
void MainWindow::on_FinishButton_clicked()
{
    WaitForAppScan();

    bool appListSaved = false;
    for (CTablet* tablet : g_tablets) {
        if (!tablet)
            continue;
        tablet->SaveAllConfig();
        if (!appListSaved)
            appListSaved = tablet->SaveAppList();
    }
    if (!appListSaved && !SaveAppListWithoutDevice())
        qInfo() << "The application list could not be written";

    StartMainProgram(false);

    if (ui->RegistercheckBox->isChecked() && !m_bRegistrationOpened) {
        // Set before the attempt, so the page is not tried again even if opening it fails.
        m_bRegistrationOpened = true;
        const platform::LaunchResult opened = platform::Launcher::openWithDefaultHandler(RegistrationAddress);
        if (!opened.ok)
            qInfo() << "The registration page could not be opened:" << QString::fromStdString(opened.error);
    }
    close();
}

// Hides the window without closing it and returns once the start was attempted; a list that could
// not be saved does not stop the start.
void MainWindow::LaunchMainProgram()
{
    hide();
    WaitForAppScan();
    if (!SaveAppListWithoutDevice())
        qInfo() << "The application list could not be written";
    StartMainProgram(true);
}

} // namespace guide

// The update path of the settings window: the driver and firmware queries and their replies,
// the two update buttons with their update programs, "Hide Automatic Updates", and the
// new-driver notice of a program installed for the Key Pod alone.

#include "app/window/MainWindow.h"

#include "app/startup/ProgramGlobals.h"
#include "app/startup/RegistrySettings.h"
#include "app/updates/DriverDownload.h"
#include "app/updates/NewDriverNeeds.h"
#include "app/updates/UpdateReply.h"
#include "app/updates/UpdateService.h"
#include "app/window/form/Ui_MainWindow.h"
#include "platform/Clock.h"
#include "platform/Launcher.h"
#include "platform/WindowSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>

#include <memory>

namespace {

// WM_SYSCOMMAND with SC_RESTORE brings a minimised or hidden update program back.
constexpr std::uint32_t kUpdaterSysCommand = 0x0112;
constexpr std::uint64_t kUpdaterRestoreCommand = 0xF120;
// The third part of a version may hold pieces joined by "-".
constexpr int kVersionPiecePart = 2;
// Cancels of the new-driver notice in one run before it offers "Don't show again".
constexpr int kNewDriverCancelsBeforeCheckBox = 3;
const QString kSuiteUpdaterProgram = QStringLiteral("SuiteUpdater.exe");
const char* const kSuiteUpdaterTitle = "SuiteUpdater";
const QString kDeviceFlasherProgram = QStringLiteral("DeviceFlasher.exe");
const char* const kDeviceFlasherTitle = "Device Flasher";

// Both the driver and the firmware query build their request here, so one redirect rule covers the
// two.
QNetworkRequest UpdateRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    // Redirects are followed to https addresses only.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return request;
}

void RestoreUpdaterWindow(platform::WindowHandle window)
{
    // The wait for the other program's answer is bounded by the timeout, because this runs inside
    // the button slots on the GUI thread.
    platform::WindowSystem::sendMessageTimeout(window, kUpdaterSysCommand, kUpdaterRestoreCommand, 0,
                                               MainWindow::kUpdaterRestoreTimeoutMs);
}

} // namespace

QNetworkAccessManager* MainWindow::UpdateNetwork()
{
    // Made at the first query and shared by the later ones; the window is its parent and deletes
    // it.
    if (!m_pUpdateNetwork)
        m_pUpdateNetwork = new QNetworkAccessManager(this);
    return m_pUpdateNetwork;
}

void MainWindow::ChooseServiceUrl()
{
    const RegistrySettings driverKey(g_strDriverRegPath);
    // The address depends on the language and on the driver key's Mode value. CheckLatestDriver
    // chooses it anew for each query, while CheckFirmwareUpdate keeps an address already chosen.
    m_strServiceUrl = UpdateService::BaseAddress(m_strLanguageName, driverKey.value(QStringLiteral("Mode")).toString());
}

// Returns 1 when a query was sent and 0 when checks are turned off. The result itself arrives
// later, in on_GetDriverFinished.
int MainWindow::CheckLatestDriver()
{
    if (m_bNotCheckUpdate)
        return 0;
    ChooseServiceUrl();
    QNetworkReply* reply = UpdateNetwork()->get(UpdateRequest(UpdateService::DriverQuery(m_strServiceUrl, m_strLanguageName)));
    // With the window as context object the connection ends when the window does, so the lambda
    // cannot run on a destroyed window.
    connect(reply, &QNetworkReply::finished, this, [this, reply] { on_GetDriverFinished(reply); });
    return 1;
}

int MainWindow::CheckFirmwareUpdate(QString projectSign, QString currentVersion)
{
    // Kept for on_CheckFirmwareUpdateFinished, which compares the reply with the version of the
    // last query sent.
    m_strFirmwareVersion = currentVersion;
    if (m_strServiceUrl.isEmpty())
        ChooseServiceUrl();
    // The query goes out even when update checks are turned off; the reply handler looks at that
    // setting before it shows the button.
    QNetworkReply* reply = UpdateNetwork()->get(UpdateRequest(UpdateService::FirmwareQuery(m_strServiceUrl, projectSign)));
    connect(reply, &QNetworkReply::finished, this, [this, reply] { on_CheckFirmwareUpdateFinished(reply); });
    return 1;
}

void MainWindow::on_GetDriverFinished(QNetworkReply* reply)
{
    // Scheduled before the first early return so that each path releases the reply, and deferred
    // because the reply is still emitting its finished signal here.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        qInfo("Update check: no driver reply: %s", qUtf8Printable(reply->errorString()));
        return;
    }
    UpdateReply::Driver driver;
    QString reason;
    if (!UpdateReply::ParseDriver(reply->readAll(), driver, reason)) {
        // A reply that cannot be parsed leaves the button and the installer address as they were.
        qInfo("Update check: driver reply ignored: %s", qUtf8Printable(reason));
        return;
    }
    if (!driver.downloadUrl.isEmpty()) {
        if (!UpdateService::IsSecureUrl(QUrl(driver.downloadUrl, QUrl::StrictMode)))
            qInfo("Update check: the installer address is not https and is ignored");
        else if (m_pDriverDownload)
            m_pDriverDownload->SetInstallerUrl(driver.downloadUrl);
    }
    // The setting is tested again because the user can turn checks off while the reply is on its
    // way.
    ui->btn_update->setVisible(!m_bNotCheckUpdate && CompareVersion(driver.latestVersion, m_strDriverVersion));
}

void MainWindow::on_CheckFirmwareUpdateFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        qInfo("Update check: no firmware reply: %s", qUtf8Printable(reply->errorString()));
        // A failed request hides the button, whereas a reply that cannot be parsed leaves it
        // unchanged.
        ui->btn_firmwareupdate->hide();
        return;
    }
    qint64 latest = 0;
    QString reason;
    if (!UpdateReply::ParseFirmware(reply->readAll(), latest, reason)) {
        qInfo("Update check: firmware reply ignored: %s", qUtf8Printable(reason));
        return;
    }
    const qint64 current = UpdateReply::FirmwareNumber(m_strFirmwareVersion);
    // A negative current number offers no update: with current -1 and latest 5 the first test
    // passes, but the second keeps the button hidden.
    ui->btn_firmwareupdate->setVisible(latest > current && current >= 0 && !m_bNotCheckUpdate);
}

// True only when newVersion is strictly newer. Parts are compared as numbers from the left and the
// first difference decides: 1.10.0 is newer than 1.9.9, since 10 > 9 in the second part.
bool MainWindow::CompareVersion(QString newVersion, QString currentVersion)
{
    const QStringList a = newVersion.split(QLatin1Char('.'));
    const QStringList b = currentVersion.split(QLatin1Char('.'));
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (i == kVersionPiecePart) {
            const QStringList pa = a[i].split(QLatin1Char('-'));
            const QStringList pb = b[i].split(QLatin1Char('-'));
            // The count of pieces decides before their values do, so 3-1 is newer than 3. With
            // equal counts, 3-4 is newer than 3-2 by its second piece.
            if (pa.size() != pb.size())
                return pa.size() > pb.size();
            for (qsizetype j = 0; j < pa.size(); ++j) {
                const qlonglong x = pa[j].toLongLong();
                const qlonglong y = pb[j].toLongLong();
                if (x != y)
                    return x > y;
            }
        }
        // A part with "-" pieces is no number: equal pieces leave 0 against 0 here.
        const qlonglong x = a[i].toLongLong();
        const qlonglong y = b[i].toLongLong();
        if (x != y)
            return x > y;
    }
    return a.size() > b.size();
}

void MainWindow::onCheckUpdateDriver(bool bCheck)
{
    // True means that updates are hidden. The member serves the running window and the registry
    // value keeps the choice.
    m_bNotCheckUpdate = bCheck;
    RegistrySettings driverKey(g_strDriverRegPath);
    driverKey.setValue(QStringLiteral("notcheckupdate"), bCheck);
    if (bCheck) {
        ui->btn_update->hide();
        ui->btn_firmwareupdate->hide();
        return;
    }
    // With no driver version known, the program's own stands in. The next test then returns, so a
    // query is sent only for a driver version that differs from the program's own.
    if (m_strDriverVersion.isNull())
        m_strDriverVersion = QString::fromLatin1(kOwnDriverVersion);
    if (m_strDriverVersion == QLatin1String(kOwnDriverVersion))
        return;
    CheckLatestDriver();
}

void MainWindow::OnCheckShowChangeDriver()
{
    const RegistrySettings driverKey(g_strDriverRegPath);
    if (driverKey.value(QStringLiteral("ShowChangeDriver")).toInt() == NewDriverNeeds::kNeverShow)
        return;
    // The notice needs an installation for the remote alone, a pen device added since the last
    // notice, and no notice still open. The last test matters because exec() runs an event loop,
    // from which this method can be entered again.
    if (!m_bRemoteOnlyInstall || !m_bPenDeviceAdded || m_bNewDriverNoticeOpen)
        return;
    // Used up here, so a further notice needs another pen device to be added.
    m_bPenDeviceAdded = false;
    auto notice = std::make_unique<NewDriverNeeds>(this);
    m_bNewDriverNoticeOpen = true;
    // Three cancels bring the count to 3, so the fourth notice is the first with the check box.
    if (m_NewDriverCancelCount >= kNewDriverCancelsBeforeCheckBox)
        notice->SetCheckBoxVisible(true);
    notice->MoveToParentCenter();
    if (notice->exec() == QDialog::Accepted) {
        if (m_pDriverDownload) {
            m_pDriverDownload->StartWaiting();
            m_pDriverDownload->MoveToParentCenter();
            m_pDriverDownload->exec();
        }
    } else {
        ++m_NewDriverCancelCount;
    }
    // Cleared only after the download dialog has closed too, so no second notice opens above it.
    m_bNewDriverNoticeOpen = false;
}

void MainWindow::on_btn_update_clicked()
{
    RestoreOrStartUpdater(kSuiteUpdaterProgram, kSuiteUpdaterTitle);
}

void MainWindow::on_btn_firmwareupdate_clicked()
{
    RestoreOrStartUpdater(kDeviceFlasherProgram, kDeviceFlasherTitle);
}

// Brings a running update program to the front instead of starting a second one. The window is
// found by Qt's window class and its title, so windowTitle must match the title that the program
// gives its window.
void MainWindow::RestoreOrStartUpdater(const QString& program, const char* windowTitle)
{
    if (const platform::WindowHandle window = platform::WindowSystem::findWindow(platform::kQtWindowClassName, windowTitle)) {
        RestoreUpdaterWindow(window);
        return;
    }
    // The program beside this one, by its absolute path: never one found on the search path.
    const QString folder = QCoreApplication::applicationDirPath();
    const std::string path = QDir::toNativeSeparators(folder + QLatin1Char('/') + program).toStdString();
    const platform::LaunchResult started =
        platform::Launcher::startDetached(path, QDir::toNativeSeparators(folder).toStdString());
    if (!started.ok) {
        qInfo("Cannot start %s: %s", path.c_str(), started.error.c_str());
        return;
    }
    // A new process needs time to make its window, so it is looked for repeatedly. The number of
    // looks times the pause bounds how long the GUI thread is held; if no window appears, the
    // method ends without a message.
    for (int look = 0; look < kUpdaterWindowLooks; ++look) {
        if (const platform::WindowHandle window = platform::WindowSystem::findWindow(platform::kQtWindowClassName, windowTitle)) {
            RestoreUpdaterWindow(window);
            return;
        }
        platform::Clock::sleepMs(kUpdaterLookPauseMs);
    }
}

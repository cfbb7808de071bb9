// The diagnostics dialog's side of the window: opening it, the Wintab library test and the
// device changes and replies it follows while it runs.

#include "app/window/MainWindow.h"

#include "app/window/form/Ui_MainWindow.h"
#include "platform/FileVersionInfo.h"
#include "ui/dialogs/DiagnosisFunction.h"

#include <QDebug>
#include <QFileInfo>
#include <QLabel>
#include <QSysInfo>

#include <memory>

namespace {

// The folder and this name are joined as plain text, so the backslash has to be part of the
// constant.
const QString kWintabLibrary = QStringLiteral("\\WinTab32.dll");

// Turns the failed step into the text that ends up in the log. The two VerQueryValue steps share
// one text, and None gives an empty string.
QString FileVersionFailureText(platform::FileVersionFailure failure)
{
    switch (failure) {
    case platform::FileVersionFailure::InfoSize:
        return QStringLiteral("GetFileVersionInfoSize error");
    case platform::FileVersionFailure::InfoData:
        return QStringLiteral("GetFileVersionInfoA error");
    case platform::FileVersionFailure::Translation:
    case platform::FileVersionFailure::VersionString:
        return QStringLiteral("VerQueryValue error");
    case platform::FileVersionFailure::None:
        break;
    }
    return {};
}

// The FileVersion text of a file; false with the failure's text in out.
bool ReadFileVersion(const QString& path, QString& out)
{
    // The out text holds either a version or a reason, so a caller has to test the returned bool
    // before showing it.
    const platform::FileVersionText version = platform::FileVersionInfo::fileVersion(path.toStdString());
    if (!version.ok()) {
        out = FileVersionFailureText(version.failure);
        return false;
    }
    out = QString::fromStdString(version.version);
    return true;
}

} // namespace

// Fills the dialog before exec() blocks. The dialog belongs to this call; m_pDiagnosis only points
// at it, so that the other methods can reach it while exec() handles events.
void MainWindow::ShowDiagnosis()
{
    // Closing an older dialog does not end its ShowDiagnosis call at once: that call is still on
    // the stack below this one, and its exec() can return only after this call has finished.
    if (m_pDiagnosis)
        m_pDiagnosis->close();
    auto dialog = std::make_unique<DiagnosisFunction>(this);
    m_pDiagnosis = dialog.get();
    connect(dialog.get(), &DiagnosisFunction::CheckUpdateDriver, this, &MainWindow::onCheckUpdateDriver);
    dialog->UpdateDeviceList();

    const QString systemText = QSysInfo::prettyProductName() + QLatin1Char(' ') + QSysInfo::currentCpuArchitecture()
                               + QLatin1Char(' ') + QSysInfo::kernelVersion();
    dialog->SetAutoUpdateChecked(m_bNotCheckUpdate);
    dialog->SetSystemVersionText(systemText);

    // The suffixes are joined in a fixed order: a label of "4.0.1" with the remote-only flag and
    // an ID of 12 becomes "4.0.1 KP-12". An ID of 0 or less adds nothing.
    QString driverVersion = ui->lab_version->text();
    if (m_bRemoteOnlyInstall)
        driverVersion += QStringLiteral(" KP");
    if (m_DriverVerionID > 0)
        driverVersion += QLatin1Char('-') + QString::number(m_DriverVerionID);
    dialog->SetVersionTexts(driverVersion, m_strConfigVersion);

    // On failure this text is the reason and goes to the log alone, while the dialog shows just
    // "Fail".
    QString wintabText;
    if (TestWintableDll(wintabText)) {
        dialog->SetWintabTestText(wintabText);
    } else {
        dialog->SetWintabTestText(QStringLiteral("Fail"));
        qInfo().noquote() << QStringLiteral("Function  TestWintableDll Error:") + wintabText;
    }
    dialog->SetDriverInstallResult(m_bVisualHidOpen);

    dialog->MoveToParentCenter();
    // The pen data reaches the dialog also while the window itself is not looked at.
    SetDiagnosticsOpen(true);
    dialog->exec();
    // (A dialog opened meanwhile closed this one: it stays the open one.)
    if (m_pDiagnosis == dialog.get()) {
        m_pDiagnosis = nullptr;
        SetDiagnosticsOpen(false);
    }
}

// Gives the version text in text on success and the reason on failure. Under WOW64 both system
// folders must hold a readable library; otherwise the one in the system folder is enough.
bool MainWindow::TestWintableDll(QString& text)
{
    const std::optional<std::string> systemFolder = platform::FileVersionInfo::systemDirectory();
    if (!systemFolder) {
        text = QStringLiteral("GetSystemDirectory error");
        return false;
    }
    const QString pathA = QString::fromStdString(*systemFolder) + kWintabLibrary;
    if (!QFileInfo::exists(pathA)) {
        text = QStringLiteral("File32 does not exist");
        return false;
    }
    // The last step appends to text, so what the caller left in it must go first.
    text.clear();
    if (platform::FileVersionInfo::isWow64()) {
        const std::optional<std::string> wow64Folder = platform::FileVersionInfo::wow64SystemDirectory();
        if (!wow64Folder) {
            // This spelling means the folder lookup failed; the one with a small "f" below means
            // the folder has no such file.
            text = QStringLiteral("File64 does not exist");
            return false;
        }
        const QString pathB = QString::fromStdString(*wow64Folder) + kWintabLibrary;
        if (!QFileInfo::exists(pathB)) {
            text = QStringLiteral("file64 does not exist");
            return false;
        }
        QString versionB;
        if (!ReadFileVersion(pathB, versionB)) {
            text = versionB;
            return false;
        }
        text = QStringLiteral("32:") + versionB + QStringLiteral("  64:");
    }
    QString versionA;
    if (!ReadFileVersion(pathA, versionA)) {
        // Assigned, not appended: the half-built "32:" text must not stay in front of the reason.
        text = versionA;
        return false;
    }
    text += versionA;
    return true;
}

void MainWindow::SetLogLagModeChecked(bool checked, int slot)
{
    if (m_pDiagnosis)
        m_pDiagnosis->SetLogLagModeChecked(checked, slot);
}

void MainWindow::RefreshDiagnosisDevices()
{
    if (m_pDiagnosis)
        m_pDiagnosis->UpdateDeviceList();
}

// Null while no dialog is open. The pointer must not be kept, because the dialog is destroyed when
// ShowDiagnosis returns.
DiagnosisFunction* MainWindow::diagnosis() const
{
    return m_pDiagnosis;
}

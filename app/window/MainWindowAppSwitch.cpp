// MainWindow: switching between applications. The device side of the application in use (the
// corner lights of the pen tablets and pen displays, the ring colour, dial sensitivity and key
// labels of every Key Pod), the application chosen in the application bar and its pages, and
// the names the window gives applications.

#include "app/window/MainWindow.h"

#include "app/window/form/Ui_MainWindow.h"
#include "engine/action/DataAction.h"
#include "engine/action/ForegroundApp.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"
#include "platform/Clock.h"
#include "platform/WindowSystem.h"
#include "records/CornerLightColors.h"
#include "records/SettingsRecords.h"
#include "settings/CGlobalData.h"
#include "settings/CXmlConfig.h"
#include "ui/functions/QAppItemWidget.h"
#include "ui/pen/PentabletWidget.h"
#include "ui/remote/RemoteWidget.h"

#include <QDebug>
#include <QPushButton>

#include <mutex>

namespace {

using AppSwitchLock = std::lock_guard<std::recursive_mutex>;

// A Key Pod whose own configuration carries an application id from here on takes no
// application's settings from the window.
constexpr int kAppSwitchOwnIdLimit = 100;
// Between the commands to one Key Pod.
constexpr std::uint32_t kAppSwitchRemoteGapMs = 1;
// The bar's catch-all entry.
constexpr int kAppSwitchCatchAllIndex = 1;

// The profile family of the well-known applications, first fragment found in the path.
struct AppSwitchFamily {
    const char* fragment;
    const char* name;
};
constexpr AppSwitchFamily kAppSwitchFamilies[] = {
    {"Photoshop", "Photoshop"},
    {"CLIP STUDIO", "CLIPStudioPaint"},
    {"Corel Painter", "Painter"},
    {"SketchBook", "SketchBookPro"},
    {"Maya", "Maya"},
    {"Illustrator", "Illustrator"},
    {"Harmony", "HarmonyEssentials"},
    {"Storyboard", "StoryboardPro"},
    {"Substance Painter", "Substance Painter"},
    {"ZBrush", "ZBrush"},
    {"Rebelle", "Rebelle"},
};

void AppSwitchSendLight(CTablet* tablet, const TABLETAPPCONFIG& config, int level, const SUBDEVICE* sub)
{
    const CORNERLIGHTCOLOR colour = CornerLightColors::entry(config.color, level);
    tablet->SetLightColor(quint8(colour.red), quint8(colour.green), quint8(colour.blue), sub);
}

} // namespace

bool MainWindow::IsForegroundWindow() const
{
    // A window without its native window yet cannot be in front.
    const WId id = internalWinId();
    return id != 0 && platform::WindowSystem::foregroundWindow() == platform::WindowHandle(id);
}

// --- the device side of an application --------------------------------------------------------

void MainWindow::ApplyAppConfig(QString appPath)
{
    AppSwitchLock lock(g_TabletsMutex);
    for (PentabletWidget* page : std::as_const(m_PentabletWidgetList)) {
        CTablet* tablet = page->GetTablet();
        if (TabletSlots::holds(tablet))
            ApplyCornerLight(tablet, appPath);
    }
    for (RemoteWidget* page : std::as_const(m_RemoteWidgetList))
        ApplyRemoteAppConfig(page, appPath);
}

void MainWindow::ApplyCornerLight(CTablet* tablet, const QString& appPath)
{
    const int type = tablet->m_DeviceAttributes.TabletType;
    if (type == DeviceType::Receiver) {
        const TABLETAPPCONFIG* config = GetTabletAppConfig(appPath, tablet);
        for (const SUBDEVICE& sub : std::as_const(tablet->m_SubDevices)) {
            if (!DeviceType::isPenTablet(sub.Type))
                continue;
            if (!config) {
                // This device keeps its light; the others still get theirs.
                qWarning("Corner light: the receiver in slot %d has no settings for its pen tablet",
                         tablet->m_TabletIndex);
                return;
            }
            AppSwitchSendLight(tablet, *config, config->colorbright, &sub);
        }
        return;
    }
    if (!DeviceType::isPenTablet(type) && type != DeviceType::Display24)
        return;
    const TABLETXMLDATA* data = tablet->GetTabletXmlData();
    const TABLETAPPCONFIG* config = data ? GetTabletAppConfig(appPath, tablet) : nullptr;
    if (!config) {
        qWarning("Corner light: the device in slot %d has no settings", tablet->m_TabletIndex);
        return;
    }
    // Turned, with its keys switched off: the light is off too.
    const bool keysOff = data->Orientation != 0 && data->RotateDisableKey != 0;
    AppSwitchSendLight(tablet, *config, keysOff ? 0 : config->colorbright, nullptr);
}

void MainWindow::ApplyRemoteAppConfig(RemoteWidget* page, const QString& appPath)
{
    REMOTEXMLDATA* remote = page->GetRemoteXmlData();
    if (!remote || remote->CurrentConfig.id >= kAppSwitchOwnIdLimit)
        return;
    REMOTEAPPCONFIG* config = FindAppConfig(*remote, appPath);
    if (!config)
        config = &remote->CurrentConfig;
    CTablet* tablet = TabletSlots::at(page->GetTabletIndex());
    if (!tablet)
        return;
    tablet->PutRemoteConfigInForce(*remote, config);
    const REMOTERINGDATA& mode = config->R[CurrentRingIndex(*config)];
    tablet->SendRingColorOfCurrentMode(config, remote->address);
    platform::Clock::sleepMs(kAppSwitchRemoteGapMs);
    tablet->SetDialSensitivity(DialSensitivity(mode), remote->address);
    platform::Clock::sleepMs(kAppSwitchRemoteGapMs);
    tablet->UpdateRemoteOLEDAndLed(config, remote->address);
}

void MainWindow::onCurAppChange()
{
    ApplyAppConfig(ForegroundApp::current());
}

QString MainWindow::GetDefaultAppName(QString appPath)
{
    for (const AppSwitchFamily& family : kAppSwitchFamilies) {
        if (appPath.contains(QLatin1String(family.fragment)))
            return QLatin1String(family.name);
    }
    return appPath;
}

void MainWindow::OnUpdateApp()
{
    CTablet* tablet = nullptr;
    {
        AppSwitchLock lock(g_TabletsMutex);
        tablet = HeldCurrentTablet();
    }
    // The devices leave their slots on this thread only: the device stays while it saves.
    if (tablet && !tablet->SaveAllConfig())
        qWarning("The settings of the device in slot %d were not saved", tablet->m_TabletIndex);
}

// --- the application chosen in the bar ----------------------------------------------------------

bool MainWindow::CurrentTabletHasRecord() const
{
    AppSwitchLock lock(g_TabletsMutex);
    CTablet* tablet = HeldCurrentTablet();
    return tablet && tablet->GetTabletXmlData();
}

void MainWindow::ShowCurrentAppName(QString name)
{
    m_curAppDisplayName = name;
    if (!ui->isBuilt(Ui_MainWindow::Page::Pens)) {
        m_PenPagesPending.appName = true;
        return;
    }
    ui->LargePenAPPNameLabel->setText(name);
    ui->ThinPenAPPNameLabel->setText(name);
    MoveEditAppButton();
}

void MainWindow::onSelectAppItem(QString appPath, int index)
{
    m_curAppIndex = index;
    m_curAppPath = appPath;
    const bool catchAll = index == kAppSwitchCatchAllIndex;
    m_bEditAppButtonsShown = !catchAll;
    if (ui->isBuilt(Ui_MainWindow::Page::Pens)) {
        ui->pushButton_editApp_LargePen->setVisible(!catchAll);
        ui->pushButton_editApp_ThinPen->setVisible(!catchAll);
    }
    if (CurrentTabletHasRecord()) {
        UpdatePenPage();
        ShowCurrentAppName(CXmlConfig::AppDisplayName(appPath));
    }
    // While the window is in front, the engine works with this application's settings.
    if (m_pDataAction) {
        QMetaObject::invokeMethod(m_pDataAction, "SetCurrentAppName", Qt::QueuedConnection,
                                  Q_ARG(QString, m_curAppPath));
    }
    const bool apply = IsForegroundWindow();
    for (PentabletWidget* page : std::as_const(m_PentabletWidgetList))
        page->SetCurrentApp(appPath, index, apply);
    for (RemoteWidget* page : std::as_const(m_RemoteWidgetList))
        page->SetCurrentApp(appPath, index, apply);
}

void MainWindow::UpdateUIForCurrentApp(bool forKeyPods)
{
    const QAppItemWidget* bar = ui->widget_apps;
    const QString application = bar->GetCurItemName();
    if (forKeyPods) {
        const bool apply = IsForegroundWindow();
        for (RemoteWidget* page : std::as_const(m_RemoteWidgetList)) {
            page->SetCurrentApp(application, bar->m_curItem, apply);
            page->UpdateRemoteName();
            page->UpdateOrientation();
        }
        return;
    }
    if (!CurrentTabletHasRecord())
        return;
    UpdatePenPage();
    const auto note = g_mapAppListNotes.constFind(m_curAppPath);
    const bool named = note != g_mapAppListNotes.constEnd() && !note->name.isEmpty();
    ShowCurrentAppName(named ? note->name : CXmlConfig::AppDisplayName(application));
}

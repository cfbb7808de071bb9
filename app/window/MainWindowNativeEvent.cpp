// The settings window's system notifications: the translation of the system's messages into
// platform::NativeEvent, the display change, power events, the session agent's foreground
// application, and where the host's simulated HID bus and the desktop's own notifications
// (platform::SystemNotifications: X11's foreground window, udev's hidraw devices) report.

#include "app/window/MainWindow.h"

#include "app/window/NativeEventQueue.h"
#include "app/window/form/Ui_MainWindow.h"
#include "engine/action/CAction.h"
#include "engine/action/ForegroundApp.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/RecordHolders.h"
#include "platform/NativeEvent.h"
#include "platform/SimulatedHidBus.h"
#include "platform/SystemNotifications.h"
#include "records/SettingsRecords.h"
#include "settings/CGlobalData.h"
#include "ui/functions/QAppItemWidget.h"
#include "ui/pen/PentabletWidget.h"
#include "ui/remote/RemoteWidget.h"

#include <QDebug>

#include <string_view>

bool MainWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr*)
{
    platform::NativeEvent event;
    if (platform::NativeEventTranslation::translate(std::string_view(eventType.constData(), size_t(eventType.size())),
                                                    message, event))
        HandleNativeEvent(event);
    return false;
}

void MainWindow::HandleNativeEvent(const platform::NativeEvent& event)
{
    using Kind = platform::NativeEvent::Kind;
    switch (event.kind) {
    case Kind::DeviceArrival:
        OnDeviceArrival(QString::fromStdString(event.interfaceClass), QString::fromStdString(event.path));
        break;
    case Kind::DeviceRemoval:
        OnDeviceRemoval(QString::fromStdString(event.interfaceClass), QString::fromStdString(event.path));
        break;
    case Kind::DisplayChange:
        OnDisplayChangeNotified();
        break;
    case Kind::PowerBroadcast:
        qInfo() << "PowerMessage WM_POWERBROADCAST\n";
        if (event.powerCode == platform::kPowerResumeAutomatic) {
            qInfo() << "--------------PowerMessage PBT_APMRESUMEAUTOMATIC-AWAKE UP--------\n";
            ReloadDevices();
        } else if (event.powerCode == platform::kPowerQuerySuspend || event.powerCode == platform::kPowerSuspend) {
            if (event.powerCode == platform::kPowerQuerySuspend)
                qInfo() << "--------------PowerMessage PBT_APMQUERYSUSPEND-Sleep----------\n";
            else
                qInfo() << "PowerMessage PBT_APMSUSPEND: going to sleep";
            // No release report comes through the sleep: nothing stays held down meanwhile.
            CAction::ReleaseEveryHeldFunction();
        }
        break;
    case Kind::CopyData: {
        // Only the bytes the sender declared, up to the first zero among them.
        const std::string text = event.copyDataText();
        OnForegroundAppReport(QByteArray(text.data(), qsizetype(text.size())));
        break;
    }
    }
}

void MainWindow::OnForegroundAppReport(const QByteArray& text)
{
    // With the settings window in front, the application chosen in its bar counts.
    QString path = QString::fromLocal8Bit(text);
    if (IsForegroundWindow())
        path = ui->widget_apps->GetCurItemName();
    ForegroundApp::set(path);
    // Moving between applications that are all outside the list changes nothing.
    const bool outside = !CGlobalData::g_Applist.contains(path);
    if (outside && g_bForegroundOutsideList)
        return;
    g_bForegroundOutsideList = outside;
    emit CurAppChange();
}

void MainWindow::WatchHotplug()
{
    // The bus may be changed on any thread, and the desktop's notifications come on their
    // watching thread: the event reaches the window through its queue. The queue is the
    // window's child and outlives the listeners (UnwatchHotplug runs in the destructor).
    auto* queue = new NativeEventQueue([this](const platform::NativeEvent& event) { HandleNativeEvent(event); }, this);
    const auto post = [queue](const platform::NativeEvent& event) { queue->post(event); };
    platform::SimulatedHidBus::instance().setListener(post);
    platform::SystemNotifications::setListener(post);
    // Called with g_TabletsMutex held, right before the device frees the records.
    RecordHolders::SetHook([this](CTablet* tablet, RecordHolders::Freed freed) {
        // The pen pages' set is always one of the current device's.
        if (tablet == m_pCurTablet)
            m_pCurAppConfig = nullptr;
        ForgetRadialRecords(tablet);
        // A running pressure dialog's set: nothing is written back into freed records.
        if (tablet == m_pPressureTablet)
            m_pPressureConfig = nullptr;
        for (PentabletWidget* page : std::as_const(m_PentabletWidgetList)) {
            if (page->GetTablet() == tablet)
                page->ForgetRecords();
        }
        // The mapping page writes into the tablet record: unbound in the same hold.
        if (ui->isBuilt(Ui_MainWindow::Page::Preferences) && ui->widget_mapping->GetTablet() == tablet)
            ui->widget_mapping->SetTablet(nullptr, false);
        if (freed != RecordHolders::Freed::AllRecords || !tablet->m_pXmlData)
            return;
        for (RemoteWidget* page : std::as_const(m_RemoteWidgetList)) {
            if (page->GetRemoteXmlData() && tablet->m_pXmlData->RemoteList.contains(page->GetRemoteXmlData()))
                page->ForgetRecords();
        }
    });
}

void MainWindow::UnwatchHotplug()
{
    platform::SimulatedHidBus::instance().setListener({});
    platform::SystemNotifications::setListener({});
    RecordHolders::SetHook({});
}

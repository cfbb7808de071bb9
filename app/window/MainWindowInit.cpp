// The settings window's second stage of construction (Init) and the engine's set-up around
// it: service events, device notifications, the UI companion's memory, the action thread,
// the first device enumeration and the screen tables.

#include "app/window/MainWindow.h"

#include "app/DisplayList.h"
#include "app/window/PenDataRoute.h"
#include "ui/dialogs/ApplyToAllAPP.h"
#include "app/window/form/Ui_MainWindow.h"
#include "ui/language/LanguageText.h"
#include "app/startup/ProgramGlobals.h"
#include "app/startup/RegistrySettings.h"
#include "engine/action/ActionThread.h"
#include "engine/action/DataAction.h"
#include "engine/action/EngineReloadGuard.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/DeviceDiscovery.h"
#include "engine/devices/ScreenTables.h"
#include "engine/devices/ServiceEvents.h"
#include "engine/hid/HidApi.h"
#include "platform/DeviceNotification.h"
#include "platform/Registry.h"
#include "platform/SharedMemory.h"
#include "ui/functions/QAppItemWidget.h"
#include "ui/pen/QPrefenceItemWidget.h"

#include <QButtonGroup>
#include <QDebug>
#include <QGuiApplication>
#include <QListWidget>
#include <QMutexLocker>
#include <QScreen>
#include <QTimer>

#include <cstring>
#include <string>

namespace {

const char* const kDriverInfoKey = "SOFTWARE\\Stylora\\DriverInfo";
const char* const kRemoteOnlyInstallType = "keypod";
// "InstallType" is read into 64 UTF-16 units, terminator included.
constexpr int kInstallTypeBufferUnits = 64;
const char* const kHandednessKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows";
// "MenuDropAlignment" is read into 4 bytes: one UTF-16 unit and the terminator.
constexpr int kHandednessBufferUnits = 2;
const QString kDefaultDriverVersion = QString::fromLatin1(MainWindow::kOwnDriverVersion);
const QString kOpenFailedText = QStringLiteral(
    "Fail to connect device.You need to use root permissions to run the driver or reconnect your device.");

// A registry text value that fits a buffer of bufferUnits UTF-16 units (with terminator).
bool ReadBoundedText(platform::RegHive hive, const char* key, const char* value, int bufferUnits,
                     platform::RegView view, QString& text)
{
    // The bytes are read as UTF-8, but the limit counts UTF-16 units, so the length is tested
    // after the conversion. A limit of 64 admits 63 units, a limit of 2 exactly one. A text that
    // is too long still lands in the output, so callers must go by the result and not by the text.
    std::string bytes;
    if (platform::Registry::readString(hive, key, value, bytes, view) != platform::RegStatus::Ok)
        return false;
    text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    return text.size() + 1 <= bufferUnits;
}

} // namespace

// Can be called again: the events object is created once and then merely opened anew. The answer
// becomes Init's flag for whether the service events are signalled.
bool MainWindow::OpenWintabSwitchEvents()
{
    if (!m_pServiceEvents)
        m_pServiceEvents = std::make_unique<ServiceEvents>();
    return m_pServiceEvents->Open();
}

bool MainWindow::IsRemoteOnlyInstall()
{
    QString type;
    // A missing, unreadable or overlong value counts as no; the text is compared only after the
    // read has succeeded.
    return ReadBoundedText(platform::RegHive::LocalMachine, kDriverInfoKey, "InstallType", kInstallTypeBufferUnits,
                           platform::RegView::Default, type)
        && type.compare(QLatin1String(kRemoteOnlyInstallType), Qt::CaseInsensitive) == 0;
}

// Returns 1 when all is set up, and 0 when a notification cannot be registered or the HID library
// does not start. On 0 no device has been enumerated, and the discovery object is not created
// here; OnDeviceArrival checks for that.
int MainWindow::Init()
{
    m_bWacomDriverInstalled = OpenWintabSwitchEvents();
    // Handedness.
    QString alignment;
    // Only the single character 1 switches this on. A longer text such as 10 already fails at the
    // length limit.
    m_bMenuDropAlignment = ReadBoundedText(platform::RegHive::CurrentUser, kHandednessKey, "MenuDropAlignment",
                                           kHandednessBufferUnits, platform::RegView::Default, alignment)
        && alignment.compare(QLatin1String("1"), Qt::CaseInsensitive) == 0;
    g_pMainWindow = this;
    WatchHotplug();
    // Device-interface notifications.
    const platform::WindowHandle window = platform::WindowHandle(winId());
    for (platform::DeviceInterfaceClass interfaceClass :
         {platform::DeviceInterfaceClass::Monitor, platform::DeviceInterfaceClass::Hid}) {
        std::uint32_t error = 0;
        // Either class failing ends the set-up, also when the other was registered already.
        if (!platform::DeviceNotification::registerWindow(window, interfaceClass, &error)) {
            qInfo("Function  RegisterDeviceNotification Error: %u", error);
            return 0;
        }
    }
    RegistrySettings driverKey(g_strDriverRegPath);
    // Its failure is only logged; Init goes on, and the view pointer is then not set here.
    CreateScreenAreaMapping();
    // Page connections.
    connect(ui->preference_items, &QPrefenceItemWidget::onSelectItem, this, &MainWindow::onSelectpreferenceItem);
    // Queued, so the slot runs from the event loop and not inside the code that emits the signal.
    connect(this, &MainWindow::CurAppChange, this, &MainWindow::onCurAppChange, Qt::QueuedConnection);
    connect(ui->widget_apps, &QAppItemWidget::onSelectAppItem, this, &MainWindow::onSelectAppItem);
    m_bNotCheckUpdate = driverKey.value(QStringLiteral("notcheckupdate"), false).toBool();
    m_bNotShowWiredConMessage = driverKey.value(QStringLiteral("notshowwiredconmessage"), false).toBool();
    // The driver is queried when the installed version is known and is not the program's own.
    m_strDriverVersion = driverKey.value(QStringLiteral("version")).toString();
    // A version that was never stored comes back null and is taken to be the program's own, so no
    // query is made. An empty but stored text is not null and does lead to the query.
    if (m_strDriverVersion.isNull())
        m_strDriverVersion = kDefaultDriverVersion;
    else if (m_strDriverVersion != kDefaultDriverVersion)
        CheckLatestDriver();
    // Must come before the enumeration, which opens devices through this library.
    if (shid::hid_init() != 0)
        return 0;
    // The thread is started before the devices are opened, so it is there for their first data.
    // The test keeps a second call of Init from starting another one.
    if (!m_pDataActionThread)
        StartActionThread();
    EnmuTabeltDevice();
    connect(ui->widget_apps, &QAppItemWidget::onSelectAppItem, this, &MainWindow::onSelectAppItem);
    connect(ui->btn_addapp, &QPushButton::clicked, this, &MainWindow::OnAddApplication);
    return 1;
}

void MainWindow::CreateScreenAreaMapping()
{
    auto mapping = std::make_unique<platform::SharedMemory>(platform::SharedMemory::create(
        ScreenAreaMappingName, ScreenAreaMappingSize, platform::ObjectSecurity::InteractiveUserAndSystem));
    // Both the mapping and its view are needed. On failure the local object is released on return
    // and the members are left as they were.
    if (!mapping->isValid() || !mapping->data()) {
        qInfo("Cannot create %s: %s", ScreenAreaMappingName, mapping->errorText().c_str());
        return;
    }
    // Stays valid after the move below: only the ownership passes to the member, the mapping
    // object itself does not move. The pointer lives as long as that member.
    m_pScreenAreaView = mapping->data();
    // Cleared before the members announce the mapping as complete, so the memory holds no
    // leftovers if it existed before.
    std::memset(m_pScreenAreaView, 0, ScreenAreaMappingSize);
    m_hScreenAreaMapping = std::move(mapping);
}

void MainWindow::StartActionThread()
{
    // The store's reloads lock the records and reset the CActions' pointers from now on.
    EngineReloadGuard::Install();
    m_pDataActionThread = new ActionThread;
    // The object is made before the thread runs, so the route and the connections below are in
    // place when the first message comes.
    m_pDataAction = m_pDataActionThread->create();
    // The pen data reaches the window only while it is looked at (PenDataRoute).
    if (!m_pPenDataRoute)
        m_pPenDataRoute = new PenDataRoute(this);
    m_pPenDataRoute->SetDataAction(m_pDataAction);
    // Queued, so both slots run in the window's event loop, where widgets may be touched, and the
    // sender does not wait for them.
    connect(m_pDataAction, &DataAction::PostActionMsg, this, &MainWindow::ReceivActionMsg, Qt::QueuedConnection);
    connect(m_pDataAction, &DataAction::PostRemoteOtherData, this, &MainWindow::ReceiveRemoteOtherData,
            Qt::QueuedConnection);
    // Last on purpose: a message sent before the connections were made would be lost.
    m_pDataActionThread->start();
}

int MainWindow::EnmuTabeltDevice()
{
    // Created on the first call and used again on later ones, for instance by ReloadDevices. The
    // signal is connected before the enumeration, so the first devices pass through
    // OnTabletCreated too; the window is the parent and owns the object.
    if (!m_pDeviceDiscovery) {
        m_pDeviceDiscovery = new DeviceDiscovery(this);
        connect(m_pDeviceDiscovery, &DeviceDiscovery::TabletCreated, this, &MainWindow::OnTabletCreated);
    }
    return m_pDeviceDiscovery->EnmuTabeltDevice();
}

void MainWindow::OnTabletCreated(CTablet* tablet)
{
    // Queued: the notice runs after the enumeration, whatever became of the device.
    connect(tablet, &CTablet::OpenDeviceFailed, this, &MainWindow::OnOpenDeviceFailed, Qt::QueuedConnection);
    WatchTablet(tablet);
}

void MainWindow::OnOpenDeviceFailed()
{
    // Modal, with the window as parent. It takes nothing from the device that failed, so it can
    // run after that device is gone.
    ApplyToAllAPP box(this);
    box.SetTipsType(ApplyToAllAPP::Notice, QString());
    box.SetTipsText(LanguageText(QStringLiteral("Common.tips1"), kOpenFailedText));
    box.exec();
}

void MainWindow::FillLogicScreens()
{
    QList<QRect> screens = DisplayList::LogicalScreens();
    // Holds the list one below the table size, so a table of N entries is given at most N - 1
    // screens; those beyond are cut off at the end.
    if (screens.size() > kScreenTableSize - 1)
        screens.resize(kScreenTableSize - 1);
    // The log counts from 1, so the first screen in the list appears as 1.
    for (int i = 0; i < screens.size(); ++i)
        qInfo() << "Logic Screen Array" << i + 1 << screens[i];
    ScreenTables::SetLogicalScreens(screens);
}

void MainWindow::OnDisplayChangeNotified()
{
    qInfo("Function nativeEvent WM_DISPLAYCHANGE");
    // Empties the table at once, so no old geometry is used while the screens are still changing.
    ScreenTables::SetLogicalScreens({});
    // One timer, restarted by each notification: the screens are read once things settled.
    if (!m_pDisplayChangeTimer) {
        m_pDisplayChangeTimer = new QTimer(this);
        m_pDisplayChangeTimer->setSingleShot(true);
        m_pDisplayChangeTimer->setInterval(DisplayChangeDelayMs);
        connect(m_pDisplayChangeTimer, &QTimer::timeout, this, &MainWindow::On_DisplayChange);
    }
    // Starting a running timer sets it back to its full interval. Three notifications in quick
    // succession therefore lead to one reading, a full delay after the third.
    m_pDisplayChangeTimer->start();
}

void MainWindow::WatchDisplayChanges()
{
    // Kept as a lambda because screens present now and screens added later need the same
    // connection.
    auto watchScreen = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, &MainWindow::OnDisplayChangeNotified);
    };
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* screen : screens)
        watchScreen(screen);
    // The inner lambda takes a copy of watchScreen, since the local one is gone when a screen is
    // added later. The new screen is watched before the change is reported, so its own later
    // changes are seen as well.
    connect(qApp, &QGuiApplication::screenAdded, this, [this, watchScreen](QScreen* screen) {
        watchScreen(screen);
        OnDisplayChangeNotified();
    });
    // The removed screen's own connection needs no care: Qt drops it when the screen object is
    // destroyed.
    connect(qApp, &QGuiApplication::screenRemoved, this, &MainWindow::OnDisplayChangeNotified);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &MainWindow::OnDisplayChangeNotified);
}

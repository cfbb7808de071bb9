#include "app/window/MainWindow.h"

#include "app/updates/DriverDownload.h"
#include "app/window/JingXiMode.h"
#include "app/window/MyLrc.h"
#include "app/window/form/Ui_MainWindow.h"
#include "ui/mapping/ScreenCalibrate.h"
#include "ui/mapping/VegaScreenSelectArea.h"
#include "ui/mapping/VegaWorkAreaWidget.h"
#include "ui/language/LanguageText.h"
#include "app/startup/SystemLanguageName.h"
#include "engine/action/ActionLabel.h"
#include "engine/action/ActionThread.h"
#include "engine/action/AppListNames.h"
#include "engine/action/DataAction.h"
#include "engine/action/DriverInstallType.h"
#include "engine/action/EngineReloadGuard.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/DeviceDiscovery.h"
#include "engine/devices/IniSettingsFiles.h"
#include "engine/devices/ServiceEvents.h"
#include "engine/devices/TabletSlots.h"
#include "engine/output/CPentabletDriver.h"
#include "platform/SharedMemory.h"
#include "records/RemoteRecords.h"
#include "settings/CXmlConfig.h"
#include "settings/StartupConfig.h"
#include "ui/functions/RadialDialog.h"
#include "ui/remote/NumberCombox.h"
#include "ui/widgets/NinePatchShadow.h"
#include "ui/widgets/ResourcePicture.h"
#include "ui/widgets/ShadowMarginMask.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QListWidgetItem>
#include <QPixmap>
#include <QSignalMapper>
#include <QVBoxLayout>

#include <cstring>
#include <utility>

MainWindow* g_pMainWindow = nullptr;

namespace {

const QString kWindowTitle = QStringLiteral("Stylora");
const QString kLogoPath = QStringLiteral(":/image/Res/logi.png");
constexpr int kShadowBlurRadius = 14;

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    // Members: see their initialisers.
    std::memset(static_cast<void*>(m_CopyKeyBuffer), 0, sizeof(m_CopyKeyBuffer));
    // The frame's window flags go first: set on the built form they would have
    // every widget of it styled again.
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    // The form.
    ui = new Ui::MainWindow;
    ui->setupUi(this);
    // The frame.
    setWindowTitle(kWindowTitle);
    m_pDisplaySwitchLayout = new QVBoxLayout;
    setAttribute(Qt::WA_TranslucentBackground);
    const QSize formSize = size();
    setMaximumSize(formSize);
    setFixedSize(formSize);
    // Drop shadow around the form, painted under it by the central widget; on an X server
    // without a compositing manager the window is cut to the form (square corners) instead.
    new NinePatchShadow(ui->main_widget, kShadowBlurRadius, Qt::black);
    new ShadowMarginMask(this, ui->main_widget, 0);
    m_bRemoteOnlyInstall = IsRemoteOnlyInstall();
    m_DriverVerionID = int(GetDriverInstallType());
    m_pPenTabMapper = new QSignalMapper(this);
    connect(m_pPenTabMapper, &QSignalMapper::mappedInt, this, &MainWindow::onSelectLPenTabWidget);
    qRegisterMetaType<MULTIDRDATA>("MULTIDRDATA");
    // The remote records that the engine's queued signals carry.
    qRegisterMetaType<REMOTEXMLDATA*>("REMOTEXMLDATA*");
    m_pDisplaySwitchGroup = new QButtonGroup;
    m_pDisplaySwitchGroup->setExclusive(false);
    InitConfig();
    InitHomePage();
    // The choosers follow the current device.
    connect(this, &MainWindow::PenTabletChange, this, &MainWindow::ShowRadialSectors);
    // The pen, radial and preferences pages get their part of the start when built.
    ui->pageBuilt = [this](Ui_MainWindow::Page page) { OnFormPageBuilt(int(page)); };
    InitLeftList();
    SetLanguageTexts();
    // Wintab shared memory and the virtual HID device.
    m_bVisualHidOpen = CPentabletDriver::Init();
    FillLogicScreens();
    LoadApplicationList();
    EnumDisplays(true);
    WatchDisplayChanges();
    if (Init() == 0)
        qInfo("Init Failed");
    UpdateAppListUI();
    // The one download dialog of the run.
    m_pDriverDownload = new DriverDownload(this);
    // The window's event filter sees the application's events from here on.
    qApp->installEventFilter(this);
    // Logo.
    const QPixmap logo = ResourcePicture::Load(kLogoPath);
    if (!logo.isNull()) {
        ui->lab_logo->setPixmap(logo.scaled(ui->lab_logo->size(), Qt::KeepAspectRatio, Qt::FastTransformation));
        ui->lab_logo->setScaledContents(true);
    }
    m_strExeName = QCoreApplication::applicationFilePath().section(QLatin1Char('/'), -1);
    m_bEditAppButtonsShown = false;
    if (ui->isBuilt(Ui_MainWindow::Page::Pens)) {
        ui->pushButton_editApp_LargePen->hide();
        ui->pushButton_editApp_ThinPen->hide();
    }
    connect(this, &MainWindow::CheckShowChangeDriver, this, &MainWindow::OnCheckShowChangeDriver, Qt::QueuedConnection);
    emit CheckShowChangeDriver();
    connect(m_pDisplaySwitchGroup, &QButtonGroup::idToggled, this, &MainWindow::onDisplaySwitchCheckBoxLayoutslot);
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
    UnwatchHotplug();
    // A calibration still running ends as cancelled (the device keeps its own values), saved
    // while the devices and the settings store are still there.
    if (m_pScreenCalibrate) {
        m_pScreenCalibrate->close();
        delete std::exchange(m_pScreenCalibrate, nullptr);
    }
    // The precision overlay is a window of its own: it goes with this one.
    delete std::exchange(m_pJingXiMode, nullptr);
    delete std::exchange(m_pDriverDownload, nullptr);
    // And the radial menu's pop-up.
    delete std::exchange(m_pRadialDialog, nullptr);
    // So are the display-switch overlays (also when already closed and waiting to be deleted).
    delete m_pScreenSelectArea.data();
    delete m_pWorkAreaWidget.data();
    // The UI companion's memory.
    m_pScreenAreaView = nullptr;
    m_hScreenAreaMapping.reset();
    if (m_pTrayIcon)
        m_pTrayIcon->hide();
    // Every device: stop command, reader thread joined, handle closed. The slot is cleared
    // first, under the lock, so that the action thread never reaches a device being closed.
    for (int slot = 0; slot < kTabletSlotCount; ++slot) {
        CTablet* tablet = nullptr;
        {
            std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
            tablet = TabletSlots::at(slot);
            if (!tablet)
                continue;
            TabletSlots::store(slot, nullptr);
        }
        TabletSlots::takeName(tablet);
        tablet->CloseDevice();
        delete tablet;
    }
    // The action thread: every slot is empty now, so a record the woken loop takes is
    // dropped.
    if (m_pDataActionThread) {
        m_pDataActionThread->stop();
        delete m_pDataActionThread;
        m_pDataActionThread = nullptr;
        m_pDataAction = nullptr;
        EngineReloadGuard::Uninstall();
    }
    ActionLabel::SetSink(nullptr); // before the label goes
    ActionLabel::SetListSink(nullptr);
    delete g_pLrc;
    g_pLrc = nullptr;
    delete g_pXmlConfig;
    g_pXmlConfig = nullptr;
    // The pen items belong to the list only once a pen page was added.
    for (QListWidgetItem* item : {m_pLargePenItem, m_pThinPenItem}) {
        if (item && !item->listWidget())
            delete item;
    }
    delete ui;
    delete m_pDisplaySwitchGroup;
    // The display-switch boxes belong to the preferences page once it was built; until then
    // only to their layout.
    if (!m_pDisplaySwitchLayout->parentWidget()) {
        while (QLayoutItem* item = m_pDisplaySwitchLayout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
    }
    delete m_pDisplaySwitchLayout;
    if (g_pMainWindow == this)
        g_pMainWindow = nullptr;
}

void MainWindow::InitConfig()
{
    m_strLanguageName = QString::fromLatin1(GetSystemLanguageName());
    m_strAppsPath = StartupConfig::UserAppsFolder();
    // The copies come before any file is opened, so that each reads the refreshed files.
    StartupConfig::RefreshUserFolder(m_strConfigVersion);
    const QString languageFile = StartupConfig::LanguageFile(m_strLanguageName);

    g_pLrc = new MyLrc(nullptr);
    IniSettingsFiles::InstallNameConfig(StartupConfig::OpenNameConfig());
    IniSettingsFiles::InstallLanguageSettings(StartupConfig::OpenLanguageSettings(languageFile));
    InstallLanguageLookup();
    g_pXmlConfig = StartupConfig::CreateXmlConfig();
    if (g_pXmlConfig)
        g_pXmlConfig->SetDisplaySwitchTable(&m_DisplaySwitchView);

    // Automatic connections: a text or list sent from an engine thread is shown on the GUI
    // thread.
    connect(g_pLrc, &MyLrc::EmitAction, this, &MainWindow::OnShowLabel);
    connect(g_pLrc, &MyLrc::EmitRingLrc, this, &MainWindow::OnShowRinglrc);
    // The engine's texts for the label (the work area tapped with the pen) and its lists (the
    // remote's dial modes).
    ActionLabel::SetSink([label = g_pLrc](const QString& text) { label->SendAction(text); });
    ActionLabel::SetListSink([label = g_pLrc](const QStringList& lines, int current) {
        label->SendRingList(lines, current);
    });
}

void MainWindow::LoadApplicationList()
{
    if (!g_pXmlConfig)
        return;
    {
        // The action thread reads the list while it chooses an event's settings.
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        g_pXmlConfig->LoadAppList();
        g_pXmlConfig->LoadAppListNotes();
    }
    AppListNames::Publish();
}

QString MainWindow::GetXMLFileVersion(QString fileName)
{
    return StartupConfig::GetXMLFileVersion(fileName);
}

bool MainWindow::GetConfigXMLFileVersion(QString fileName)
{
    return StartupConfig::GetConfigXMLFileVersion(fileName, m_strConfigVersion);
}

bool MainWindow::CopyDirectory(QString fromFolder, QString toFolder, bool overwrite)
{
    return StartupConfig::CopyDirectory(fromFolder, toFolder, overwrite);
}

bool MainWindow::IsActionThreadRunning() const
{
    return m_pDataActionThread && m_pDataActionThread->isRunning();
}

bool MainWindow::HasScreenAreaMapping() const
{
    return m_hScreenAreaMapping != nullptr;
}
